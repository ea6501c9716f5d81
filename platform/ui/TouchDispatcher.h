#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/ui/Touch.h"

#include <map>
#include <memory>

namespace velomi {

class View;

// Delivers one window's touches to its view tree. A touch goes to the view hit when it began
// until it ends, unless an ancestor takes it over (a scroll view starting to pan), in which case
// the first view gets a cancellation and the ancestor the rest. The host feeds it mouse and touch
// input; tests drive it directly. Locations are in the root view's superview space.
class TouchDispatcher {
public:
    explicit TouchDispatcher(std::shared_ptr<View> root);

    // Returns the view that received the touch, if any.
    std::shared_ptr<View> touchBegan(Point location, double timestamp, int id = 0, int tapCount = 1);
    void touchMoved(Point location, double timestamp, int id = 0);
    void touchEnded(Point location, double timestamp, int id = 0);
    void touchCancelled(int id = 0);
    [[nodiscard]] bool isTracking(int id = 0) const { return m_touches.count(id) > 0; }

private:
    struct Tracked {
        Touch touch;
        Point start;
    };

    void deliver(Tracked& tracked, TouchPhase phase, Point location, double timestamp);
    void offerTakeOver(Tracked& tracked);

    std::weak_ptr<View> m_root;
    std::map<int, Tracked> m_touches;
};

} // namespace velomi
