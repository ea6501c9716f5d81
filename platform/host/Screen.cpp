/*
 * Both queries read the shared application's key window; without one, bounds fall back to a
 * default WindowStyle's size at the origin, and scale to 1, as it also does for a window without a
 * host.
 */
#include "platform/host/Screen.h"

#include "platform/host/Application.h"
#include "platform/host/HostWindow.h"
#include "platform/host/Window.h"

namespace velomi {

Rect Screen::mainBounds()
{
    if (auto window = Application::shared().keyWindow())
        return window->bounds();
    return Rect(Point {}, WindowStyle {}.defaultSize);
}

double Screen::scale()
{
    auto window = Application::shared().keyWindow();
    if (!window || !window->hostWindow())
        return 1;
    return window->hostWindow()->devicePixelRatio();
}

} // namespace velomi
