#pragma once

namespace velomi {

// How a vector glyph is painted: filled, or stroked with a width in the glyph's own units.
struct VectorIconMode {
    enum class Kind { Stroke, Fill };

    Kind kind = Kind::Fill;
    double lineWidth = 0; // viewBox units; stroke only

    static constexpr VectorIconMode stroke(double lineWidth) { return { Kind::Stroke, lineWidth }; }
    static constexpr VectorIconMode fill() { return { Kind::Fill, 0 }; }

    [[nodiscard]] constexpr bool isStroke() const { return kind == Kind::Stroke; }

    friend constexpr bool operator==(const VectorIconMode&, const VectorIconMode&) = default;
};

} // namespace velomi
