#pragma once

#include "platform/graphics/Geometry.h"

namespace velomi {

class BezierPath;

enum class CornerCurve {
    Circular,
    Continuous, // eases into the sides, reaching further along them than a circular arc
};

// How many radii along each side a corner's curve starts, before any clamping. A continuous corner
// starts further out so that its curvature grows from zero instead of jumping.
constexpr double reachPerRadius(CornerCurve curve)
{
    return curve == CornerCurve::Continuous ? 1.28 : 1.0;
}

// Where a rounded corner's curve starts along each side, and how far from the corner its control
// points sit.
struct CornerShape {
    double reach = 0;
    double control = 0;
};

// Which corners of a rectangle are rounded; the others stay square.
struct RectCorners {
    bool topLeft = true;
    bool topRight = true;
    bool bottomLeft = true;
    bool bottomRight = true;

    static constexpr RectCorners all() { return {}; }
    static constexpr RectCorners none() { return { false, false, false, false }; }
    static constexpr RectCorners top() { return { true, true, false, false }; }
    static constexpr RectCorners bottom() { return { false, false, true, true }; }

    [[nodiscard]] constexpr bool isNone() const
    {
        return !topLeft && !topRight && !bottomLeft && !bottomRight;
    }

    friend constexpr bool operator==(const RectCorners&, const RectCorners&) = default;
};

// A rectangle with rounded corners: the outline of a layer's background, border and mask.
struct RoundedRect {
    RoundedRect() = default;
    RoundedRect(const Rect& rect, double radius, CornerCurve curve = CornerCurve::Circular,
        RectCorners corners = RectCorners::all())
        : rect(rect)
        , radius(radius)
        , curve(curve)
        , corners(corners)
    {
    }

    Rect rect;
    double radius = 0;
    CornerCurve curve = CornerCurve::Circular;
    RectCorners corners;

    // True when no corner is actually rounded.
    [[nodiscard]] bool isRectangular() const { return radius <= 0 || corners.isNone(); }
    // The outline, clockwise from the top-left corner. The radius is clamped to half the shorter side.
    [[nodiscard]] BezierPath path() const;
    // A rounded corner, after clamping; square corners have neither reach nor control.
    [[nodiscard]] double cornerReach() const;
    [[nodiscard]] CornerShape cornerShape() const;
    // The same shape with its edges moved inwards by `inset`, radius reduced to match.
    [[nodiscard]] RoundedRect insetBy(double inset) const;

    friend bool operator==(const RoundedRect&, const RoundedRect&) = default;
};

} // namespace velomi
