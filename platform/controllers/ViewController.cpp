/*
 * Runs a controller's lifecycle: the view is loaded once on demand and hooked so its layout passes
 * call back into the controller. Appearance moves through Appearing/Appeared or
 * Disappearing/Disappeared and is passed on to children. Modal presentation always starts from the
 * root of the parent chain. Parents and presenters hold strong references downward and weak ones
 * point back up, so upward walks lock them and stop at an expired link. Several methods hold a
 * local shared_ptr to themselves so a callback that drops the last outside reference cannot
 * destroy the controller mid-call.
 */
#include "platform/controllers/ViewController.h"

#include "platform/controllers/ControllerRootView.h"
#include "platform/controllers/FullScreenPresentationController.h"
#include "platform/controllers/NavigationController.h"
#include "platform/controllers/SheetPresentationController.h"
#include "platform/controllers/TabBarController.h"
#include "platform/foundation/SystemLog.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace velomi {

QString ViewController::className() const
{
    int status = 0;
    // The ABI call returns a malloc'ed buffer, or null with a nonzero status on failure; in that
    // case the raw name is used, and freeing null does nothing.
    char* demangled = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    const QString name = QString::fromLatin1(status == 0 ? demangled : typeid(*this).name());
    std::free(demangled);
    // Only the last scope is kept, e.g. velomi::TabBarController becomes TabBarController.
    return name.section(QStringLiteral("::"), -1);
}

QString ViewController::logName() const
{
    // The hex address tells instances of one class apart in log lines.
    return QStringLiteral("%1 (%2)").arg(className(), QString::number(quintptr(this), 16));
}

std::shared_ptr<ViewController> ViewController::create()
{
    return std::shared_ptr<ViewController>(new ViewController());
}

ViewController::ViewController() = default;

ViewController::~ViewController() = default;

// --- View

std::shared_ptr<View> ViewController::view()
{
    loadViewIfNeeded();
    return m_view;
}

void ViewController::loadViewIfNeeded()
{
    // m_loadingView stops re-entry: a loadView that calls view() gets whatever view is set so far
    // instead of recursing.
    if (m_view || m_loadingView)
        return;
    m_loadingView = true;
    loadView();
    // A loadView override that sets no view still ends with a plain root view.
    if (!m_view)
        setView(ControllerRootView::create(shared_from_this()));
    m_loadingView = false;
    // Insets set before the view existed reach it now, before viewDidLoad runs.
    applyAdditionalSafeAreaInsets();
    // Keeps this controller alive while viewDidLoad runs.
    auto self = shared_from_this();
    viewDidLoad();
}

void ViewController::setView(std::shared_ptr<View> view)
{
    if (m_view == view)
        return;
    // The old view's hooks are cleared so its later layout passes no longer reach this controller.
    if (m_view)
        m_view->setLayoutHooks({});
    m_view = std::move(view);
    if (!m_view)
        return;
    // The hooks capture a weak pointer because the controller owns the view through m_view, and a
    // strong capture would form a cycle.
    const auto weak = weak_from_this();
    m_view->setLayoutHooks({
        [weak] {
            if (const auto self = weak.lock())
                self->runLayoutHooks(true);
        },
        [weak] {
            if (const auto self = weak.lock())
                self->runLayoutHooks(false);
        },
    });
}

void ViewController::loadView()
{
    setView(ControllerRootView::create(shared_from_this()));
}

void ViewController::runLayoutHooks(bool before)
{
    if (before)
        viewWillLayoutSubviews();
    else
        viewDidLayoutSubviews();
}

void ViewController::setTitle(const QString& title)
{
    if (m_title == title)
        return;
    m_title = title;
    // Only a navigation controller up the parent chain is told; without one the title is just
    // stored.
    if (auto nav = navigationController())
        nav->updateNavigationBar();
}

// --- Safe area

void ViewController::setAdditionalSafeAreaInsets(const EdgeInsets& insets)
{
    if (m_additionalSafeAreaInsets == insets)
        return;
    m_additionalSafeAreaInsets = insets;
    applyAdditionalSafeAreaInsets();
    // Every controller below sees a new safe area and lays out again, as views laid out by
    // frames read the insets in their layout pass.
    std::function<void(ViewController&)> notify = [&notify](ViewController& controller) {
        // Controllers without a loaded view are skipped, but their children are still visited.
        if (controller.m_view)
            controller.viewSafeAreaInsetsDidChange();
        // Children are copied first so a callback that adds or removes children cannot break the
        // loop.
        const auto children = controller.m_children;
        for (const auto& child : children)
            notify(*child);
    };
    auto self = shared_from_this();
    notify(*this);
}

void ViewController::applyAdditionalSafeAreaInsets()
{
    if (m_view)
        m_view->setAdditionalSafeAreaInsets(m_additionalSafeAreaInsets);
}

