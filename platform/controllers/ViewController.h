#pragma once

#include "platform/controllers/ControllerTypes.h"
#include "platform/controllers/TabBarItem.h"
#include "platform/graphics/Geometry.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QKeyEvent;

namespace velomi {

class NavigationController;
class PresentationController;
class SheetPresentationController;
class TabBarController;
class View;

// Owns one screen's view and answers for it: loading the view on first use, the appearance
// callbacks, child controllers, and modal presentation. A parent holds its children strongly and
// a presenter holds what it presents; the way back (parent, presenting controller) is weak.
class ViewController : public std::enable_shared_from_this<ViewController> {
public:
    static std::shared_ptr<ViewController> create();
    virtual ~ViewController();

    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // --- View
    // Loads the view on first use (loadView, then viewDidLoad).
    [[nodiscard]] std::shared_ptr<View> view();
    [[nodiscard]] std::shared_ptr<View> viewIfLoaded() const { return m_view; }
    [[nodiscard]] bool isViewLoaded() const { return m_view != nullptr; }
    void loadViewIfNeeded();
    // For loadView overrides; setting it later replaces the view without calling viewDidLoad again.
    void setView(std::shared_ptr<View> view);

    [[nodiscard]] const QString& title() const { return m_title; }
    // A navigation controller above shows the new title at once.
    void setTitle(const QString& title);
    [[nodiscard]] const TabBarItem& tabBarItem() const { return m_tabBarItem; }
    void setTabBarItem(const TabBarItem& item) { m_tabBarItem = item; }

    // --- Safe area
    // Added to the safe area the view gets from its surroundings; the view and every descendant
    // see the sum, and the view is laid out again when it changes.
    [[nodiscard]] EdgeInsets additionalSafeAreaInsets() const { return m_additionalSafeAreaInsets; }
    void setAdditionalSafeAreaInsets(const EdgeInsets& insets);

    // --- Appearance
    [[nodiscard]] virtual StatusBarStyle preferredStatusBarStyle() const { return StatusBarStyle::Default; }
    // The child whose status-bar style counts instead of this controller's (containers: the visible one).
    [[nodiscard]] virtual std::shared_ptr<ViewController> childForStatusBarStyle() const { return nullptr; }
    // Tells the window to read the style again.
    void setNeedsStatusBarAppearanceUpdate();

    // --- Keys
    // The child that hears keys before this controller (containers: the visible one).
    [[nodiscard]] virtual std::shared_ptr<ViewController> childForKeyCommands() const { return nullptr; }
    // A key the focused view and its superviews left unused. The window offers it to the deepest
    // controller first (following childForKeyCommands), then to each parent up to the
    // controller on top; one behind a presentation never hears it. Returns whether it was used.
    virtual bool performKeyCommand(const QKeyEvent& event);
    [[nodiscard]] int statusBarAppearanceUpdates() const { return m_statusBarUpdates; }
    [[nodiscard]] UserInterfaceStyle overrideUserInterfaceStyle() const { return m_interfaceStyle; }
    void setOverrideUserInterfaceStyle(UserInterfaceStyle style) { m_interfaceStyle = style; }
    // The style in effect: this controller's override, else its parent's or presenter's, else light.
    [[nodiscard]] UserInterfaceStyle effectiveUserInterfaceStyle() const;

    // --- Children
    [[nodiscard]] std::shared_ptr<ViewController> parent() const { return m_parent.lock(); }
    [[nodiscard]] const std::vector<std::shared_ptr<ViewController>>& children() const { return m_children; }
    // Adds `child` after calling its willMoveToParent; the caller adds the child's view and then calls
    // child->didMoveToParent(this), as containers do.
    void addChild(const std::shared_ptr<ViewController>& child);
    // Removes this controller from its parent (after its willMoveToParent(nullptr) has been called by
    // the caller); calls didMoveToParent(nullptr).
    void removeFromParent();
    // The nearest navigation or tab bar controller above this one.
    [[nodiscard]] std::shared_ptr<NavigationController> navigationController() const;
    [[nodiscard]] std::shared_ptr<TabBarController> tabBarController() const;

    // --- Presentation
    [[nodiscard]] ModalPresentationStyle modalPresentationStyle() const { return m_presentationStyle; }
    void setModalPresentationStyle(ModalPresentationStyle style) { m_presentationStyle = style; }
    [[nodiscard]] ModalTransitionStyle modalTransitionStyle() const { return m_transitionStyle; }
    void setModalTransitionStyle(ModalTransitionStyle style) { m_transitionStyle = style; }
    // When true the user cannot dismiss the presentation (no drag, no tap outside, no Escape).
    [[nodiscard]] bool isModalInPresentation() const { return m_modalInPresentation; }
    void setModalInPresentation(bool modal) { m_modalInPresentation = modal; }
    // The keyboard while presented. The view that takes focus when the presentation has arrived;
    // nullptr (the default) gives it to the first stop of this controller's view.
    [[nodiscard]] virtual std::shared_ptr<View> preferredFocusView() const { return nullptr; }
    // The control (a Cancel, Done or Close button) that Escape activates as a click would;
    // without one Escape dismisses as the user does. Held weakly.
    [[nodiscard]] virtual std::shared_ptr<View> dismissingControl() const
    {
        return m_dismissingControl.lock();
    }
    void setDismissingControl(const std::shared_ptr<View>& control) { m_dismissingControl = control; }
    // The sheet's settings while the style is a page sheet (also before presenting); nullptr otherwise.
    [[nodiscard]] std::shared_ptr<SheetPresentationController> sheetPresentationController();
    // The presentation this controller is shown by, while it is presented.
    [[nodiscard]] std::shared_ptr<PresentationController> presentationController() const
    {
        return m_presentation;
    }

