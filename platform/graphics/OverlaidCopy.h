#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRegion>

namespace velomi::detail {

// The premultiplied pixel the raster engine lays over others when it fills with `color` at the
// painter's `opacity`.
[[nodiscard]] QRgb rasterFillColor(const QColor& color, double opacity);

// Copies `source` into `target` with its top left at `topLeft`, inside `clip` (target pixels), with
// `color` at `opacity` laid over it source-over: in one pass, what a copy and then a fill of the
// colour give pixel for pixel. Both images must be 32-bit premultiplied (or opaque RGB32) alike;
// returns false, changing nothing, otherwise.
bool copyWithOverlay(QImage& target, QPoint topLeft, const QImage& source, const QRegion& clip,
    const QColor& color, double opacity);

} // namespace velomi::detail
