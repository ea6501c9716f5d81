/*
 * Moves one modal presentation through Idle, Presenting, Presented, Dismissing and back to Idle.
 * runPresentation adds the container over the root view, lets the subclass set the starting state,
 * begins the appearance transitions and animates to the presented state; finishPresentation then
 * ends the callbacks and runs any dismissal deferred meanwhile. runDismissal defers itself while
 * the presentation arrives, joins a dismissal already running, and first clears any presentation
 * the presented controller has made. finishDismissal removes the views, unlinks both controllers,
 * returns focus, runs the waiting completions and starts the next queued presentation.
 */
#include "platform/controllers/PresentationController.h"

#include "platform/controllers/PresentationContainerView.h"
#include "platform/controllers/PresentationQueue.h"
#include "platform/controllers/ViewController.h"
#include "platform/foundation/SystemLog.h"
#include "platform/graphics/Layer.h"
#include "platform/ui/AccessibilityNotifications.h"
#include "platform/ui/FocusChain.h"
#include "platform/ui/KeyboardResponder.h"
#include "platform/ui/ScreenArrival.h"
#include "platform/ui/View.h"

#include <algorithm>

namespace velomi {

PresentationController::PresentationController(
    const std::shared_ptr<ViewController>& presented, const PresentationStyle& style)
    : m_style(style)
    , m_presented(presented)
{
}

PresentationController::~PresentationController()
{
    // A presentation destroyed mid-way leaves no container over the window.
    if (m_container)
        m_container->removeFromSuperview();
}

Rect PresentationController::containerBounds() const
{
    return m_container ? m_container->bounds() : Rect();
}

std::shared_ptr<View> PresentationController::addDimmingView(const Color& color)
{
    auto dimming = View::create();
    dimming->setBackgroundColor(color);
    dimming->layer()->setKeepsPictureBelow(true);
    // Before presentation or after dismissal, the view is made but not added to anything.
    if (m_container) {
        dimming->setFrame(m_container->bounds());
        m_container->addSubview(dimming);
    }
    return dimming;
}

std::shared_ptr<View> PresentationController::presentedView() const
{
    auto presented = presentedViewController();
    return presented ? presented->view() : nullptr;
}

void PresentationController::animateOrRun(
    Animated animated, const std::function<void()>& change, std::function<void()> done)
{
    // Without animation, `done` runs before this returns; with animation, it runs when the
    // animation finishes, whether or not it completed.
    if (animated == Animated::No) {
        View::performWithoutAnimation(change);
        done();
        return;
    }
    View::animate(m_style.transitionDuration, 0, AnimationCurve::EaseInOut, change,
        [done = std::move(done)](bool) { done(); });
}

void PresentationController::runPresentation(Animated animated, std::function<void()> completion)
{
    // Keeps this object alive through the call while callbacks may drop its last owner; the same
    // holds in the other methods that take `self`.
    auto self = shared_from_this();
    auto presented = presentedViewController();
    auto presenter = presentingViewController();
    // Without both controllers nothing happens: the phase stays Idle and the completion never
    // runs.
    if (!presented || !presenter)
        return;
    auto root = presenter->view()->rootView();
    m_phase = Phase::Presenting;
    m_container = PresentationContainerView::create(self);
    // The starting state is set without animation, so the transition begins from it.
    View::performWithoutAnimation([&] {
        root->addSubview(m_container);
        m_container->setFrame(root->bounds());
        presentationTransitionWillBegin();
    });
    presented->beginAppearanceTransition(true, animated);
    // The presenter gets disappear callbacks only when its view leaves the screen.
    if (removesPresentersView())
        presenter->beginAppearanceTransition(false, animated);
    animateOrRun(
        animated, [this] { applyPresentedState(); },
        [weak = weak_from_this(), completion = std::move(completion)]() mutable {
            if (auto strong = weak.lock())
                strong->finishPresentation(std::move(completion));
        });
}

void PresentationController::finishPresentation(std::function<void()> completion)
{
    auto self = shared_from_this();
    auto presented = presentedViewController();
    auto presenter = presentingViewController();
    // The phase is set to Presented before the hooks and the completion run, so a dismissal they
    // ask for runs at once instead of being queued.
    m_phase = Phase::Presented;
    presentationTransitionDidEnd();
    if (presented)
        presented->endAppearanceTransition();
    if (presenter) {
        presenter->endAppearanceTransition();
        // The presenter's view is hidden only now, so it stays visible underneath while the
        // presented view arrives.
        if (removesPresentersView())
            if (auto view = presenter->viewIfLoaded())
                view->setHidden(true);
    }
    // A screen reader moves to what arrived.
    if (presented)
        AccessibilityNotifications::post(
            AccessibilityNotification::ScreenChanged, presented->viewIfLoaded().get());
    if (completion)
        completion();
    // The vector is taken out before the loop, so work that queues more does not change the list
    // being run.
    auto pending = std::move(m_afterTransition);
    m_afterTransition.clear();
    for (auto& work : pending)
        work();
}

void PresentationController::runDismissal(Animated animated, std::function<void()> completion)
{
    auto self = shared_from_this();
    // A dismissal asked for during arrival runs again once finishPresentation is reached.
    if (m_phase == Phase::Presenting) {
        m_afterTransition.push_back(
            [weak = weak_from_this(), animated, completion = std::move(completion)]() mutable {
                if (auto strong = weak.lock())
                    strong->runDismissal(animated, std::move(completion));
            });
        return;
    }
    if (m_phase == Phase::Dismissing) {
        // Already on its way out: this caller's completion runs when it is gone.
        if (completion)
            m_afterDismissal.push_back(std::move(completion));
        return;
    }
    // When Idle, the call is only logged and the completion never runs.
    if (m_phase != Phase::Presented) {
        systemLog(QStringLiteral("Attempt to dismiss a presentation that is not on screen"));
        return;
    }
    auto presented = presentedViewController();
    auto presenter = presentingViewController();
    if (!presented || !presenter)
        return;
    // Whatever the presented controller presents itself goes first, at once.
    if (auto above = presented->m_presented; above && above->m_presentation)
        above->m_presentation->runDismissal(Animated::No, {});

    m_phase = Phase::Dismissing;
    // The presenter's view is shown before the animation, so it is visible behind the view that
    // leaves.
    if (removesPresentersView())
        if (auto view = presenter->viewIfLoaded())
            view->setHidden(false);
    presented->beginAppearanceTransition(false, animated);
    if (removesPresentersView())
        presenter->beginAppearanceTransition(true, animated);
    dismissalTransitionWillBegin();
    animateOrRun(
        animated, [this] { applyDismissedState(); },
        [weak = weak_from_this(), completion = std::move(completion)]() mutable {
            if (auto strong = weak.lock())
                strong->finishDismissal(std::move(completion));
        });
}

void PresentationController::finishDismissal(std::function<void()> completion)
{
    auto self = shared_from_this();
    auto presented = presentedViewController();
    auto presenter = presentingViewController();
    if (m_container) {
        m_container->removeFromSuperview();
        m_container.reset();
    }
    if (presented) {
        if (auto view = presented->viewIfLoaded())
            view->removeFromSuperview();
    }
    // The phase is Idle before the callbacks, so a completion may present again.
    m_phase = Phase::Idle;
    // The presenter's link is cleared only if it still names this presented controller.
    if (presenter && presenter->m_presented == presented)
        presenter->m_presented.reset();
    if (presented) {
        presented->m_presenting.reset();
        presented->m_presentation.reset();
    }
    dismissalTransitionDidEnd();
    AccessibilityNotifications::post(AccessibilityNotification::ScreenChanged, nullptr);
    // Focus returns where it was; where nothing was focused, the screen below takes it.
    if (presenter)
        if (auto view = presenter->viewIfLoaded())
            ScreenArrival::arrived(view);
    if (presented)
        presented->endAppearanceTransition();
    if (presenter)
        presenter->endAppearanceTransition();
    if (completion)
        completion();
    auto waiting = std::move(m_afterDismissal);
    m_afterDismissal.clear();
    for (auto& work : waiting)
        work();
    // The next queued presentation starts only after every completion of this one has run.
    PresentationQueue::presentNext();
}

bool PresentationController::dismissByUser()
{
    auto presented = presentedViewController();
    // Only a Presented presentation can be dismissed this way, so taps during a transition are
    // ignored.
    if (!presented || presented->isModalInPresentation() || m_phase != Phase::Presented)
        return false;
    runDismissal(Animated::Yes, {});
    return true;
}

bool PresentationController::dismissByEscape()
{
    auto presented = presentedViewController();
    if (!presented || m_phase != Phase::Presented)
        return false;
    if (auto control = presented->dismissingControl()) {
        auto self = shared_from_this();
        // The result is whatever the control's activation reports; dismissByUser is not tried as a
        // fallback.
        return control->accessibilityActivate();
    }
    return dismissByUser();
}

std::shared_ptr<View> PresentationController::initialFocusView() const
{
    auto presented = presentedViewController();
    if (!presented || m_phase != Phase::Presented)
        return nullptr;
    if (auto preferred = presented->preferredFocusView())
        return preferred;
    // Not a text: focus there would start editing (and raise a keyboard) that the screen did not
    // ask for; a screen that wants it begins editing itself.
    const auto chain = focusChain(presented->viewIfLoaded());
    // Picks the first stop that is not a KeyboardResponder.
    const auto control = std::find_if(chain.begin(), chain.end(),
        [](const auto& stop) { return !dynamic_cast<const KeyboardResponder*>(stop.get()); });
    return control == chain.end() ? nullptr : *control;
}

void PresentationController::containerDidLayout()
{
    // During transitions the animation blocks set the positions, so layout leaves them alone.
    if (m_phase == Phase::Presented)
        layoutPresentedState();
}

} // namespace velomi
