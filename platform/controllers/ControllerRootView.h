#pragma once

#include "platform/ui/View.h"

namespace velomi {

class ViewController;

// The view a controller makes by default: its layout pass is bracketed by the controller's
// viewWillLayoutSubviews and viewDidLayoutSubviews.
class ControllerRootView : public View {
public:
    static std::shared_ptr<ControllerRootView> create(const std::shared_ptr<ViewController>& controller);

protected:
    explicit ControllerRootView(const std::shared_ptr<ViewController>& controller);
    void layoutSubviews() override;

private:
    std::weak_ptr<ViewController> m_controller;
};

} // namespace velomi
