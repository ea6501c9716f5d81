#pragma once

#include "kit/VectorIconMode.h"

#include <QStringView>

namespace velomi {

// The glyph on a channel tile's chip; the values are fixed.
enum class ChannelGlyph {
    whatsapp = 0,
    chat = 1,
    whatsappBusiness = 2,
    sms = 3,
};

// Path data and paint of one glyph, in a 24-unit viewBox.
struct ChannelGlyphDrawing {
    QStringView pathData;
    VectorIconMode mode;
    bool showsLetterB = false; // the Business bubble carries a "B"
};

constexpr double kChannelGlyphViewBox = 24;

[[nodiscard]] ChannelGlyphDrawing channelGlyphDrawing(ChannelGlyph glyph);

// The tile's up-right arrow.
inline constexpr QStringView kChannelTileArrowPath = u"M7 17L17 7M9 7h8v8";
inline constexpr VectorIconMode kChannelTileArrowMode = VectorIconMode::stroke(2.0);

} // namespace velomi
