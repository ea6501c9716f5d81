/*
 * Routes one touch sequence at a time between the view under the first point and the gesture
 * recognizers on that view and its ancestors. began gathers the enabled recognizers from the hit
 * view upward and resets each. Moves and the release go to recognizers still Possible until one
 * reaches Began or Ended; that one becomes the winner and alone gets every later event, while
 * rivals still Possible are reset. The view keeps getting events through the dispatcher unless the
 * winner cancels touches in views. finish resets all candidates and ends tracking.
 */
#include "platform/host/TouchRouter.h"

#include "platform/controllers/GestureRecognizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

#include <cmath>

namespace velomi {

TouchRouter::TouchRouter(const std::shared_ptr<View>& root)
    : m_root(root)
    , m_dispatcher(root)
{
}

Touch TouchRouter::makeTouch(TouchPhase phase, Point location, double timestamp)
{
    Touch touch;
    touch.phase = phase;
    touch.rootLocation = location;
    touch.previousRootLocation = m_last;
    touch.timestamp = timestamp;
    touch.view = m_hit;
    return touch;
}

void TouchRouter::began(Point location, double timestamp)
{
    // A new first point during a tracked sequence cancels the old one, so recognizers and the view
    // never see two sequences overlap.
    if (m_tracking)
        cancelled();
    m_tracking = true;
    m_viewCancelled = false;
    m_winner.reset();
    m_candidates.clear();
    m_start = location;
    m_last = location;
    auto hit = m_dispatcher.touchBegan(location, timestamp);
    m_hit = hit;
    // Walks from the hit view to the root, so candidates are ordered innermost first and a
    // recognizer on an ancestor can still claim the touch.
    for (auto v = hit; v; v = v->superview())
        for (auto& recognizer : GestureRecognizer::recognizers(*v))
            if (recognizer->isEnabled()) {
                recognizer->reset();
                m_candidates.push_back(recognizer);
            }
    const Touch touch = makeTouch(TouchPhase::Began, location, timestamp);
    // Iterating a copy keeps the loop valid should a recognizer's handling change m_candidates.
    for (const auto& recognizer : std::vector(m_candidates))
        recognizer->handleTouch(touch);
}

bool TouchRouter::innerScrollViewClaims(const GestureRecognizer& recognizer, Point translation) const
{
    auto owner = recognizer.view();
    // Only scroll views between the hit view and the recognizer's own view count; the walk stops
    // at the owner.
    for (auto v = m_hit.lock(); v && v != owner; v = v->superview()) {
        auto scroll = std::dynamic_pointer_cast<ScrollView>(v);
        if (!scroll || !scroll->isScrollEnabled())
            continue;
        const Point offset = scroll->contentOffset();
        const Point lo = scroll->minimumContentOffset();
        const Point hi = scroll->maximumContentOffset();
        const bool vertical = std::abs(translation.y) >= std::abs(translation.x);
        // Dragging down shows content above: possible while not at the top, and so on.
        if (vertical
            && ((translation.y > 0 && offset.y > lo.y + 0.5) || (translation.y < 0 && offset.y < hi.y - 0.5)))
            return true;
        if (!vertical
            && ((translation.x > 0 && offset.x > lo.x + 0.5) || (translation.x < 0 && offset.x < hi.x - 0.5)))
            return true;
    }
    return false;
}

void TouchRouter::offerToRecognizers(const Touch& touch)
{
    for (const auto& recognizer : std::vector(m_candidates)) {
        const GestureState before = recognizer->state();
        if (before != GestureState::Possible)
            continue;
        recognizer->handleTouch(touch);
        const GestureState after = recognizer->state();
        const bool recognized = after == GestureState::Began || after == GestureState::Ended;
        if (!recognized)
            continue;
        // A drag that begins inside a scroll view still able to move that way is left to it: the
        // recognizer gets a Cancelled touch and is reset.
        if (after == GestureState::Began
            && innerScrollViewClaims(*recognizer, touch.rootLocation - m_start)) {
            recognizer->handleTouch(makeTouch(TouchPhase::Cancelled, touch.rootLocation, touch.timestamp));
            recognizer->reset();
            continue;
        }
        // The first candidate to recognize, in candidate order, wins; the return keeps the rest
        // from seeing this touch.
        m_winner = recognizer;
        for (const auto& other : m_candidates)
            if (other != recognizer && other->state() == GestureState::Possible)
                other->reset();
        // The view is cancelled at most once, and only when the winner asks.
        if (recognizer->cancelsTouchesInView() && !m_viewCancelled) {
            m_viewCancelled = true;
            m_dispatcher.touchCancelled();
        }
        return;
    }
}

void TouchRouter::moved(Point location, double timestamp)
{
    if (!m_tracking)
        return;
    const Touch touch = makeTouch(TouchPhase::Moved, location, timestamp);
    // Updated after the touch is made, so previousRootLocation holds the point before this one.
    m_last = location;
    if (m_winner) {
        m_winner->handleTouch(touch);
        return;
    }
    offerToRecognizers(touch);
    // Once a winner that cancels touches exists, the view stops getting moves; otherwise the view
    // keeps getting them while recognition goes on.
    if (m_winner && m_winner->cancelsTouchesInView())
        return;
    m_dispatcher.touchMoved(location, timestamp);
}

void TouchRouter::ended(Point location, double timestamp)
{
    if (!m_tracking)
        return;
    const Touch touch = makeTouch(TouchPhase::Ended, location, timestamp);
    m_last = location;
    if (m_winner) {
        m_winner->handleTouch(touch);
        // A view that was cancelled has already ended its sequence, so it gets no release.
        if (!m_viewCancelled)
            m_dispatcher.touchEnded(location, timestamp);
        finish();
        return;
    }
    // A tap recognizes on release; it takes the release from the view when it cancels touches.
    offerToRecognizers(touch);
    if (!m_viewCancelled)
        m_dispatcher.touchEnded(location, timestamp);
    for (const auto& recognizer : m_candidates)
        if (recognizer->state() == GestureState::Possible)
            recognizer->handleTouch(touch);
    finish();
}

void TouchRouter::cancelled()
{
    if (!m_tracking)
        return;
    // A cancellation carries no position or time, so the last known point and a zero timestamp are
    // used.
    const Touch touch = makeTouch(TouchPhase::Cancelled, m_last, 0);
    for (const auto& recognizer : m_candidates)
        recognizer->handleTouch(touch);
    if (!m_viewCancelled)
        m_dispatcher.touchCancelled();
    finish();
}

void TouchRouter::finish()
{
    // Every candidate, the winner included, is reset before the list is dropped.
    for (const auto& recognizer : m_candidates)
        recognizer->reset();
    m_candidates.clear();
    m_winner.reset();
    m_hit.reset();
    m_tracking = false;
}

} // namespace velomi
