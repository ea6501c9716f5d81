#pragma once

#include "platform/graphics/Geometry.h"

#include <memory>

namespace velomi {

class View;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// One finger (or the mouse) on the screen. Locations are in the root view's superview space (the
// window's); location() gives them in a view's own bounds coordinates.
struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    Point rootLocation;
    Point previousRootLocation;
    double timestamp = 0; // seconds, on the animation clock
    int tapCount = 1;
    std::weak_ptr<View> view; // the view that receives the touch (hit when it began)

    // The location in `in`'s bounds coordinates.
    [[nodiscard]] Point location(const View& in) const;
    [[nodiscard]] Point previousLocation(const View& in) const;
};

} // namespace velomi
