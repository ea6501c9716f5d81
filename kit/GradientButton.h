#pragma once

#include "kit/PressableButton.h"

#include <memory>

namespace velomi {

// The primary button: a pressable button on the signal gradient, with a blue shadow. The gradient
// follows every size change and whatever corner radius a caller sets on the layer later.
class GradientButton : public PressableButton {
public:
    static std::shared_ptr<GradientButton> create();

protected:
    GradientButton();
    void layoutSubviews() override;
};

} // namespace velomi
