/*
 * Routes each platform touch, by id, to one view: the root is hit-tested once when the touch
 * begins, and the view it finds receives every later phase. On each move the touched view's
 * ancestors, nearest first, are offered the touch; the first that takes it gets a Began at the
 * starting point after the old view is sent a Cancelled. The root is held weakly, and m_touches
 * keeps each touch with the point where it started.
 */
#include "platform/ui/TouchDispatcher.h"

#include "platform/ui/View.h"

namespace velomi {

TouchDispatcher::TouchDispatcher(std::shared_ptr<View> root)
    : m_root(std::move(root))
{
}

std::shared_ptr<View> TouchDispatcher::touchBegan(Point location, double timestamp, int id, int tapCount)
{
    auto root = m_root.lock();
    if (!root)
        return nullptr;
    // A new begin for an id still tracked cancels the old touch first.
    if (m_touches.count(id))
        touchCancelled(id);
    auto hit = root->hitTest(root->convertFrom(location, nullptr));
    if (!hit)
        return nullptr;
    Tracked tracked;
    tracked.touch.id = id;
    tracked.touch.tapCount = tapCount;
    tracked.touch.view = hit;
    tracked.touch.rootLocation = location;
    tracked.start = location;
    // The entry is stored before delivery, so a handler that calls back in finds it.
    auto& entry = m_touches[id] = tracked;
    deliver(entry, TouchPhase::Began, location, timestamp);
    return hit;
}

void TouchDispatcher::touchMoved(Point location, double timestamp, int id)
{
    auto it = m_touches.find(id);
    if (it == m_touches.end())
        return;
    it->second.touch.previousRootLocation = it->second.touch.rootLocation;
    it->second.touch.rootLocation = location;
    it->second.touch.timestamp = timestamp;
    offerTakeOver(it->second);
    // Handlers run by offerTakeOver may end or cancel this touch, so the entry is looked up again.
    it = m_touches.find(id);
    if (it != m_touches.end())
        deliver(it->second, TouchPhase::Moved, location, timestamp);
}

void TouchDispatcher::touchEnded(Point location, double timestamp, int id)
{
    auto it = m_touches.find(id);
    if (it == m_touches.end())
        return;
    Tracked tracked = it->second;
    // Copied and erased before delivery, so a handler calling back in cannot find the finished
    // touch.
    m_touches.erase(it);
    tracked.touch.previousRootLocation = tracked.touch.rootLocation;
    deliver(tracked, TouchPhase::Ended, location, timestamp);
}

void TouchDispatcher::touchCancelled(int id)
{
    auto it = m_touches.find(id);
    if (it == m_touches.end())
        return;
    Tracked tracked = it->second;
    m_touches.erase(it);
    deliver(tracked, TouchPhase::Cancelled, tracked.touch.rootLocation, tracked.touch.timestamp);
}

void TouchDispatcher::deliver(Tracked& tracked, TouchPhase phase, Point location, double timestamp)
{
    auto view = tracked.touch.view.lock();
    if (!view)
        return;
    tracked.touch.phase = phase;
    tracked.touch.rootLocation = location;
    tracked.touch.timestamp = timestamp;
    if (phase == TouchPhase::Began)
        tracked.touch.previousRootLocation = location;
    const Touch touch = tracked.touch;
    view->handleTouch(touch);
}

void TouchDispatcher::offerTakeOver(Tracked& tracked)
{
    auto view = tracked.touch.view.lock();
    if (!view)
        return;
    // Example: started at (10, 10), now at (10, 40), the translation is (0, 30).
    const Point translation = tracked.touch.rootLocation - tracked.start;
    for (auto candidate = view->superview(); candidate; candidate = candidate->superview()) {
        if (!candidate->shouldTakeOverTouch(tracked.touch, translation))
            continue;
        Touch cancel = tracked.touch;
        cancel.phase = TouchPhase::Cancelled;
        view->handleTouch(cancel);
        // The new owner sees the touch begin where it started, then move on from there.
        tracked.touch.view = candidate;
        Touch began = tracked.touch;
        began.phase = TouchPhase::Began;
        began.rootLocation = tracked.start;
        began.previousRootLocation = tracked.start;
        candidate->handleTouch(began);
        // The next move is measured from the start, matching the Began the new owner was just
        // sent.
        tracked.touch.previousRootLocation = tracked.start;
        return;
    }
}

} // namespace velomi