    // What this controller, or the ancestor that presents for it, is presenting.
    [[nodiscard]] std::shared_ptr<ViewController> presentedViewController() const;
    // The controller that presented this one (or this one's nearest presented ancestor).
    [[nodiscard]] std::shared_ptr<ViewController> presentingViewController() const;
    [[nodiscard]] bool isBeingPresented() const;
    [[nodiscard]] bool isBeingDismissed() const;

    // Presents `controller` from this controller's root ancestor. Fails, with a log line, and returns
    // false without calling `completion` when that ancestor already presents something or a transition
    // is under way, when `controller` is already presented or has a parent, or when this controller's
    // view is not in a window. `completion` runs once the presentation is on screen.
    bool present(const std::shared_ptr<ViewController>& controller, Animated animated,
        std::function<void()> completion = {});
    // Dismisses what this controller (or its root ancestor) presents, or, when it presents nothing,
    // this controller itself. Everything presented above goes with it. `completion` runs after the
    // dismissal has finished (at once when there is nothing to dismiss).
    void dismiss(Animated animated, std::function<void()> completion = {});

    // --- Appearance transitions (for containers, presentations and the window)
    [[nodiscard]] AppearanceState appearanceState() const { return m_appearance; }
    // Calls viewWillAppear/viewWillDisappear unless the controller is already on its way there, then
    // forwards to the children whose views are in this controller's view.
    void beginAppearanceTransition(bool isAppearing, Animated animated);
    // Calls viewDidAppear/viewDidDisappear for a transition begun before.
    void endAppearanceTransition();

    // Container hooks, public so containers can call them on their children.
    virtual void willMoveToParent(const std::shared_ptr<ViewController>& parent);
    virtual void didMoveToParent(const std::shared_ptr<ViewController>& parent);

protected:
    ViewController();

    // Creates the view; the default is a plain view. Overrides call setView and not the base.
    virtual void loadView();
    virtual void viewDidLoad() { }
    virtual void viewWillAppear(Animated) { }
    virtual void viewDidAppear(Animated) { }
    virtual void viewWillDisappear(Animated) { }
    virtual void viewDidDisappear(Animated) { }
    // Around the layout pass of the controller's view, whatever view loadView set.
    virtual void viewWillLayoutSubviews() { }
    virtual void viewDidLayoutSubviews() { }
    // The additional insets changed; the default lays the view out again.
    virtual void viewSafeAreaInsetsDidChange();

    // The presentation that presents this controller; alerts and sheets choose their own.
    virtual std::shared_ptr<PresentationController> makePresentationController(
        const std::shared_ptr<ViewController>& presenter);

private:
    friend class PresentationController;

    [[nodiscard]] std::shared_ptr<ViewController> presentationRoot() const;
    void dismissPresented(Animated animated, std::function<void()> completion);
    void applyAdditionalSafeAreaInsets();
    void runLayoutHooks(bool before);

    std::shared_ptr<View> m_view;
    QString m_title;
    TabBarItem m_tabBarItem;
    EdgeInsets m_additionalSafeAreaInsets;
    UserInterfaceStyle m_interfaceStyle = UserInterfaceStyle::Unspecified;
    int m_statusBarUpdates = 0;
    std::weak_ptr<ViewController> m_parent;
    std::vector<std::shared_ptr<ViewController>> m_children;
    ModalPresentationStyle m_presentationStyle = ModalPresentationStyle::Automatic;
    ModalTransitionStyle m_transitionStyle = ModalTransitionStyle::CoverVertical;
    bool m_modalInPresentation = false;
    std::weak_ptr<View> m_dismissingControl;
    std::shared_ptr<SheetPresentationController> m_sheet;
    // Set while this controller is presented (the presentation of which it is the presented one).
    std::shared_ptr<PresentationController> m_presentation;
    // What this controller presents; the presented controller knows it weakly back.
    std::shared_ptr<ViewController> m_presented;
    std::weak_ptr<ViewController> m_presenting;
    AppearanceState m_appearance = AppearanceState::Disappeared;
    Animated m_appearanceAnimated = Animated::No;
    bool m_loadingView = false;
};

} // namespace velomi
