/*
 * Implements a scroll view whose bounds origin is the content offset, turning wheel steps, keys,
 * touches and code calls into offset changes. Each offset change goes through applyOffset, which
 * moves the bounds, repositions the indicator layers and runs onDidScroll. A drag follows the
 * finger with rubber banding past the edges; on release endDrag picks a coast (Decelerating) or a
 * return (Bouncing), and an animated offset uses Animating. startMotion registers one frame
 * callback per motion, stepMotion advances it and finishMotion ends it, with m_motion and
 * m_motionToken as the shared state: resetting the token makes the pending callback stop itself.
 * At rest the offset is kept between minimumContentOffset and maximumContentOffset, which come
 * from the adjusted insets and contentSize.
 */
#include "platform/ui/ScrollView.h"

#include "platform/graphics/Layer.h"
#include "platform/layout/LayoutConstraint.h"
#include "platform/layout/LayoutGuide.h"
#include "platform/ui/AnimationTiming.h"
#include "platform/ui/Animator.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Touch.h"

#include <QKeyEvent>
#include <algorithm>
#include <cmath>

namespace velomi {

namespace {

// Offsets closer than this to the edge count as there (ends a bounce).
constexpr double kRestTolerance = 0.5;
// The number of constraints the scroll view itself puts on its content guide.
constexpr std::size_t kOwnContentGuideConstraints = 2;

// A rubber band: the further past the edge, the less the content follows.
double rubberBand(double overshoot, double dimension, double factor)
{
    // An empty or negative extent leaves no room to band into, so the overshoot collapses to zero.
    if (dimension <= 0)
        return 0;
    // The result grows about as overshoot * factor at first and never reaches dimension; with
    // overshoot 100, dimension 500 and factor 0.55 it is (1 - 1/1.11) * 500, about 49.5.
    return (1.0 - 1.0 / (overshoot * factor / dimension + 1.0)) * dimension;
}

// Offsets inside [min, max] pass through unchanged; outside, only the excess is banded, so with
// min 0 and dimension 500 a raw -100 becomes about -49.5.
double bandAxis(double raw, double min, double max, double dimension, double factor)
{
    if (raw < min)
        return min - rubberBand(min - raw, dimension, factor);
    if (raw > max)
        return max + rubberBand(raw - max, dimension, factor);
    return raw;
}

} // namespace

std::shared_ptr<ScrollView> ScrollView::create(const ScrollViewStyle& style)
{
    // The constructor is protected, so std::make_shared cannot reach it; create is the way to get
    // an owning shared_ptr, which shared_from_this in the handlers below needs.
    return std::shared_ptr<ScrollView>(new ScrollView(style));
}

ScrollView::ScrollView(const ScrollViewStyle& style)
    : m_style(style)
{
    setClipsToBounds(true);
    // updateIndicators dereferences both indicator layers unconditionally, so they must exist
    // before any offset or layout change.
    ensureIndicators();
}

ScrollView::~ScrollView() = default;

// --- Content geometry

Size ScrollView::contentSize() const
{
    // Two constraints (left and top) are the guide's own; only a third one or more means content
    // constraints size it, so a guide created but never sized falls back to the size from
    // setContentSize.
    if (m_contentGuide && m_contentGuide->activeConstraints().size() > kOwnContentGuideConstraints
        && m_contentGuide->layoutEngine()) {
        const LayoutRect rect = m_contentGuide->layoutRect();
        return { rect.width, rect.height };
    }
    return m_contentSize;
}

void ScrollView::setContentSize(Size size)
{
    if (m_contentSize == size)
        return;
    m_contentSize = size;
    // A smaller content size can leave the offset past the new maximum; it is pulled back only
    // when no drag or motion holds it.
    clampRestingOffset();
    updateIndicators();
}

void ScrollView::setContentInset(const EdgeInsets& inset)
{
    if (m_contentInset == inset)
        return;
    m_contentInset = inset;
    // Insets feed the minimum and maximum offsets; layoutSubviews recomputes them and moves an
    // offset that rested at the old minimum.
    setNeedsLayout();
}

void ScrollView::setContentInsetAdjustmentBehavior(ContentInsetAdjustmentBehavior behavior)
{
    if (m_adjustment == behavior)
        return;
    m_adjustment = behavior;
    setNeedsLayout();
}

bool ScrollView::scrollsVertically() const
{
    const Size content = contentSize();
    // Uses the unadjusted inset because adjustedContentInset itself calls this; with content 800
    // high, no inset and bounds 600 high it scrolls.
    return m_alwaysBounceVertical || content.height + m_contentInset.vertical() > bounds().height();
}

bool ScrollView::scrollsHorizontally() const
{
    const Size content = contentSize();
    return m_alwaysBounceHorizontal || content.width + m_contentInset.horizontal() > bounds().width();
}

EdgeInsets ScrollView::adjustedContentInset() const
{
    EdgeInsets adjusted = m_contentInset;
    // Never adds no safe area. Always adds every edge; Automatic adds top and bottom, and left and
    // right only when scrolling sideways; ScrollableAxes adds each pair only when its axis
    // scrolls.
    if (m_adjustment == ContentInsetAdjustmentBehavior::Never)
        return adjusted;
    const EdgeInsets safe = safeAreaInsets();
    const bool always = m_adjustment == ContentInsetAdjustmentBehavior::Always;
    const bool vertical
        = always || m_adjustment == ContentInsetAdjustmentBehavior::Automatic || scrollsVertically();
    const bool horizontal = always || scrollsHorizontally();
    if (vertical) {
        adjusted.top += safe.top;
        adjusted.bottom += safe.bottom;
    }
    if (horizontal) {
        adjusted.left += safe.left;
        adjusted.right += safe.right;
    }
    return adjusted;
}

Point ScrollView::minimumContentOffset() const
{
    const EdgeInsets inset = adjustedContentInset();
    // With a safe-area top of 44 under Automatic, the minimum y offset is -44, so content at rest
    // starts below the top inset.
    return { -inset.left, -inset.top };
}

Point ScrollView::maximumContentOffset() const
{
    const EdgeInsets inset = adjustedContentInset();
    const Size content = contentSize();
    const Point min = minimumContentOffset();
    // The lower bound of min keeps min <= max for short content; e.g. content 1000 high, bottom
    // inset 34, bounds 600 gives 434, while content 300 high gives -266, raised to a min of -44.
    return { std::max(min.x, content.width + inset.right - bounds().width()),
        std::max(min.y, content.height + inset.bottom - bounds().height()) };
}

Point ScrollView::clamped(Point offset) const
{
    const Point min = minimumContentOffset();
    const Point max = maximumContentOffset();
    // std::clamp needs lo <= hi, which maximumContentOffset guarantees through its std::max.
    return { std::clamp(offset.x, min.x, max.x), std::clamp(offset.y, min.y, max.y) };
}

Point ScrollView::rubberBanded(Point offset) const
{
    const Point min = minimumContentOffset();
    const Point max = maximumContentOffset();
    if (!m_bounces)
        return clamped(offset);
    return { bandAxis(offset.x, min.x, max.x, bounds().width(), m_style.rubberBandFactor),
        bandAxis(offset.y, min.y, max.y, bounds().height(), m_style.rubberBandFactor) };
}

void ScrollView::setContentOffset(Point offset, Animated animated)
{
    // An unanimated offset cancels only an animated scroll; a coast or bounce keeps running from
    // the new offset because its token stays alive.
    if (animated == Animated::No) {
        if (m_motion == Motion::Animating)
            m_motionToken.reset(), m_motion = Motion::None;
        applyOffset(offset);
        return;
    }
    // stepMotion interpolates from this start to the target by elapsed time since
    // m_animationStart.
    m_animationFrom = contentOffset();
    m_animationTo = offset;
    m_animationStart = Animator::now();
    // startMotion replaces the token, so the callback of any earlier motion finds its token
    // expired and stops.
    startMotion(Motion::Animating);
}

void ScrollView::applyOffset(Point offset)
{
    // An unchanged offset returns here, so onDidScroll runs only on a real move.
    if (offset == contentOffset())
        return;
    setBounds(Rect(offset, bounds().size));
    updateIndicators();
    if (onDidScroll) {
        // The strong self keeps the view alive if the callback drops its owner's last reference;
        // the copy of the callback keeps the running function alive if the callback reassigns
        // onDidScroll.
        auto self = shared_from_this();
        const auto callback = onDidScroll;
        callback();
    }
}

void ScrollView::setScrollEnabled(bool enabled)
{
    m_scrollEnabled = enabled;
    if (!enabled) {
        // Stopping first sets the motion to None, so the clamp below takes effect unless a drag is
        // still under way.
        stopScrolling();
        clampRestingOffset();
    }
}

void ScrollView::clampRestingOffset()
{
    // A finger or a coast may hold the content past an edge; it comes back by itself.
    if (m_dragging || m_motion != Motion::None)
        return;
    applyOffset(clamped(contentOffset()));
}

void ScrollView::setVerticalScrollIndicatorInsets(const EdgeInsets& insets)
{
    m_verticalIndicatorInsets = insets;
    updateIndicators();
}

void ScrollView::setHorizontalScrollIndicatorInsets(const EdgeInsets& insets)
{
    m_horizontalIndicatorInsets = insets;
    updateIndicators();
}

void ScrollView::setShowsVerticalScrollIndicator(bool shows)
{
    m_showsVertical = shows;
    updateIndicators();
}

void ScrollView::setShowsHorizontalScrollIndicator(bool shows)
{
    m_showsHorizontal = shows;
    updateIndicators();
}

// --- Guides

const std::shared_ptr<LayoutGuide>& ScrollView::contentLayoutGuide()
{
    if (!m_contentGuide) {
        // Made on first use; its left and top equal the scroll view's, which are the
        // kOwnContentGuideConstraints counted by contentSize.
        m_contentGuide = LayoutGuide::create(QStringLiteral("contentLayoutGuide"));
        addLayoutGuide(m_contentGuide);
        // The content's origin is the scroll view's bounds origin; its size comes from content.
        LayoutConstraint::activate(std::vector<LayoutConstraint> {
            m_contentGuide->leftAnchor().equalTo(leftAnchor()),
            m_contentGuide->topAnchor().equalTo(topAnchor()),
        });
    }
    return m_contentGuide;
}

const std::shared_ptr<LayoutGuide>& ScrollView::frameLayoutGuide()
{
    if (!m_frameGuide) {
        // Made on first use and pinned on all four sides to the scroll view's frame, so it does
        // not move with the offset.
        m_frameGuide = LayoutGuide::create(QStringLiteral("frameLayoutGuide"));
        addLayoutGuide(m_frameGuide);
        LayoutConstraint::activate(std::vector<LayoutConstraint> {
            m_frameGuide->leftAnchor().equalTo(leftAnchor()),
            m_frameGuide->topAnchor().equalTo(topAnchor()),
            m_frameGuide->widthAnchor().equalTo(widthAnchor()),
            m_frameGuide->heightAnchor().equalTo(heightAnchor()),
        });
    }
    return m_frameGuide;
}

// --- Wheel and programmatic scrolling

bool ScrollView::scrollByWheel(Point delta)
{
    // Wheel steps are ignored while scrolling is off or a finger is dragging.
    if (!m_scrollEnabled || m_dragging)
        return false;
    if (!scrollsHorizontally())
        delta.x = 0;
    if (!scrollsVertically())
        delta.y = 0;
    // A wheel step ends any coast, bounce or animation, then moves at once.
    stopScrolling();
    // Wheel scrolling never overscrolls: at y 420 with a maximum of 434, a step of 30 lands at
    // 434.
    const Point target = clamped(contentOffset() + delta);
    if (target == contentOffset())
        return false;
    applyOffset(target);
    return true;
}

bool ScrollView::scrollForKey(const QKeyEvent& event)
{
    // Only vertical scrolling has keys; combinations with Ctrl or Alt are left to other handlers.
    if (!m_scrollEnabled || !scrollsVertically()
        || (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const EdgeInsets inset = adjustedContentInset();
    // A page keeps one line of what was on screen, so reading does not lose its place.
    const double page = std::max(bounds().height() - inset.top - inset.bottom - m_style.keyPageOverlap, 1.0);
    Point target = contentOffset();
    switch (event.key()) {
    case Qt::Key_PageDown:
        target.y += page;
        break;
    case Qt::Key_PageUp:
        target.y -= page;
        break;
    case Qt::Key_Home:
        target.y = minimumContentOffset().y;
        break;
    case Qt::Key_End:
        target.y = maximumContentOffset().y;
        break;
    default:
        return false;
    }
    stopScrolling();
    setContentOffset(clamped(target), Animated::Yes);
    return true;
}

bool ScrollView::pressesBegan(const QKeyEvent& event)
{
    // The scroll view sees the key first and passes it up only if it did not scroll.
    return scrollForKey(event) || View::pressesBegan(event);
}

void ScrollView::scrollRectToVisible(const Rect& rect, Animated animated)
{
    // The visible rect is in content coordinates, since the bounds origin is the offset.
    const Rect visible = bounds().inset(adjustedContentInset());
    Point offset = contentOffset();
    if (rect.maxY() > visible.maxY())
        offset.y += rect.maxY() - visible.maxY();
    // The top test shifts the visible top by what the bottom step already scrolled; if the rect is
    // taller than the visible area, its top wins. With visible 0 to 500 and a rect from 450 to
    // 1050, the bottom step gives 550, then the top resets the offset to 450.
    if (rect.minY() < visible.minY() + (offset.y - contentOffset().y))
        offset.y = rect.minY() - adjustedContentInset().top;
    if (rect.maxX() > visible.maxX())
        offset.x += rect.maxX() - visible.maxX();
    if (rect.minX() < visible.minX() + (offset.x - contentOffset().x))
        offset.x = rect.minX() - adjustedContentInset().left;
    // Clamping keeps a rect near either end from pushing the offset past the range.
    setContentOffset(clamped(offset), animated);
}

void ScrollView::stopScrolling()
{
    // The pending frame callback sees its token expired and returns false at the next frame.
    m_motionToken.reset();
    m_motion = Motion::None;
    m_velocity = {};
    // With the motion None the indicators fade unless a drag is still under way.
    updateIndicators();
}

// --- Dragging

bool ScrollView::shouldTakeOverTouch(const Touch&, Point translation) const
{
    if (!m_scrollEnabled || isHidden() || !isUserInteractionEnabled())
        return false;
    const double dx = std::abs(translation.x), dy = std::abs(translation.y);
    // Takes over only when travel along a scrollable axis passes the slop and is at least the
    // other axis's; a translation of (3, 12) with slop 10 qualifies for a vertical view but not a
    // horizontal-only one.
    return (scrollsVertically() && dy > m_style.panSlop && dy >= dx)
        || (scrollsHorizontally() && dx > m_style.panSlop && dx >= dy);
}

void ScrollView::touchesBegan(const Touch& touch)
{
    // With scrolling off the touch goes to View's handling unchanged.
    if (!m_scrollEnabled) {
        View::touchesBegan(touch);
        return;
    }
    // A touch on coasting content stops it, as a finger would.
    if (m_motion == Motion::Decelerating || m_motion == Motion::Animating)
        stopScrolling();
    // A bounce is not stopped here: a tap during the return lets it finish, and only a real drag
    // stops it below.
    m_tracking = true;
    m_dragging = false;
    m_dragStartOffset = contentOffset();
    m_dragStartLocation = touch.rootLocation;
    m_samples.clear();
    // The first sample anchors velocity estimation for this touch.
    m_samples.push_back({ touch.timestamp, touch.rootLocation });
}

void ScrollView::touchesMoved(const Touch& touch)
{
    // A touch this view is not tracking goes to View's handling.
    if (!m_tracking) {
        View::touchesMoved(touch);
        return;
    }
    auto self = shared_from_this();
    const Point translation = touch.rootLocation - m_dragStartLocation;
    if (!m_dragging) {
        // Movement within the slop moves nothing, so taps on content stay taps.
        if (std::hypot(translation.x, translation.y) <= m_style.panSlop)
            return;
        m_dragging = true;
        if (m_motion == Motion::Bouncing)
            stopScrolling();
        // The content follows from the slop's edge on, so it neither jumps by the slop nor
        // lags by however far the finger got in the first event.
        const double distance = std::hypot(translation.x, translation.y);
        // Moving the anchor by the slop along the translation makes a first event at 30 points
        // move the content 20, not 30 or 0.
        m_dragStartLocation = m_dragStartLocation + translation * (m_style.panSlop / distance);
        // Re-taken because a bounce may have moved the content since touchesBegan.
        m_dragStartOffset = contentOffset();
        // The drag ends whatever text editing is going on.
        if (m_keyboardDismissMode != KeyboardDismissMode::None)
            KeyboardFocus::dismissKeyboard();
        if (onWillBeginDragging) {
            const auto callback = onWillBeginDragging;
            callback();
        }
    }
    const Point moved = touch.rootLocation - m_dragStartLocation;
    // The content moves against the finger: a finger 50 points lower means an offset 50 points
    // lower.
    Point raw = m_dragStartOffset - moved;
    // An axis that does not scroll keeps its current offset whatever the finger does.
    if (!scrollsHorizontally())
        raw.x = contentOffset().x;
    if (!scrollsVertically())
        raw.y = contentOffset().y;
    m_samples.push_back({ touch.timestamp, touch.rootLocation });
    // Past an edge the banding makes the content follow less and less of the finger.
    applyOffset(rubberBanded(raw));
}

Point ScrollView::velocity() const
{
    // One sample gives no speed.
    if (m_samples.size() < 2)
        return {};
    const Sample& last = m_samples.back();
    const Sample* first = &m_samples.front();
    // Samples are in time order, so this finds the earliest one within the window of the last; the
    // last itself always qualifies. Samples at 0.00, 0.05, 0.12 and 0.16 with a window of 0.1 give
    // 0.12 to 0.16.
    for (const auto& sample : m_samples) {
        if (last.time - sample.time <= m_style.velocityWindow) {
            first = &sample;
            break;
        }
    }
    const double dt = last.time - first->time;
    // Two samples at the same time, or a last sample alone in the window, give zero speed.
    if (dt <= 0)
        return {};
    // The content moves against the finger.
    return { -(last.location.x - first->location.x) / dt, -(last.location.y - first->location.y) / dt };
}

void ScrollView::touchesEnded(const Touch& touch)
{
    if (!m_tracking) {
        View::touchesEnded(touch);
        return;
    }
    m_samples.push_back({ touch.timestamp, touch.rootLocation });
    // A touch that never passed the slop ends with zero velocity, so it never coasts.
    endDrag(m_dragging ? velocity() : Point {});
}

void ScrollView::touchesCancelled(const Touch& touch)
{
    if (!m_tracking) {
        View::touchesCancelled(touch);
        return;
    }
    // A cancelled drag gets no velocity, but an overscrolled one still bounces back.
    endDrag({});
}

void ScrollView::endDrag(Point velocity)
{
    // The callback below may release the owner's reference to this view.
    auto self = shared_from_this();
    const bool wasDragging = m_dragging;
    m_tracking = false;
    m_dragging = false;
    m_samples.clear();
    if (!scrollsHorizontally())
        velocity.x = 0;
    if (!scrollsVertically())
        velocity.y = 0;
    // Outside means the drag left the content past an edge.
    const bool outside = clamped(contentOffset()) != contentOffset();
    const bool fast = std::hypot(velocity.x, velocity.y) > m_style.minimumVelocity;
    // Only a real drag can coast; a tap leaves any running motion alone.
    const bool willDecelerate = wasDragging && (fast || outside);
    if (wasDragging && onDidEndDragging) {
        const auto callback = onDidEndDragging;
        callback(willDecelerate);
    }
    if (!willDecelerate) {
        updateIndicators();
        return;
    }
    m_velocity = velocity;
    // Slow and past an edge goes straight to the bounce; fast goes to a coast, which turns into a
    // bounce if it crosses an edge. With minimumVelocity 5, 300 points per second coasts and 2
    // while overscrolled bounces.
    startMotion(outside && !fast ? Motion::Bouncing : Motion::Decelerating);
}

// --- Motion (coasting, bouncing, animated scrolls) on the animation clock

void ScrollView::startMotion(Motion motion)
{
    m_motion = motion;
    m_lastStep = Animator::now();
    // A fresh token per motion; the callbacks hold only weak copies, so they keep neither the view
    // nor the token alive.
    m_motionToken = std::make_shared<int>(0);
    std::weak_ptr<int> token = m_motionToken;
    std::weak_ptr<View> weak = weak_from_this();
    const double interval = m_style.frameInterval;
    // The first function steps and returns whether to go on; the second gives the time of the next
    // step, m_lastStep plus frameInterval, or nothing once the view is gone or the token expired.
    Animator::addFrameCallback({ weak,
        [weak, token](double now) {
            // The cast holds because weak came from this ScrollView.
            auto view = std::static_pointer_cast<ScrollView>(weak.lock());
            return view && !token.expired() && view->stepMotion(now);
        },
        [weak, token, interval]() -> std::optional<double> {
            auto view = std::static_pointer_cast<ScrollView>(weak.lock());
            if (!view || token.expired())
                return std::nullopt;
            return view->m_lastStep + interval;
        } });
    updateIndicators();
}

bool ScrollView::stepMotion(double now)
{
    auto self = shared_from_this();
    // A clock that goes backwards steps by zero rather than reversing.
    const double dt = std::max(0.0, now - m_lastStep);
    m_lastStep = now;
    switch (m_motion) {
    case Motion::None:
        return false;
    case Motion::Animating: {
        // A zero duration jumps to the target at the first step.
        const double fraction = m_style.animatedScrollDuration > 0
            ? (now - m_animationStart) / m_style.animatedScrollDuration
            : 1.0;
        AnimationTiming timing;
        timing.curve = AnimationCurve::EaseOut;
        const double t = timing.progress(fraction, m_style.animatedScrollDuration);
        applyOffset({ m_animationFrom.x + (m_animationTo.x - m_animationFrom.x) * t,
            m_animationFrom.y + (m_animationTo.y - m_animationFrom.y) * t });
        // The offset is set to the eased value first, so the last step lands at the end before
        // finishing.
        if (fraction >= 1.0) {
            finishMotion();
            return false;
        }
        return true;
    }
    case Motion::Decelerating: {
        // The rate is per millisecond: at 0.998 and one 60 Hz frame the factor is about 0.967, so
        // 1000 points per second drops to about 967 and moves about 16 points.
        const double decay = std::pow(m_style.decelerationRate, dt * 1000.0);
        m_velocity = m_velocity * decay;
        Point next = contentOffset() + m_velocity * dt;
        const Point inside = clamped(next);
        if (inside != next) {
            // Crossing an edge while bouncing is on switches to Bouncing, which pulls back to the
            // edge.
            if (m_bounces) {
                // Past the edge the coast turns into a bounce back.
                applyOffset(rubberBanded(next));
                m_motion = Motion::Bouncing;
                return true;
            }
            // Without bounces the coast stops at the edge, and only the axis that was clamped
            // loses its speed; the other keeps coasting.
            next = inside;
            if (inside.x != contentOffset().x + m_velocity.x * dt)
                m_velocity.x = 0;
            if (inside.y != contentOffset().y + m_velocity.y * dt)
                m_velocity.y = 0;
        }
        applyOffset(next);
        // A coast that slows below the minimum while still past an edge hands over to the bounce
        // instead of stopping there.
        if (std::hypot(m_velocity.x, m_velocity.y) < m_style.minimumVelocity) {
            if (clamped(contentOffset()) != contentOffset()) {
                m_motion = Motion::Bouncing;
                return true;
            }
            finishMotion();
            return false;
        }
        return true;
    }
    case Motion::Bouncing: {
        const Point target = clamped(contentOffset());
        // The gap closes by a fixed share per time: with a time constant of 0.08 and a 60 Hz frame
        // k is about 0.188, so a 40-point overscroll becomes about 32.5.
        const double k = 1.0 - std::exp(-dt / m_style.bounceTimeConstant);
        Point next = contentOffset() + (target - contentOffset()) * k;
        // Snapping within half a point lets the bounce end exactly on the edge.
        if (std::hypot(target.x - next.x, target.y - next.y) < kRestTolerance)
            next = target;
        applyOffset(next);
        if (next == target) {
            finishMotion();
            return false;
        }
        return true;
    }
    }
    return false;
}

void ScrollView::finishMotion()
{
    // The state is reset before the callback, so the callback sees the view at rest and may start
    // new motion.
    const Motion ended = m_motion;
    m_motion = Motion::None;
    m_motionToken.reset();
    m_velocity = {};
    updateIndicators();
    // An animated scroll reports onDidEndScrollingAnimation; a coast or bounce reports
    // onDidEndDecelerating.
    const auto callback = ended == Motion::Animating ? onDidEndScrollingAnimation : onDidEndDecelerating;
    if (callback)
        callback();
}

// --- Layout and indicators

void ScrollView::layoutSubviews()
{
    View::layoutSubviews();
    // Content resting at the top stays at the top when the insets change (a safe area arrives
    // after the first layout, a bar grows); elsewhere the offset is the user's and stays.
    const EdgeInsets adjusted = adjustedContentInset();
    // Per axis, an offset exactly at the old minimum follows to the new one: a top inset going
    // from 0 to 44 moves y from 0 to -44.
    if (m_lastAdjustedInset && *m_lastAdjustedInset != adjusted && !m_dragging && m_motion == Motion::None) {
        const Point offset = contentOffset();
        Point moved = offset;
        if (offset.y == -m_lastAdjustedInset->top)
            moved.y = -adjusted.top;
        if (offset.x == -m_lastAdjustedInset->left)
            moved.x = -adjusted.left;
        applyOffset(moved);
    } else if (!m_lastAdjustedInset && contentOffset() == Point {}) {
        applyOffset({ -adjusted.left, -adjusted.top });
    }
    m_lastAdjustedInset = adjusted;
    // A frame that grew or content that shrank leaves no room for the old offset.
    clampRestingOffset();
    updateIndicators();
}

void ScrollView::ensureIndicators()
{
    // Both indicators start transparent; a radius of half the thickness rounds their ends.
    for (auto* indicator : { &m_verticalIndicator, &m_horizontalIndicator }) {
        *indicator = Layer::create();
        (*indicator)->setBackgroundColor(m_style.indicatorColor);
        (*indicator)->setCornerRadius(m_style.indicatorThickness / 2);
        (*indicator)->setOpacity(0);
        addOverlayLayer(*indicator);
    }
    m_verticalIndicator->setName(QStringLiteral("verticalScrollIndicator"));
    m_horizontalIndicator->setName(QStringLiteral("horizontalScrollIndicator"));
}

std::optional<Rect> ScrollView::indicatorFrame(LayoutAxis axis) const
{
    const bool vertical = axis == LayoutAxis::Vertical;
    // No frame when the indicator is switched off or its axis does not scroll.
    if (vertical ? !m_showsVertical || !scrollsVertically() : !m_showsHorizontal || !scrollsHorizontally())
        return std::nullopt;
    // The insets' edges at the start and the end of the axis.
    const auto leading = [vertical](const EdgeInsets& e) { return vertical ? e.top : e.left; };
    const auto trailing = [vertical](const EdgeInsets& e) { return vertical ? e.bottom : e.right; };
    const EdgeInsets adjusted = adjustedContentInset();
    const EdgeInsets& insets = vertical ? m_verticalIndicatorInsets : m_horizontalIndicatorInsets;
    const Rect b = bounds();
    const double origin = vertical ? b.y() : b.x();
    // Only the safe-area part of the adjusted inset (adjusted minus contentInset) shortens the
    // track, along with the indicator's own insets and indicatorInset.
    const double start
        = origin + leading(adjusted) - leading(m_contentInset) + leading(insets) + m_style.indicatorInset;
    const double end = (vertical ? b.maxY() : b.maxX()) - (trailing(adjusted) - trailing(m_contentInset))
        - trailing(insets) - m_style.indicatorInset;
    // The track never goes negative on a very small view.
    const double track = std::max(0.0, end - start);
    const double total
        = vertical ? contentSize().height + adjusted.vertical() : contentSize().width + adjusted.horizontal();
    const double extent = vertical ? b.height() : b.width();
    // The length is the visible share of the track, at least the minimum length but never longer
    // than the track: track 594, extent 600 and total 2400 give 148.5.
    const double length = std::min(
        track, std::max(m_style.indicatorMinimumLength, total > 0 ? track * extent / total : track));
    const Point minOffset = minimumContentOffset();
    const Point maxOffset = maximumContentOffset();
    const double min = vertical ? minOffset.y : minOffset.x;
    const double max = vertical ? maxOffset.y : maxOffset.x;
    // Overscroll pins the indicator to an end; with min equal to max it sits at the start. With
    // min 0, max 1800 and offset 900 it sits halfway, 222.75 past start in that example.
    const double fraction = max > min ? std::clamp((origin - min) / (max - min), 0.0, 1.0) : 0.0;
    const double position = start + (track - length) * fraction;
    const double thickness = m_style.indicatorThickness;
    // The horizontal indicator runs along the bottom, above its bottom inset.
    if (!vertical)
        return Rect(
            position, b.maxY() - insets.bottom - m_style.indicatorInset - thickness, length, thickness);
    // The vertical indicator keeps to the trailing side: the left one in a right-to-left layout.
    const bool rtl = effectiveUserInterfaceLayoutDirection() == LayoutDirection::RightToLeft;
    // In a left-to-right layout it sits at the right edge, inside the right inset.
    const double x = rtl ? b.x() + insets.left + m_style.indicatorInset
                         : b.maxX() - insets.right - m_style.indicatorInset - thickness;
    return Rect(x, position, thickness, length);
}

void ScrollView::updateIndicators()
{
    // Indicators show only while the content moves.
    const bool active = m_dragging || m_motion != Motion::None;
    const std::pair<Layer*, std::optional<Rect>> indicators[] = {
        { m_verticalIndicator.get(), indicatorFrame(LayoutAxis::Vertical) },
        { m_horizontalIndicator.get(), indicatorFrame(LayoutAxis::Horizontal) },
    };
    for (const auto& [layer, frame] : indicators) {
        // A hidden indicator keeps its last frame and is only made transparent.
        if (frame)
            layer->setFrame(*frame);
        layer->setOpacity(active && frame ? 1.0 : 0.0);
    }
    setNeedsDisplay();
}

} // namespace velomi
