/*
 * Creates a plain root view for a controller through the protected constructor.
 */
#include "platform/controllers/ControllerRootView.h"

namespace velomi {

std::shared_ptr<ControllerRootView> ControllerRootView::create(const std::shared_ptr<ViewController>&)
{
    return std::shared_ptr<ControllerRootView>(new ControllerRootView());
}

} // namespace velomi
