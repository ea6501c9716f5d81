#pragma once

#include <functional>
#include <memory>

namespace velomi {

class ApplicationDelegate;
struct PlatformContext;

// The process entry's body: makes the Qt application and the process's context (given to the
// application for its windows), launches `makeDelegate(context)`'s delegate (made once Qt is up) and runs the
// event loop until the last window closes; returns the loop's status (1 when the launch showed no window).
//
// Without a display (see hasDisplay) it prints one line
// saying so, and how to see the screens offscreen with the screenshot tour, and returns 2.
// With VELOMI_EXIT_AFTER_FIRST_FRAME=1 in the environment the loop ends once the first frame has
// been painted, after printing "velomi: first frame" (start-up timing). VELOMI_SAFE_AREA_INSETS=
// "47,0,34,0" (top, left, bottom, right) gives the windows a phone's safe area.
int runApplication(int argc, char** argv,
    const std::function<std::shared_ptr<ApplicationDelegate>(const PlatformContext&)>& makeDelegate);

// Whether Qt can open a window here: the platform named by QT_QPA_PLATFORM (or, unset, X11 or
// Wayland) has what it needs; xcb needs DISPLAY, wayland WAYLAND_DISPLAY, offscreen nothing.
[[nodiscard]] bool hasDisplay();

} // namespace velomi
