/*
 * Two helpers for the kit's buttons. applyButtonStyle builds a plain configuration with the title,
 * an optional system symbol, fixed insets and a bold font. makeSoftButton creates a pressable
 * button, applies that style, and then sets the soft colours and rounded corners on the button
 * itself.
 */
#include "kit/ButtonStyle.h"

#include "kit/KitStyle.h"
#include "kit/PressableButton.h"
#include "kit/Theme.h"
#include "platform/graphics/Layer.h"
#include "platform/ui/ButtonConfiguration.h"

namespace velomi {

namespace {

struct AppliedButtonStyle {
    double titleSize = 15;
    double imagePadding = 8;
    double symbolPointSize = 13;
    // Insets in top, leading, bottom, trailing order: 13 above and below, 12 at the sides.
    DirectionalEdgeInsets contentInsets { 13, 12, 13, 12 };
};

} // namespace

void applyButtonStyle(Button& button, const QString& title, const std::optional<QString>& symbol)
{
    const AppliedButtonStyle metrics;
    ButtonConfiguration configuration = ButtonConfiguration::plain();
    configuration.title = title;
    // Image, padding and symbol size are set only with a symbol, so a title-only button keeps the
    // plain defaults for them.
    if (symbol) {
        configuration.image = Image::systemNamed(*symbol);
        configuration.imagePadding = metrics.imagePadding;
        configuration.preferredSymbolConfigurationForImage
            = SymbolConfiguration { metrics.symbolPointSize, FontWeight::Bold };
    }
    configuration.contentInsets = metrics.contentInsets;
    configuration.titleFont = Theme::font(metrics.titleSize, FontWeight::Bold);
    button.setConfiguration(configuration);
}

std::shared_ptr<PressableButton> makeSoftButton(const QString& title, const std::optional<QString>& symbol)
{
    auto button = PressableButton::create();
    // Style first, then colours and corner radius on the button rather than in its configuration.
    applyButtonStyle(*button, title, symbol);
    button->setBackgroundColor(Theme::accentSoft());
    button->setTintColor(Theme::accentStrong());
    button->setTitleColor(Theme::accentStrong());
    button->layer()->setCornerRadius(KitStyle::kButtonCornerRadius);
    return button;
}

} // namespace velomi
