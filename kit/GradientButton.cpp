/*
 * Makes the primary button: the constructor sets the corner radius and shadow, press actions are
 * registered once a shared pointer owns the button, and each layout repaints the gradient.
 */
#include "kit/GradientButton.h"

#include "kit/KitStyle.h"
#include "kit/Theme.h"
#include "platform/graphics/Layer.h"

namespace velomi {

std::shared_ptr<GradientButton> GradientButton::create()
{
    std::shared_ptr<GradientButton> button(new GradientButton());
    button->registerPressActions();
    return button;
}

GradientButton::GradientButton()
{
    layer()->setCornerRadius(KitStyle::kButtonCornerRadius);
    applyShadow(*layer(), KitStyle::gradientButtonShadow());
}

void GradientButton::layoutSubviews()
{
    PressableButton::layoutSubviews();
    // Runs after the base layout, so the gradient uses the final bounds and the layer's current
    // corner radius.
    Theme::applySignalGradient(*this, layer()->cornerRadius());
}

} // namespace velomi
