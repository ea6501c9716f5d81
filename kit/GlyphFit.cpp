/*
 * Fits a square viewBox into bounds by the shorter side and centres it along the longer one.
 * Example: 40×30 bounds with viewBox 24 give side 30, scale 1.25 and offset (5, 0).
 */
#include "kit/GlyphFit.h"

#include <algorithm>

namespace velomi {

std::optional<GlyphFit> GlyphFit::fitting(Size bounds, double viewBox)
{
    const double side = std::min(bounds.width, bounds.height);
    // The negated tests also reject NaN.
    if (!(side > 0) || !(viewBox > 0))
        return std::nullopt;
    const double scale = side / viewBox;
    const AffineTransform transform { scale, 0, 0, scale, (bounds.width - side) / 2,
        (bounds.height - side) / 2 };
    return GlyphFit { scale, transform };
}

} // namespace velomi
