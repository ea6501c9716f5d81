/*
 * Keeps the latest arrived screen in a function-local static weak pointer; pending locks it and
 * clear drops it.
 */
#include "platform/ui/ScreenArrival.h"

namespace velomi {

namespace {

std::weak_ptr<View>& latest()
{
    static std::weak_ptr<View> screen;
    return screen;
}

} // namespace

void ScreenArrival::arrived(const std::shared_ptr<View>& screen)
{
    latest() = screen;
}

std::shared_ptr<View> ScreenArrival::pending()
{
    return latest().lock();
}

void ScreenArrival::clear()
{
    latest().reset();
}

} // namespace velomi
