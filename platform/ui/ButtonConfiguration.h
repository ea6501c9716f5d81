#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/ui/DirectionalEdgeInsets.h"

#include <QString>
#include <optional>

namespace velomi {

enum class ImagePlacement { Leading, Trailing };

// What a button shows and how: a title, an image beside it, the space between them and the
// insets around both. Colours left unset follow the button (title colour per state, tint).
struct ButtonConfiguration {
    // The plain style: no background, content in the tint colour.
    static ButtonConfiguration plain();

    QString title;
    std::optional<Image> image;
    ImagePlacement imagePlacement = ImagePlacement::Leading;
    double imagePadding = 0; // between image and title, when both are shown
    DirectionalEdgeInsets contentInsets;
    std::optional<SymbolConfiguration> preferredSymbolConfigurationForImage;
    // The font given to the title (what a title-attributes transformer would set).
    std::optional<Font> titleFont;
    std::optional<Color> baseForegroundColor;
};

} // namespace velomi
