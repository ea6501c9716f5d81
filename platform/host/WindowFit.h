#pragma once

#include "platform/graphics/Geometry.h"

namespace velomi {

// Room left under the window for the window manager's title bar, which the available area of a
// screen does not account for.
inline constexpr double kTitleBarAllowance = 40;

// The size a new window opens at: the wanted size when it fits the screen's available area (with
// the title bar's allowance), else the wanted size scaled down with its proportions kept, never
// below the minimum. An empty available area (no real screen) leaves the wanted size.
[[nodiscard]] Size fittedWindowSize(Size wanted, Size minimum, Size available);

} // namespace velomi
