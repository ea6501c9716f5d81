#pragma once

#include "platform/ui/View.h"

namespace velomi {

class ViewController;

// The view a controller makes by default. Its layout callbacks come through the layout hooks the
// controller sets on whichever view it is given, so this class adds nothing to a plain view.
class ControllerRootView : public View {
public:
    static std::shared_ptr<ControllerRootView> create(const std::shared_ptr<ViewController>& controller);

protected:
    ControllerRootView() = default;
};

} // namespace velomi
