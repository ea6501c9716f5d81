#pragma once

#include "platform/graphics/Color.h"

#include <QString>
#include <memory>

namespace velomi {

class Label;

// The kit's section caption: the text upper-cased, letter-spaced by `kern` points, bold 12 points
// scaled with the caption text style, in `color`. The caller places it.
[[nodiscard]] std::shared_ptr<Label> makeSectionHeader(const QString& text, const Color& color, double kern);

} // namespace velomi
