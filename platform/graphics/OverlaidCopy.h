#pragma once

#include <QImage>
#include <QPoint>
#include <QRegion>

namespace velomi::detail {

// Copies `source` into `target` with its top left at `topLeft`, inside `clip` (target pixels), with
// `overlay` (a premultiplied colour) laid over it source-over: in one pass, what a copy and then
// a fill of the colour give pixel for pixel. Both images must be 32-bit premultiplied (or opaque
// RGB32) alike; returns false, changing nothing, otherwise.
bool copyWithOverlay(QImage& target, QPoint topLeft, const QImage& source, const QRegion& clip, QRgb overlay);

} // namespace velomi::detail
