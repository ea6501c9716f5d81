/*
 * Lays out and animates a page sheet over a dimmed container, driven by the presentation lifecycle
 * overrides. presentationTransitionWillBegin builds the dimming view, the grabber and the
 * gestures, and starts the sheet below the screen. applyPresentedState and applyDismissedState set
 * the animated end states, and dismissalTransitionDidEnd tears everything down. The resting height
 * is worked out again on every placement: the detents are resolved, sorted by height, and the
 * selected one is used, or else the smallest. A drag tracks the finger and, on release, settles at
 * the nearest detent or dismisses the sheet.
 */
#include "platform/controllers/SheetPresentationController.h"

#include "platform/controllers/PanGestureRecognizer.h"
#include "platform/controllers/TapGestureRecognizer.h"
#include "platform/controllers/ViewController.h"
#include "platform/graphics/Layer.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>

namespace velomi {

std::shared_ptr<SheetPresentationController> SheetPresentationController::create(
    const std::shared_ptr<ViewController>& presented, const SheetStyle& style)
{
    return std::shared_ptr<SheetPresentationController>(new SheetPresentationController(presented, style));
}

SheetPresentationController::SheetPresentationController(
    const std::shared_ptr<ViewController>& presented, const SheetStyle& style)
    : PresentationController(presented)
    , m_style(style)
    , m_detents { SheetDetent::large() }
{
}

// --- Settings

void SheetPresentationController::setPreferredCornerRadius(std::optional<double> radius)
{
    m_cornerRadius = radius;
    // While Idle only the value is stored; presentationTransitionWillBegin applies it.
    if (phase() != Phase::Idle)
        if (auto view = presentedView())
            view->layer()->setCornerRadius(m_cornerRadius.value_or(m_style.defaultCornerRadius));
}

void SheetPresentationController::setPrefersGrabberVisible(bool visible)
{
    m_grabberVisible = visible;
    // Before presentation there is no grabber yet; the stored flag is used when it is created.
    if (m_grabberView)
        m_grabberView->setHidden(!visible);
}

void SheetPresentationController::setDetents(std::vector<SheetDetent> detents)
{
    m_detents = std::move(detents);
    relayout();
}

void SheetPresentationController::setSelectedDetentIdentifier(std::optional<QString> identifier)
{
    // Selecting the current detent again neither relays out nor resolves the detents.
    if (m_selected == identifier)
        return;
    m_selected = std::move(identifier);
    relayout();
}

void SheetPresentationController::invalidateDetents()
{
    relayout();
}

void SheetPresentationController::animateChanges(const std::function<void()>& changes)
{
    // Only the outermost of nested calls flushes; inner calls just run their changes.
    const bool outer = !m_animatingChanges;
    m_animatingChanges = true;
    if (changes)
        changes();
    if (!outer)
        return;
    m_animatingChanges = false;
    if (!m_changedInsideAnimation)
        return;
    m_changedInsideAnimation = false;
    // Outside the presented phase nothing moves here; the stored settings apply at the next
    // placement.
    if (phase() != Phase::Presented)
        return;
    View::animate(style().transitionDuration, [this] { layoutPresentedState(); });
}

void SheetPresentationController::relayout()
{
    // Deferred, so that every change inside animateChanges lands in one animated pass.
    if (m_animatingChanges) {
        m_changedInsideAnimation = true;
        return;
    }
    // Otherwise a presented sheet jumps to its new resting height; in any other phase nothing
    // moves.
    if (phase() == Phase::Presented)
        View::performWithoutAnimation([this] { layoutPresentedState(); });
}

// --- Detents

double SheetPresentationController::maximumDetentValue() const
{
    auto container = containerView();
    if (!container)
        return 0;
    const double top = container->safeAreaInsets().top;
    // With a container 800 tall, a top safe inset of 47 and a topGap of 10, the maximum is 743. It
    // is never below 0.
    return std::max(0.0, container->bounds().height() - top - m_style.topGap);
}

std::vector<SheetPresentationController::Resolved> SheetPresentationController::resolveDetents() const
{
    // The counter is mutable, so even this const resolution is counted in resolutionCount.
    ++m_resolutions;
    const SheetDetentResolutionContext context { maximumDetentValue(),
        containerView() ? containerBounds().width() : 0 };
    std::vector<Resolved> out;
    for (const auto& detent : m_detents)
        if (auto height = detent.resolvedValue(context))
            out.push_back({ detent.identifier(), *height });
    // A stable sort keeps detents of equal height in their given order.
    std::stable_sort(
        out.begin(), out.end(), [](const Resolved& a, const Resolved& b) { return a.height < b.height; });
    return out;
}

const SheetPresentationController::Resolved* SheetPresentationController::restingDetent(
    const std::vector<Resolved>& resolved) const
{
    if (resolved.empty())
        return nullptr;
    // A selection that doesn't resolve now falls back to the smallest detent.
    if (m_selected)
        for (const auto& r : resolved)
            if (r.identifier == *m_selected)
                return &r;
    return &resolved.front();
}

double SheetPresentationController::restingHeight() const
{
    const auto resolved = resolveDetents();
    const auto* resting = restingDetent(resolved);
    return resting ? resting->height : 0;
}

std::optional<QString> SheetPresentationController::restingDetentIdentifier() const
{
    const auto resolved = resolveDetents();
    const auto* resting = restingDetent(resolved);
    return resting ? std::optional<QString>(resting->identifier) : std::nullopt;
}

// --- Transition

void SheetPresentationController::presentationTransitionWillBegin()
{
    auto container = containerView();
    m_dimmingView = addDimmingView(m_style.dimmingColor);
    // Starts transparent; applyPresentedState fades it in.
    m_dimmingView->setAlpha(0);

    auto view = presentedView();
    container->addSubview(view);
    view->setClipsToBounds(true);
    view->layer()->setCornerRadius(m_cornerRadius.value_or(m_style.defaultCornerRadius));
    // The sheet stands on the window's bottom edge: rounded bottom corners would show the dimmed
    // screen beside it there.
    view->layer()->setMaskedCorners(RectCorners::top());

    m_grabberView = View::create();
    m_grabberView->setBackgroundColor(m_style.grabberColor);
    m_grabberView->layer()->setCornerRadius(m_style.grabberHeight / 2);
    // Touches on the grabber go to the sheet view beneath it.
    m_grabberView->setUserInteractionEnabled(false);
    m_grabberView->setHidden(!m_grabberVisible);
    view->addSubview(m_grabberView);

    // Sets the resting frame first, then shifts the sheet down by its own height.
    // applyPresentedState animates that shift back to identity.
    placeSheet(restingHeight());
    view->setTransform(AffineTransform::translation(0, view->bounds().height()));

    m_tap = TapGestureRecognizer::create();
    // Weak captures keep the recognizers' closures from keeping this controller alive.
    m_tap->setOnAction(
        [weak = std::weak_ptr<PresentationController>(shared_from_this())](GestureRecognizer& tap) {
            if (tap.state() != GestureState::Ended)
                return;
            if (auto self = weak.lock())
                self->dismissByUser();
        });
    GestureRecognizer::attach(m_dimmingView, m_tap);

    m_pan = PanGestureRecognizer::create();
    // Only a mostly vertical pan begins; an exact diagonal, with equal x and y, does not.
    m_pan->setCanBegin([](Point t) { return std::abs(t.y) > std::abs(t.x); });
    auto weakSelf = std::weak_ptr<SheetPresentationController>(
        std::static_pointer_cast<SheetPresentationController>(shared_from_this()));
    m_pan->setOnAction([weakSelf](GestureRecognizer& recognizer) {
        if (auto self = weakSelf.lock())
            self->handlePan(static_cast<PanGestureRecognizer&>(recognizer));
    });
    GestureRecognizer::attach(view, m_pan);
}

void SheetPresentationController::applyPresentedState()
{
    m_dimmingView->setAlpha(1);
    presentedView()->setTransform(AffineTransform::identity());
}

void SheetPresentationController::dismissalTransitionWillBegin()
{
    // Detaching both first stops a drag or a tap from acting during the dismissal animation.
    if (m_pan)
        m_pan->detach();
    if (m_tap)
        m_tap->detach();
}

void SheetPresentationController::applyDismissedState()
{
    m_dimmingView->setAlpha(0);
    auto view = presentedView();
    // Moves the sheet by at least its visible part and at least its own height, so none of it
    // stays above the container's bottom.
    const double below = containerBounds().height() - view->frame().minY();
    view->setTransform(AffineTransform::translation(0, std::max(below, view->bounds().height())));
}

void SheetPresentationController::dismissalTransitionDidEnd()
{
    if (auto view = presentedView()) {
        View::performWithoutAnimation([&] { view->setTransform(AffineTransform::identity()); });
        view->layer()->setMaskedCorners(RectCorners::all());
    }
    if (m_grabberView)
        m_grabberView->removeFromSuperview();
    m_grabberView.reset();
    m_dimmingView.reset();
    m_pan.reset();
    m_tap.reset();
    // Otherwise a drag cut short by the dismissal would make layoutPresentedState return early
    // next time.
    m_dragging = false;
}

void SheetPresentationController::layoutPresentedState()
{
    // During a drag the pan places the sheet itself; layout must not snap it back.
    if (m_dragging)
        return;
    m_dimmingView->setFrame(containerBounds());
    placeSheet(restingHeight());
}

void SheetPresentationController::placeSheet(double height)
{
    auto view = presentedView();
    const Rect bounds = containerBounds();
    // Below the smallest detent the sheet keeps its size and slides down instead of shrinking.
    const auto resolved = resolveDetents();
    // With detents at 300 and 600, placing at 200 sets the top 200 above the bottom but keeps the
    // view 300 tall, with its lower 100 below the container.
    const double smallest = resolved.empty() ? height : resolved.front().height;
    const double viewHeight = std::max(height, smallest);
    view->setFrame(Rect(bounds.minX(), bounds.maxY() - height, bounds.width(), viewHeight));
    if (m_grabberView) {
        m_grabberView->setFrame(Rect((bounds.width() - m_style.grabberWidth) / 2, m_style.grabberTop,
            m_style.grabberWidth, m_style.grabberHeight));
        view->bringSubviewToFront(m_grabberView.get());
    }
}

// --- Dragging

void SheetPresentationController::handlePan(PanGestureRecognizer& pan)
{
    if (phase() != Phase::Presented)
        return;
    switch (pan.state()) {
    case GestureState::Began:
        m_dragging = true;
        // The sheet's visible height when the finger comes down.
        m_dragStartHeight = containerBounds().maxY() - presentedView()->frame().minY();
        m_dragHeight = m_dragStartHeight;
        break;
    case GestureState::Changed: {
        const auto resolved = resolveDetents();
        const double largest = resolved.empty() ? maximumDetentValue() : resolved.back().height;
        // An upward drag has a negative translation, so the height grows.
        double height = m_dragStartHeight - pan.translation(containerView().get()).y;
        if (height > largest)
            height = largest + (height - largest) * m_style.rubberBand;
        m_dragHeight = std::clamp(height, 0.0, maximumDetentValue());
        View::performWithoutAnimation([&] { placeSheet(m_dragHeight); });
        break;
    }
    case GestureState::Ended:
        endDrag(pan);
        break;
    case GestureState::Cancelled:
        m_dragging = false;
        // A cancel leaves the selection alone, so the sheet goes back to where it rested.
        View::animate(style().transitionDuration, [this] { layoutPresentedState(); });
        break;
    default:
        break;
    }
}

void SheetPresentationController::endDrag(PanGestureRecognizer& pan)
{
    m_dragging = false;
    const auto resolved = resolveDetents();
    // With no detent to rest at, the sheet stays where the drag left it.
    if (resolved.empty())
        return;
    // Downward velocity is positive y and lowers the projection: releasing at 400 while moving
    // 1000 points per second with a projectionTime of 0.15 projects to 250.
    const double projected = m_dragHeight - pan.velocity(containerView().get()).y * m_style.projectionTime;
    auto presented = presentedViewController();
    const bool canDismiss = presented && !presented->isModalInPresentation();
    // With a smallest detent of 300 and a dismissFraction of 0.5, a projection below 150
    // dismisses. A controller that is modal in presentation settles at the nearest detent instead.
    if (canDismiss && projected < resolved.front().height * m_style.dismissFraction) {
        runDismissal(Animated::Yes, {});
        return;
    }
    const auto nearest
        = std::min_element(resolved.begin(), resolved.end(), [&](const Resolved& a, const Resolved& b) {
              return std::abs(a.height - projected) < std::abs(b.height - projected);
          });
    // The result becomes the selection, so later relayouts keep the sheet there. On a tie,
    // min_element keeps the first, which is the lower detent.
    m_selected = nearest->identifier;
    View::animate(style().transitionDuration, [this] { layoutPresentedState(); });
}

} // namespace velomi
