#pragma once

#include "platform/graphics/Color.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

namespace velomi::detail {

// Rasterised symbols and tinted bitmaps, cached process-wide: the same few icons are drawn at
// the same sizes on every frame.
class ImageRaster {
public:
    // The SVG at exactly `pixels`, filled with `tint` when given (a template), else as drawn.
    // `boldness` thickens the strokes by that fraction of the shorter side on every edge.
    static QImage symbol(const QString& svgPath, QSize pixels, std::optional<Color> tint, double boldness);
    // `bitmap`'s alpha filled with `tint`. `owner` identifies the bitmap's image data.
    static QImage tinted(const QImage& bitmap, const void* owner, const Color& tint);
};

} // namespace velomi::detail
