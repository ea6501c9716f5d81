/*
 * Defines the app palette as lazily built colour constants, and maps font weights to the app face
 * with a system-font fallback. It also builds title fonts scaled with text styles.
 * applySignalGradient installs or refreshes one named gradient layer at the back of a host layer,
 * so repeated calls update that layer in place rather than stacking new ones.
 */
#include "kit/Theme.h"

#include "platform/graphics/FontMetrics.h"
#include "platform/graphics/GradientLayer.h"
#include "platform/ui/View.h"

namespace velomi {

namespace {

// The bold app face at the base size, scaled by the text style's metrics to the given content size
// category.
Font titleFont(double pointSize, TextStyle style, ContentSizeCategory textSize)
{
    return FontMetrics(style, textSize).scaledFont(Theme::font(pointSize, FontWeight::Bold));
}

} // namespace

// Each colour is a function-local static, built on first use and returned by reference, so all
// callers share one object. r, g and b run from 0 to 255, while a is an opacity from 0 to 1.
#define VELOMI_THEME_COLOR(role, r, g, b, a)                                                                 \
    const Color& Theme::role()                                                                               \
    {                                                                                                        \
        static const Color color = Color::fromRgb255(r, g, b, a);                                            \
        return color;                                                                                        \
    }

// Alpha below 1 (hairline 0.08, cardBorder 0.05) makes the line colours translucent ink, so they
// blend with whatever lies below.
VELOMI_THEME_COLOR(canvas, 232, 236, 243, 1)
VELOMI_THEME_COLOR(sheetBackground, 250, 251, 254, 1)
VELOMI_THEME_COLOR(surface, 255, 255, 255, 1)
VELOMI_THEME_COLOR(ink, 20, 22, 32, 1)
VELOMI_THEME_COLOR(inkSecondary, 53, 58, 71, 1)
VELOMI_THEME_COLOR(textSecondary, 108, 114, 130, 1)
VELOMI_THEME_COLOR(textTertiary, 157, 163, 178, 1)
VELOMI_THEME_COLOR(hairline, 20, 22, 32, 0.08)
VELOMI_THEME_COLOR(cardBorder, 20, 22, 32, 0.05)
VELOMI_THEME_COLOR(accent, 45, 107, 240, 1)
VELOMI_THEME_COLOR(accentStrong, 20, 80, 181, 1)
VELOMI_THEME_COLOR(accentSoft, 228, 236, 253, 1)
VELOMI_THEME_COLOR(accentBright, 60, 130, 255, 1)
VELOMI_THEME_COLOR(businessTint, 14, 140, 122, 1)
VELOMI_THEME_COLOR(businessChip, 224, 242, 239, 1)
VELOMI_THEME_COLOR(smsTint, 107, 114, 128, 1)
VELOMI_THEME_COLOR(smsChip, 236, 237, 239, 1)
VELOMI_THEME_COLOR(danger, 229, 72, 77, 1)
VELOMI_THEME_COLOR(whatsappChip, 228, 246, 236, 1)
VELOMI_THEME_COLOR(whatsappTint, 11, 124, 68, 1)
VELOMI_THEME_COLOR(paperTop, 244, 248, 255, 1)
VELOMI_THEME_COLOR(paperMid, 250, 251, 254, 1)
VELOMI_THEME_COLOR(paperBottom, 238, 243, 251, 1)
VELOMI_THEME_COLOR(badgeTop, 45, 91, 255, 1)
VELOMI_THEME_COLOR(badgeBottom, 0, 163, 255, 1)

#undef VELOMI_THEME_COLOR

QString Theme::faceName(FontWeight weight)
{
    // Weights without a face of their own fall out of the switch to the regular face; heavy and
    // black share the bold face.
    switch (weight) {
    case FontWeight::Medium:
        return QStringLiteral("GoogleSans-Medium");
    case FontWeight::Semibold:
        return QStringLiteral("GoogleSans-SemiBold");
    case FontWeight::Bold:
    case FontWeight::Heavy:
    case FontWeight::Black:
        return QStringLiteral("GoogleSans-Bold");
    case FontWeight::UltraLight:
    case FontWeight::Thin:
    case FontWeight::Light:
    case FontWeight::Regular:
        break;
    }
    return QStringLiteral("GoogleSans-Regular");
}

Font Theme::font(double pointSize, FontWeight weight)
{
    // An empty result from Font::named means the face could not be loaded, which selects the
    // system font at the same size and weight.
    if (auto face = Font::named(faceName(weight), pointSize))
        return *face;
    return Font::system(pointSize, weight);
}

Font Theme::screenTitleFont(ContentSizeCategory textSize)
{
    return titleFont(23, TextStyle::Title2, textSize);
}

Font Theme::sheetTitleFont(ContentSizeCategory textSize)
{
    return titleFont(21, TextStyle::Title3, textSize);
}

void Theme::applySignalGradient(Layer& host, const Rect& bounds, double cornerRadius)
{
    // The gradient is looked up by name; one created here gets the same name, so the next call
    // finds it.
    auto gradient = std::dynamic_pointer_cast<GradientLayer>(host.sublayerNamed(kSignalGradientName));
    const bool isNew = !gradient;
    if (isNew)
        gradient = GradientLayer::create();
    // Every property is set on each call, so a later call with new bounds or a new radius updates
    // the existing layer.
    gradient->setName(kSignalGradientName);
    gradient->setColors({ accentBright(), accent() });
    // In unit coordinates, from top centre to bottom centre: a vertical gradient.
    gradient->setStartPoint({ 0.5, 0 });
    gradient->setEndPoint({ 0.5, 1 });
    gradient->setCornerRadius(cornerRadius);
    gradient->setFrame(bounds);
    // Only a new layer is inserted, at index 0 beneath the existing sublayers; a reused layer
    // keeps its place.
    if (isNew)
        host.insertSublayer(gradient, 0);
}

void Theme::applySignalGradient(View& view, double cornerRadius)
{
    applySignalGradient(*view.layer(), view.bounds(), cornerRadius);
}

} // namespace velomi
