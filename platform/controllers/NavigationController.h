#pragma once

#include "platform/controllers/GestureRecognizer.h"
#include "platform/controllers/ViewController.h"
#include "platform/graphics/Color.h"

#include <functional>
#include <vector>

namespace velomi {

class Button;
class Label;
class ScreenEdgePanGestureRecognizer;
class PanGestureRecognizer;

struct NavigationStyle {
    double barHeight = 44;
    double titleSize = 17;
    double backTitleSize = 17;
    double backInset = 8;
    double backWidth = 96;
    Color barColor = Color(0.97, 0.97, 0.97, 0.94);
    double transitionDuration = 0.35;
    // The screen underneath moves this share of the width while the top one slides across.
    double parallax = 0.3;
    // An edge swipe released past this share of the width, or faster than the velocity, pops.
    double completionFraction = 0.5;
    double completionVelocity = 300;
};

// A stack of controllers of which the top one is on screen. Its bar shows the top controller's
// title and, above the root, a back button ("navigation.back") that pops. Push slides the new one in from the
// trailing side; pop slides it back out. A swipe from the leading edge pops interactively; its
// recognizer refuses while the bar is hidden unless its delegate has been cleared, and never
// pops the root.
class NavigationController : public ViewController, public GestureRecognizerDelegate {
public:
    static std::shared_ptr<NavigationController> create(
        const std::shared_ptr<ViewController>& root, const NavigationStyle& style = {});

    [[nodiscard]] const std::vector<std::shared_ptr<ViewController>>& viewControllers() const
    {
        return m_stack;
    }
    // Replaces the whole stack; the new top comes on screen (sliding in when animated).
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, Animated animated);
    [[nodiscard]] std::shared_ptr<ViewController> topViewController() const;
    // The top controller, or what it presents.
    [[nodiscard]] std::shared_ptr<ViewController> visibleViewController() const;

    // Ignored for a controller that is already in a stack or has another parent. A push or pop asked
    // for during a transition waits for it to end.
    void pushViewController(const std::shared_ptr<ViewController>& controller, Animated animated);
    // Returns the popped controller; nothing at the root.
    std::shared_ptr<ViewController> popViewController(Animated animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewController(Animated animated);

    [[nodiscard]] bool isNavigationBarHidden() const { return m_barHidden; }
    void setNavigationBarHidden(bool hidden, Animated animated);
    [[nodiscard]] std::shared_ptr<View> navigationBar();
    // Shows the top controller's title and the back button as the stack now is.
    void updateNavigationBar();
    [[nodiscard]] std::shared_ptr<ScreenEdgePanGestureRecognizer> interactivePopGestureRecognizer();
    [[nodiscard]] bool isTransitioning() const { return m_transitioning; }

    std::shared_ptr<ViewController> childForStatusBarStyle() const override { return topViewController(); }
    std::shared_ptr<ViewController> childForKeyCommands() const override { return topViewController(); }
    // Alt+Left, Backspace and the Back key pop the top screen, as the back button does.
    bool performKeyCommand(const QKeyEvent& event) override;
    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;

protected:
    explicit NavigationController(const NavigationStyle& style);

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    enum class Direction { Forward, Back };

    void layoutChild(View& view);
    [[nodiscard]] Rect contentFrame() const;
    [[nodiscard]] bool isOnScreen() const;
    void transition(const std::shared_ptr<ViewController>& from, const std::shared_ptr<ViewController>& to,
        Direction direction, Animated animated);
    void finishTransition(
        const std::shared_ptr<ViewController>& from, const std::shared_ptr<ViewController>& to);
    void installTopWithoutTransition(const std::shared_ptr<ViewController>& previousTop);
    void releaseControllersOffStack();
    void runNext();
    void handleEdgePan(PanGestureRecognizer& pan);
    void applyInteractiveProgress(ViewController& from, ViewController& to, double progress);

    NavigationStyle m_style;
    std::vector<std::shared_ptr<ViewController>> m_stack;
    std::shared_ptr<View> m_bar;
    std::shared_ptr<Label> m_titleLabel;
    std::shared_ptr<Button> m_backButton;
    std::shared_ptr<ScreenEdgePanGestureRecognizer> m_edgePan;
    bool m_barHidden = false;
    bool m_transitioning = false;
    std::vector<std::function<void()>> m_queued;
    // The two controllers of an interactive pop while the finger is down.
    std::shared_ptr<ViewController> m_interactiveFrom;
    std::shared_ptr<ViewController> m_interactiveTo;
};

} // namespace velomi
