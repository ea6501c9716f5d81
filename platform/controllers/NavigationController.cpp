/*
 * Shows the top controller of a stack of child controllers under a bar that holds a title and a
 * back button. Every stack change goes through setViewControllers. It adopts new children, then
 * either installs the new top at once (off screen, or with no old or no new top) or runs a sliding
 * transition. That transition ends in finishTransition, which removes the old view, releases
 * controllers no longer in the stack and sends the end-of-appearance calls. While m_transitioning
 * is set, setViewControllers and pop calls are queued and replayed in order by runNext. An
 * edge-pan swipe drives an interactive pop that ends in the same finishTransition.
 */
#include "platform/controllers/NavigationController.h"

#include "platform/controllers/ScreenEdgePanGestureRecognizer.h"
#include "platform/foundation/SystemLog.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonConfiguration.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenArrival.h"
#include "platform/ui/View.h"

#include <QKeyEvent>
#include <algorithm>

namespace velomi {

std::shared_ptr<NavigationController> NavigationController::create(
    const std::shared_ptr<ViewController>& root, const NavigationStyle& style)
{
    auto nav = std::shared_ptr<NavigationController>(new NavigationController(style));
    // The controller is the edge pan's delegate, so gestureRecognizerShouldBegin can refuse a
    // swipe.
    nav->m_edgePan->setDelegate(nav);
    // A null root leaves the stack empty.
    if (root)
        nav->setViewControllers({ root }, Animated::No);
    return nav;
}

NavigationController::NavigationController(const NavigationStyle& style)
    : m_style(style)
    , m_edgePan(ScreenEdgePanGestureRecognizer::create())
{
}

std::shared_ptr<ViewController> NavigationController::topViewController() const
{
    return m_stack.empty() ? nullptr : m_stack.back();
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const
{
    // A controller presented from this one counts as visible ahead of the stack top.
    if (auto presented = presentedViewController())
        return presented;
    return topViewController();
}

std::shared_ptr<View> NavigationController::navigationBar()
{
    // The bar is only built in viewDidLoad, so the view is loaded first.
    loadViewIfNeeded();
    return m_bar;
}

std::shared_ptr<ScreenEdgePanGestureRecognizer> NavigationController::interactivePopGestureRecognizer()
{
    return m_edgePan;
}

bool NavigationController::isOnScreen() const
{
    // Appearing counts as on screen, so changes made during the appear cycle still animate and
    // still send appearance calls.
    return isViewLoaded()
        && (appearanceState() == AppearanceState::Appeared
            || appearanceState() == AppearanceState::Appearing);
}

// --- View

void NavigationController::viewDidLoad()
{
    ViewController::viewDidLoad();
    auto root = view();
    m_bar = View::create();
    m_bar->setBackgroundColor(m_style.barColor);
    // Applies a hidden state that was set before the view loaded.
    m_bar->setHidden(m_barHidden);
    root->addSubview(m_bar);
    m_titleLabel = Label::create(LabelStyle { m_style.titleSize, Color::black() });
    m_titleLabel->setFont(Font::system(m_style.titleSize, FontWeight::Semibold));
    m_titleLabel->setTextAlignment(TextAlignment::Center);
    m_titleLabel->setAccessibilityTraits(AccessibilityTrait::Header);
    m_bar->addSubview(m_titleLabel);
    m_backButton = Button::create();
    m_backButton->setContentHorizontalAlignment(ContentHorizontalAlignment::Leading);
    m_backButton->setAccessibilityIdentifier(QStringLiteral("navigation.back"));
    // Captured weakly, so the button inside the bar does not keep the controller alive.
    m_backButton->addAction(ControlEvent::TouchUpInside, [weak = weak_from_this()] {
        if (auto nav = std::static_pointer_cast<NavigationController>(weak.lock()))
            nav->popViewController(Animated::Yes);
    });
    m_bar->addSubview(m_backButton);
    auto self = std::static_pointer_cast<NavigationController>(shared_from_this());
    m_edgePan->setOnAction([weak = std::weak_ptr<NavigationController>(self)](GestureRecognizer& recognizer) {
        if (auto nav = weak.lock())
            nav->handleEdgePan(static_cast<PanGestureRecognizer&>(recognizer));
    });
    // On the controller's root view, so the pan watches touches that begin anywhere in the stack's
    // content.
    GestureRecognizer::attach(root, m_edgePan);
    if (auto top = topViewController()) {
        // A root set before the view loaded is installed now, below the bar so the bar stays in
        // front.
        root->insertSubviewBelow(top->view(), m_bar.get());
        layoutChild(*top->view());
    }
    updateNavigationBar();
}

void NavigationController::updateNavigationBar()
{
    if (!m_bar)
        return;
    auto top = topViewController();
    m_titleLabel->setText(top ? top->title() : QString());
    // Back is offered once there are at least two controllers.
    const bool canGoBack = m_stack.size() >= 2;
    // Titled when first needed: a root alone never shows it, and laying out its text would load
    // a font the first frame does not draw.
    if (canGoBack && !m_backButton->configuration()) {
        auto back = ButtonConfiguration::plain();
        back.title = QStringLiteral("Back");
        back.titleFont = Font::system(m_style.backTitleSize);
        m_backButton->setConfiguration(back);
    }
    m_backButton->setHidden(!canGoBack);
}

Rect NavigationController::contentFrame() const
{
    // Needs the view loaded. For example, bounds 390x844 with a safe-area top of 47 and a bar
    // height of 44 give y 91 and height 753, and the height never drops below zero. With the bar
    // hidden, the child gets the full bounds.
    const Rect bounds = viewIfLoaded()->bounds();
    if (m_barHidden)
        return bounds;
    const double top = viewIfLoaded()->safeAreaInsets().top + m_style.barHeight;
    return Rect(bounds.minX(), bounds.minY() + top, bounds.width(), std::max(0.0, bounds.height() - top));
}

void NavigationController::layoutChild(View& view)
{
    const Rect frame = contentFrame();
    // Bounds and centre rather than the frame: a transition may have the view translated.
    view.setBounds(Rect(Point {}, frame.size));
    view.setCenter(frame.center());
}

void NavigationController::viewWillLayoutSubviews()
{
    ViewController::viewWillLayoutSubviews();
    auto root = viewIfLoaded();
    const double top = root->safeAreaInsets().top;
    const double width = root->bounds().width();
    // The bar's height includes the safe-area top so its background runs under the status area.
    // The button and title sit in the bar height below that.
    m_bar->setFrame(Rect(0, 0, width, top + m_style.barHeight));
    m_backButton->setFrame(Rect(m_style.backInset, top, m_style.backWidth, m_style.barHeight));
    const double titleInset = m_style.backInset + m_style.backWidth;
    // Leaves the back button's span on both sides so the title stays centred. For example, width
    // 390, backInset 8 and backWidth 80 give a title 214 wide starting at 88.
    m_titleLabel->setFrame(Rect(titleInset, top, std::max(0.0, width - 2 * titleInset), m_style.barHeight));
    updateNavigationBar();
    // Only children whose views are currently inside this view are laid out. Views of controllers
    // lower in the stack are not in it.
    for (const auto& controller : m_stack)
        if (auto v = controller->viewIfLoaded(); v && v->superview() == root)
            layoutChild(*v);
}

void NavigationController::setNavigationBarHidden(bool hidden, Animated animated)
{
    if (m_barHidden == hidden)
        return;
    m_barHidden = hidden;
    // Before load the flag is only stored, and viewDidLoad applies it.
    if (!isViewLoaded())
        return;
    // Layout runs inside the closure so the child frames change in the same animation as the bar.
    auto apply = [this] {
        m_bar->setHidden(m_barHidden);
        viewIfLoaded()->setNeedsLayout();
        viewIfLoaded()->layoutIfNeeded();
    };
    // Animated at half the transition duration, and only while on screen.
    if (animated == Animated::Yes && isOnScreen())
        View::animate(m_style.transitionDuration / 2, apply);
    else
        apply();
}

// --- Stack changes

void NavigationController::setViewControllers(
    std::vector<std::shared_ptr<ViewController>> controllers, Animated animated)
{
    if (m_transitioning) {
        // Replayed after the running transition with the same list and flag. The weak capture lets
        // a destroyed controller drop the request.
        m_queued.push_back([weak = weak_from_this(), controllers, animated] {
            if (auto self = std::static_pointer_cast<NavigationController>(weak.lock()))
                self->setViewControllers(controllers, animated);
        });
        return;
    }
    // Null entries are removed.
    controllers.erase(std::remove(controllers.begin(), controllers.end(), nullptr), controllers.end());
    auto previousTop = topViewController();
    auto self = shared_from_this();
    for (const auto& c : controllers) {
        // Controllers that are already children keep their place, and new ones are adopted and
        // told so.
        if (c->parent().get() != this) {
            addChild(c);
            c->didMoveToParent(self);
        }
    }
    m_stack = std::move(controllers);
    auto top = topViewController();
    // The same top means no views change, so only controllers that left the stack are released, as
    // when the controllers below the top are replaced.
    if (top == previousTop) {
        releaseControllersOffStack();
        return;
    }
    // Off screen, from an empty stack or to an empty stack, there is nothing to slide, so the
    // change is applied at once.
    if (!isOnScreen() || !previousTop || !top) {
        installTopWithoutTransition(previousTop);
        return;
    }
    // The old top still being in the new stack means the new top went above it, so the direction
    // is forward. Otherwise the direction is back. For example, [A,B] to [A,B,C] keeps B and goes
    // forward, while [A,B,C] to [A,B] drops C and goes back.
    const bool wasBelow = std::find(m_stack.begin(), m_stack.end(), previousTop) != m_stack.end();
    transition(previousTop, top, wasBelow ? Direction::Forward : Direction::Back, animated);
}

void NavigationController::installTopWithoutTransition(const std::shared_ptr<ViewController>& previousTop)
{
    if (isViewLoaded()) {
        auto root = viewIfLoaded();
        const bool onScreen = isOnScreen();
        auto top = topViewController();
        // Appearance calls are made only while on screen. The begin calls come before the views
        // are swapped and the end calls after.
        if (onScreen && previousTop)
            previousTop->beginAppearanceTransition(false, Animated::No);
        if (top) {
            root->insertSubviewBelow(top->view(), m_bar.get());
            layoutChild(*top->view());
        }
        if (onScreen && top)
            top->beginAppearanceTransition(true, Animated::No);
        if (previousTop && previousTop != top)
            if (auto v = previousTop->viewIfLoaded())
                v->removeFromSuperview();
        if (onScreen && previousTop)
            previousTop->endAppearanceTransition();
        if (onScreen && top) {
            top->endAppearanceTransition();
            ScreenArrival::arrived(top->view());
        }
    }
    // Runs whether or not the view is loaded, so controllers removed from the stack leave the
    // child list even before first display.
    releaseControllersOffStack();
    updateNavigationBar();
}

void NavigationController::releaseControllersOffStack()
{
    // A copy is iterated because removeFromParent changes the child list.
    const auto children = this->children();
    for (const auto& child : children) {
        if (std::find(m_stack.begin(), m_stack.end(), child) != m_stack.end())
            continue;
        // Only a view still inside this controller's view is removed, so a view already moved
        // elsewhere is left there.
        if (auto v = child->viewIfLoaded(); v && v->superview() == viewIfLoaded())
            v->removeFromSuperview();
        // willMoveToParent(nullptr) before removeFromParent mirrors addChild followed by
        // didMoveToParent when a controller is adopted.
        child->willMoveToParent(nullptr);
        child->removeFromParent();
    }
}

void NavigationController::pushViewController(
    const std::shared_ptr<ViewController>& controller, Animated animated)
{
    if (!controller)
        return;
    // A controller already in this stack, or owned by another parent, is refused with a log line
    // and the stack stays unchanged.
    if (std::find(m_stack.begin(), m_stack.end(), controller) != m_stack.end()
        || (controller->parent() && controller->parent().get() != this)) {
        systemLog(QStringLiteral("Pushing a controller that is already in a stack is not supported"));
        return;
    }
    // Goes through setViewControllers so adoption, queueing and the transition are handled in one
    // place.
    auto stack = m_stack;
    stack.push_back(controller);
    setViewControllers(std::move(stack), animated);
}

std::shared_ptr<ViewController> NavigationController::popViewController(Animated animated)
{
    // With fewer than two controllers there is nothing below to return to, so nullptr is returned.
    if (m_stack.size() < 2)
        return nullptr;
    auto popped = m_stack.back();
    // During a transition the pop is queued and replayed later. The returned controller is the top
    // at the time of this call.
    if (m_transitioning) {
        m_queued.push_back([weak = weak_from_this(), animated] {
            if (auto self = std::static_pointer_cast<NavigationController>(weak.lock()))
                self->popViewController(animated);
        });
        return popped;
    }
    auto stack = m_stack;
    stack.pop_back();
    setViewControllers(std::move(stack), animated);
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(Animated animated)
{
    if (m_stack.size() < 2)
        return {};
    // Everything above the root, from bottom to top.
    std::vector<std::shared_ptr<ViewController>> popped(m_stack.begin() + 1, m_stack.end());
    setViewControllers({ m_stack.front() }, animated);
    return popped;
}

// --- Transitions

void NavigationController::transition(const std::shared_ptr<ViewController>& from,
    const std::shared_ptr<ViewController>& to, Direction direction, Animated animated)
{
    auto root = view();
    // Set before any appearance call, so stack changes made from those callbacks are queued.
    m_transitioning = true;
    auto toView = to->view();
    auto fromView = from->view();
    // Forward places the new view above the old one so it slides over it. Back places it below so
    // the old view slides off to reveal it.
    if (direction == Direction::Forward)
        root->insertSubviewAbove(toView, fromView.get());
    else
        root->insertSubviewBelow(toView, fromView.get());
    layoutChild(*toView);
    from->beginAppearanceTransition(false, animated);
    to->beginAppearanceTransition(true, animated);

    const double width = root->bounds().width();
    // Forward starts the new view one width to the right and moves the old one to −width ×
    // parallax. Back starts the new view at −width × parallax and sends the old one a full width
    // to the right. For example, width 390 and parallax 0.3 put the forward start at 390 and the
    // old view's end at −117.
    const double out = direction == Direction::Forward ? -width * m_style.parallax : width;
    const double in = direction == Direction::Forward ? width : -width * m_style.parallax;
    const bool rtl = root->effectiveUserInterfaceLayoutDirection() == LayoutDirection::RightToLeft;
    // Right-to-left mirrors every offset.
    const double sign = rtl ? -1 : 1;
    // The start offset is set outside any animation, so only the move to identity is animated.
    View::performWithoutAnimation([&] { toView->setTransform(AffineTransform::translation(sign * in, 0)); });
    auto change = [fromView, toView, out, sign] {
        toView->setTransform(AffineTransform::identity());
        fromView->setTransform(AffineTransform::translation(sign * out, 0));
    };
    // from and to are held strongly so both live until finishTransition, while the controller
    // itself is held weakly.
    auto done = [weak = weak_from_this(), from, to](bool) {
        if (auto self = std::static_pointer_cast<NavigationController>(weak.lock()))
            self->finishTransition(from, to);
    };
    if (animated == Animated::Yes) {
        View::animate(m_style.transitionDuration, 0, AnimationCurve::EaseInOut, change, done);
    } else {
        View::performWithoutAnimation(change);
        // Without animation, the same change is applied and the transition completes
        // synchronously.
        done(true);
    }
}

void NavigationController::finishTransition(
    const std::shared_ptr<ViewController>& from, const std::shared_ptr<ViewController>& to)
{
    // self keeps the controller alive through the calls below.
    auto self = shared_from_this();
    auto fromView = from->viewIfLoaded();
    // Transforms are cleared without animation, so both views rest at identity, and the old view
    // leaves the hierarchy.
    View::performWithoutAnimation([&] {
        if (fromView) {
            fromView->setTransform(AffineTransform::identity());
            fromView->removeFromSuperview();
        }
        if (auto toView = to->viewIfLoaded())
            toView->setTransform(AffineTransform::identity());
    });
    // Cleared before the end calls, so a push or pop made from them runs at once. runNext then
    // waits if that started another transition.
    m_transitioning = false;
    releaseControllersOffStack();
    updateNavigationBar();
    from->endAppearanceTransition();
    to->endAppearanceTransition();
    if (auto toView = to->viewIfLoaded())
        ScreenArrival::arrived(toView);
    runNext();
}

void NavigationController::runNext()
{
    // Stops while a replayed request has started a new transition, and the next finishTransition
    // resumes the queue.
    if (m_queued.empty() || m_transitioning)
        return;
    // Requests leave the front of the queue before they run, so they run in the order queued.
    auto next = std::move(m_queued.front());
    m_queued.erase(m_queued.begin());
    next();
    // Recursion drains, in one go, requests that finish without starting a transition.
    runNext();
}

// --- Interactive pop

bool NavigationController::gestureRecognizerShouldBegin(GestureRecognizer& recognizer)
{
    // Other recognizers that use this controller as their delegate are not restricted.
    if (&recognizer != m_edgePan.get())
        return true;
    // A swipe may start only with something to pop, no transition running and the bar shown.
    return m_stack.size() > 1 && !m_transitioning && !m_barHidden;
}

void NavigationController::applyInteractiveProgress(ViewController& from, ViewController& to, double progress)
{
    // Progress 0 leaves the top at rest and the view below at −width × parallax. Progress 1 moves
    // the top one width to the right and the view below to rest. For example, width 390, parallax
    // 0.3 and progress 0.5 put the top at 195 and the view below at −58.5.
    const double width = view()->bounds().width();
    const bool rtl = view()->effectiveUserInterfaceLayoutDirection() == LayoutDirection::RightToLeft;
    const double sign = rtl ? -1 : 1;
    from.view()->setTransform(AffineTransform::translation(sign * width * progress, 0));
    to.view()->setTransform(
        AffineTransform::translation(-sign * width * m_style.parallax * (1 - progress), 0));
}

void NavigationController::handleEdgePan(PanGestureRecognizer& pan)
{
    // The width is kept at 1 or more so the progress division never divides by zero.
    const double width = std::max(1.0, view()->bounds().width());
    const bool rtl = view()->effectiveUserInterfaceLayoutDirection() == LayoutDirection::RightToLeft;
    // The sign flips under right-to-left, so progress grows in the direction of the pop.
    const double across = (rtl ? -1 : 1) * pan.translation(view().get()).x;
    switch (pan.state()) {
    case GestureState::Began: {
        // Popping the root would leave nothing on screen: the swipe does nothing there.
        if (m_stack.size() < 2 || m_transitioning || !isOnScreen())
            return;
        // Marks a running transition so stack changes are queued and further swipes are refused
        // until it ends.
        m_transitioning = true;
        m_interactiveFrom = m_stack.back();
        // The stack itself stays unchanged until the swipe completes.
        m_interactiveTo = m_stack[m_stack.size() - 2];
        auto toView = m_interactiveTo->view();
        view()->insertSubviewBelow(toView, m_interactiveFrom->view().get());
        layoutChild(*toView);
        m_interactiveFrom->beginAppearanceTransition(false, Animated::Yes);
        m_interactiveTo->beginAppearanceTransition(true, Animated::Yes);
        // Progress is clamped to 0..1, so dragging back past the start or beyond the width does
        // not overshoot.
        View::performWithoutAnimation([&] {
            applyInteractiveProgress(
                *m_interactiveFrom, *m_interactiveTo, std::clamp(across / width, 0.0, 1.0));
        });
        break;
    }
    case GestureState::Changed:
        // Changed with no pop in progress, as when Began returned early, is ignored.
        if (m_interactiveFrom)
            View::performWithoutAnimation([&] {
                applyInteractiveProgress(
                    *m_interactiveFrom, *m_interactiveTo, std::clamp(across / width, 0.0, 1.0));
            });
        break;
    case GestureState::Ended:
    case GestureState::Cancelled: {
        if (!m_interactiveFrom)
            return;
        // Moved out so the members are clear, while the completion closures hold their own
        // references.
        auto from = std::move(m_interactiveFrom);
        auto to = std::move(m_interactiveTo);
        const double velocity = (rtl ? -1 : 1) * pan.velocity(view().get()).x;
        const double progress = std::clamp(across / width, 0.0, 1.0);
        // A pop completes on a fast flick forward, or past the completion fraction when not
        // flicking back, and a cancelled gesture never completes. For example, with fraction 0.5
        // and a velocity threshold of 300, 60% at −100 completes, 60% at −400 does not, and 20% at
        // 500 does.
        const bool completes = pan.state() == GestureState::Ended
            && (velocity > m_style.completionVelocity
                || (progress > m_style.completionFraction && velocity > -m_style.completionVelocity));
        auto weak = weak_from_this();
        if (completes) {
            // The time is scaled by the distance left, so a swipe 40% done takes 60% of the
            // duration.
            View::animate(
                m_style.transitionDuration * (1 - progress), [&] { applyInteractiveProgress(*from, *to, 1); },
                [weak, from, to](bool) {
                    auto self = std::static_pointer_cast<NavigationController>(weak.lock());
                    if (!self)
                        return;
                    // The popped controller leaves the stack only now, so finishTransition
                    // releases it as a child.
                    self->m_stack.erase(
                        std::remove(self->m_stack.begin(), self->m_stack.end(), from), self->m_stack.end());
                    self->finishTransition(from, to);
                });
        } else {
            // Springs back in a time proportional to the distance already covered.
            View::animate(
                m_style.transitionDuration * progress, [&] { applyInteractiveProgress(*from, *to, 0); },
                [weak, from, to](bool) {
                    auto self = std::static_pointer_cast<NavigationController>(weak.lock());
                    if (!self)
                        return;
                    // The swipe was called off: the top stays, the one below goes back off screen.
                    from->beginAppearanceTransition(true, Animated::Yes);
                    to->beginAppearanceTransition(false, Animated::Yes);
                    // The arguments are swapped: the lower controller's view is removed, the top
                    // ends as the arriving one, and m_transitioning is cleared.
                    self->finishTransition(to, from);
                });
        }
        break;
    }
    default:
        break;
    }
}

bool NavigationController::performKeyCommand(const QKeyEvent& event)
{
    // The keypad modifier is stripped so keypad arrow keys still match.
    const auto modifiers = event.modifiers() & ~Qt::KeypadModifier;
    // Back is Alt+Left, a bare Backspace, or the Back key with any modifiers.
    const bool back = (event.key() == Qt::Key_Left && modifiers == Qt::AltModifier)
        || (event.key() == Qt::Key_Backspace && modifiers == Qt::NoModifier) || event.key() == Qt::Key_Back;
    // With nothing to pop, the key goes to the base handling instead of being consumed.
    if (!back || m_stack.size() < 2)
        return ViewController::performKeyCommand(event);
    popViewController(Animated::Yes);
    return true;
}

} // namespace velomi
