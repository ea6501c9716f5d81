#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/FontMetrics.h"

#include <QString>
#include <memory>

namespace velomi {

class Layer;
class View;
struct Rect;

// The app's shared palette and type. Colours are fixed sRGB values (components n/255), named by
// role; each accessor returns the same shared object on every call.
class Theme {
public:
    // --- Surfaces
    static const Color& canvas();
    static const Color& sheetBackground();
    static const Color& surface();
    // --- Text and lines
    static const Color& ink();
    static const Color& inkSecondary();
    static const Color& textSecondary();
    static const Color& textTertiary();
    static const Color& hairline();
    static const Color& cardBorder();
    // --- Accent
    static const Color& accent();
    static const Color& accentStrong();
    static const Color& accentSoft();
    static const Color& accentBright();
    // --- Channels
    static const Color& businessTint();
    static const Color& businessChip();
    static const Color& smsTint();
    static const Color& smsChip();
    static const Color& danger();
    static const Color& whatsappChip();
    static const Color& whatsappTint();
    // --- Paper background and badge
    static const Color& paperTop();
    static const Color& paperMid();
    static const Color& paperBottom();
    static const Color& badgeTop();
    static const Color& badgeBottom();

    // The app face for a weight: medium, semibold, bold (heavy and black too), else regular.
    static QString faceName(FontWeight weight);
    // The app face at exactly `pointSize` (no text-size scaling); when the face is not installed,
    // which is the normal case on this platform, the system font of that size and weight.
    static Font font(double pointSize, FontWeight weight = FontWeight::Regular);
    // Bold 23 points, scaled with the title 2 text style to `textSize`. A new font at each call.
    static Font screenTitleFont(ContentSizeCategory textSize = ContentSizeCategory::Large);
    // Bold 21 points, scaled with the title 3 text style.
    static Font sheetTitleFont(ContentSizeCategory textSize = ContentSizeCategory::Large);

    // Keeps one axial gradient (accentBright at the top to accent at the bottom) under every other
    // sublayer of `host`, named kSignalGradientName, sized to `bounds` with `cornerRadius`. Calls
    // after the first reuse that layer and leave it where it is.
    static void applySignalGradient(Layer& host, const Rect& bounds, double cornerRadius);
    // The same on a view's layer, over its bounds.
    static void applySignalGradient(View& view, double cornerRadius);
    static inline const QString kSignalGradientName = QStringLiteral("signalGradient");
};

} // namespace velomi
