#include "platform/controllers/ControllerRootView.h"

#include "platform/controllers/ViewController.h"

namespace velomi {

std::shared_ptr<ControllerRootView> ControllerRootView::create(const std::shared_ptr<ViewController>& controller)
{
    return std::shared_ptr<ControllerRootView>(new ControllerRootView(controller));
}

ControllerRootView::ControllerRootView(const std::shared_ptr<ViewController>& controller)
    : m_controller(controller)
{
}

void ControllerRootView::layoutSubviews()
{
    auto controller = m_controller.lock();
    if (controller)
        controller->runLayoutHooks(true);
    View::layoutSubviews();
    if (controller && controller->viewIfLoaded().get() == this)
        controller->runLayoutHooks(false);
}

} // namespace velomi
