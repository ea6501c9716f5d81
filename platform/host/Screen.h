#pragma once

#include "platform/graphics/Geometry.h"

namespace velomi {

// The screen the app's windows are on, as the app sees it: a phone-sized area, the key window's.
class Screen {
public:
    // The key window's bounds, or the default window size before any window is shown.
    [[nodiscard]] static Rect mainBounds();
    // The key window's host device pixel ratio, or 1 without one.
    [[nodiscard]] static double scale();
};

} // namespace velomi
