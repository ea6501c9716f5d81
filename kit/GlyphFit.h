#pragma once

#include "kit/VectorIconMode.h"
#include "platform/graphics/Geometry.h"

#include <optional>

namespace velomi {

// Places a glyph drawn in a square viewBox into a view: as large as fits, centred.
struct GlyphFit {
    double scale = 1;
    AffineTransform transform; // viewBox units to the view's bounds coordinates

    // Nothing when the smaller side is not positive (the glyph keeps its last placement then).
    [[nodiscard]] static std::optional<GlyphFit> fitting(Size bounds, double viewBox);
    // A stroke keeps its proportion to the glyph; a fill has no width.
    [[nodiscard]] double lineWidth(const VectorIconMode& mode) const
    {
        return mode.isStroke() ? mode.lineWidth * scale : 0;
    }
};

} // namespace velomi