void ViewController::viewSafeAreaInsetsDidChange()
{
    if (m_view)
        m_view->setNeedsLayout();
}

// --- Appearance

void ViewController::setNeedsStatusBarAppearanceUpdate()
{
    ++m_statusBarUpdates;
    // The counter goes up even with no view loaded; a redraw is requested only when a view exists.
    if (m_view)
        m_view->setNeedsDisplay();
}

UserInterfaceStyle ViewController::effectiveUserInterfaceStyle() const
{
    // Unspecified defers upward: parent chain first, then the presenter. A controller with no
    // parent, presented from a Dark root and with no override, resolves to Dark.
    if (m_interfaceStyle != UserInterfaceStyle::Unspecified)
        return m_interfaceStyle;
    if (auto p = parent())
        return p->effectiveUserInterfaceStyle();
    if (auto presenter = m_presenting.lock())
        return presenter->effectiveUserInterfaceStyle();
    return UserInterfaceStyle::Light;
}

void ViewController::beginAppearanceTransition(bool isAppearing, Animated animated)
{
    auto self = shared_from_this();
    if (isAppearing) {
        // A repeated appear call while appearing or shown is ignored, so viewWillAppear runs once
        // per transition.
        if (m_appearance == AppearanceState::Appearing || m_appearance == AppearanceState::Appeared)
            return;
        loadViewIfNeeded();
        m_appearance = AppearanceState::Appearing;
        m_appearanceAnimated = animated;
        viewWillAppear(animated);
        const auto children = m_children;
        for (const auto& child : children) {
            auto childView = child->viewIfLoaded();
            // Only children whose views currently sit inside this view are told they appear.
            if (childView && m_view && childView->isDescendant(m_view.get()))
                child->beginAppearanceTransition(true, animated);
        }
        return;
    }
    if (m_appearance == AppearanceState::Disappearing || m_appearance == AppearanceState::Disappeared)
        return;
    m_appearance = AppearanceState::Disappearing;
    m_appearanceAnimated = animated;
    viewWillDisappear(animated);
    // Disappearing goes to every child that is appearing or shown, whether or not its view is
    // still inside this one.
    const auto children = m_children;
    for (const auto& child : children)
        if (child->m_appearance == AppearanceState::Appeared
            || child->m_appearance == AppearanceState::Appearing)
            child->beginAppearanceTransition(false, animated);
}

void ViewController::endAppearanceTransition()
{
    auto self = shared_from_this();
    // Finishes whichever direction was begun, passing the animated flag saved then; with no
    // transition under way nothing runs, children included.
    if (m_appearance == AppearanceState::Appearing) {
        m_appearance = AppearanceState::Appeared;
        viewDidAppear(m_appearanceAnimated);
    } else if (m_appearance == AppearanceState::Disappearing) {
        m_appearance = AppearanceState::Disappeared;
        viewDidDisappear(m_appearanceAnimated);
    } else {
        return;
    }
    // Each child gets the end call; one that never began a transition returns at once through the
    // branch above.
    const auto children = m_children;
    for (const auto& child : children)
        child->endAppearanceTransition();
}

// --- Children

void ViewController::addChild(const std::shared_ptr<ViewController>& child)
{
    // Null and self are ignored, and so is re-adding a current child.
    if (!child || child.get() == this)
        return;
    auto self = shared_from_this();
    if (child->parent().get() == this)
        return;
    // A child under another parent is detached first and gets willMoveToParent(nullptr) and
    // didMoveToParent(nullptr) before willMoveToParent(self).
    if (child->parent()) {
        child->willMoveToParent(nullptr);
        child->removeFromParent();
    }
    child->willMoveToParent(self);
    m_children.push_back(child);
    child->m_parent = self;
}

void ViewController::removeFromParent()
{
    auto p = parent();
    if (!p)
        return;
    // self must be a shared_ptr to match the entry in the sibling list, and it keeps this
    // controller alive once that entry, possibly the last strong reference, is erased.
    auto self = shared_from_this();
    auto& siblings = p->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
    m_parent.reset();
    didMoveToParent(nullptr);
}

void ViewController::willMoveToParent(const std::shared_ptr<ViewController>&) { }
void ViewController::didMoveToParent(const std::shared_ptr<ViewController>&) { }

std::shared_ptr<NavigationController> ViewController::navigationController() const
{
    // Walks the weak parent links upward and returns the nearest match, or null at the root.
    for (auto p = parent(); p; p = p->parent())
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(p))
            return nav;
    return nullptr;
}

std::shared_ptr<TabBarController> ViewController::tabBarController() const
{
    for (auto p = parent(); p; p = p->parent())
        if (auto tabs = std::dynamic_pointer_cast<TabBarController>(p))
            return tabs;
    return nullptr;
}

// --- Presentation

std::shared_ptr<SheetPresentationController> ViewController::sheetPresentationController()
{
    // Automatic counts as a sheet. The sheet controller is made once and kept, so settings made
    // before presenting carry over.
    const bool isSheet = m_presentationStyle == ModalPresentationStyle::Automatic
        || m_presentationStyle == ModalPresentationStyle::PageSheet;
    if (!isSheet)
        return nullptr;
    if (!m_sheet)
        m_sheet = SheetPresentationController::create(shared_from_this());
    return m_sheet;
}

std::shared_ptr<PresentationController> ViewController::makePresentationController(
    const std::shared_ptr<ViewController>& presenter)
{
    if (auto sheet = sheetPresentationController()) {
        // The kept sheet is reused across presentations, so its presenter is set again each time.
        sheet->setPresenting(presenter);
        return sheet;
    }
    return FullScreenPresentationController::create(shared_from_this(), presenter);
}

std::shared_ptr<ViewController> ViewController::presentationRoot() const
{
    // The cast is needed because shared_from_this in a const method yields a pointer to const.
    auto root = std::const_pointer_cast<ViewController>(shared_from_this());
    while (auto p = root->parent())
        root = p;
    return root;
}

std::shared_ptr<ViewController> ViewController::presentedViewController() const
{
    // The nearest controller up the chain that presents something answers, so a child inside a
    // presenting container reports the container's presented controller.
    for (auto c = std::const_pointer_cast<ViewController>(shared_from_this()); c; c = c->parent())
        if (c->m_presented)
            return c->m_presented;
    return nullptr;
}

std::shared_ptr<ViewController> ViewController::presentingViewController() const
{
    for (auto c = std::const_pointer_cast<ViewController>(shared_from_this()); c; c = c->parent())
        if (auto presenter = c->m_presenting.lock())
            return presenter;
    return nullptr;
}

bool ViewController::isBeingPresented() const
{
    return m_presentation && m_presentation->phase() == PresentationController::Phase::Presenting;
}

bool ViewController::isBeingDismissed() const
{
    return m_presentation && m_presentation->phase() == PresentationController::Phase::Dismissing;
}

bool ViewController::present(
    const std::shared_ptr<ViewController>& controller, Animated animated, std::function<void()> completion)
{
    if (!controller)
        return false;
    // A present call from a deeply nested child stacks the new controller on the root ancestor.
    auto presenter = presentationRoot();
    if (presenter->m_presented) {
        systemLog(QStringLiteral("Attempt to present %@ on %@ which is already presenting %@"),
            { controller->logName(), presenter->logName(), presenter->m_presented->logName() });
        return false;
    }
    if (presenter->m_presentation
        && presenter->m_presentation->phase() != PresentationController::Phase::Presented) {
        systemLog(QStringLiteral("Attempt to present %@ on %@ while a presentation is in progress"),
            { controller->logName(), presenter->logName() });
        return false;
    }
    // A controller already presented, embedded as a child, or the presenter itself cannot be
    // presented.
    if (controller->m_presentation || controller->parent() || controller == presenter) {
        systemLog(QStringLiteral("Attempt to present %@ which is already shown elsewhere"),
            { controller->logName() });
        return false;
    }
    auto presenterView = presenter->viewIfLoaded();
    // Having a superview is taken as being in the window hierarchy.
    if (!presenterView || !presenterView->superview()) {
        systemLog(QStringLiteral("Attempt to present %@ on %@ whose view is not in the window hierarchy"),
            { controller->logName(), presenter->logName() });
        return false;
    }
    auto presentation = controller->makePresentationController(presenter);
    // The links are set before the transition runs, so a second present during the animation is
    // refused by the m_presented check.
    presenter->m_presented = controller;
    controller->m_presenting = presenter;
    controller->m_presentation = presentation;
    presentation->runPresentation(animated, std::move(completion));
    return true;
}

void ViewController::dismiss(Animated animated, std::function<void()> completion)
{
    auto root = presentationRoot();
    std::shared_ptr<ViewController> presenter;
    // When the root presents something, that is dismissed. Otherwise the root asks its own
    // presenter, e.g. dismiss() from inside a presented container that presents nothing dismisses
    // the container.
    if (root->m_presented)
        presenter = root;
    else
        presenter = root->m_presenting.lock();
    if (!presenter) {
        // With nothing to dismiss, completion runs synchronously.
        if (completion)
            completion();
        return;
    }
    presenter->dismissPresented(animated, std::move(completion));
}

void ViewController::dismissPresented(Animated animated, std::function<void()> completion)
{
    auto presented = m_presented;
    // A presented controller without a presentation object counts as nothing to dismiss.
    if (!presented || !presented->m_presentation) {
        if (completion)
            completion();
        return;
    }
    presented->m_presentation->runDismissal(animated, std::move(completion));
}

bool ViewController::performKeyCommand(const QKeyEvent&)
{
    // The base uses no keys, so the window offers the key to the parent next.
    return false;
}

} // namespace velomi
