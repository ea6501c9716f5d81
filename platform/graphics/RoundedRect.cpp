/*
 * Builds the outline of a rectangle whose corners can each be rounded as a Bezier path. Each
 * rounded corner is one cubic, whose reach and control distance depend on the corner curve.
 */
#include "platform/graphics/RoundedRect.h"

#include "platform/graphics/BezierPath.h"

#include <algorithm>

namespace velomi {

namespace {

// Control-point distance from the corner, as a fraction of the reach, that makes a cubic follow a
// quarter circle (1 − 0.5523). A continuous corner keeps its control points nearer the corner.
constexpr double kCircularControl = 0.4477152502;
constexpr double kContinuousControl = 0.36;

} // namespace

double RoundedRect::cornerReach() const
{
    // Half the shorter side, floored at 0 for inverted rects, caps the reach so two corners on one
    // side never overlap: a 40 x 20 rect caps every reach at 10.
    const double half = std::max(0.0, std::min(rect.width(), rect.height()) / 2);
    return std::min(std::clamp(radius, 0.0, half) * reachPerRadius(curve), half);
}

CornerShape RoundedRect::cornerShape() const
{
    const double reach = cornerReach();
    // The control points sit on the two edges at this distance from the corner; with reach 10, a
    // circular corner puts them about 4.48 away.
    return { reach, reach * (curve == CornerCurve::Continuous ? kContinuousControl : kCircularControl) };
}

BezierPath RoundedRect::path() const
{
    if (isRectangular())
        return BezierPath::rect(rect);
    const Rect& r = rect;
    const CornerShape round = cornerShape();
    // An unrounded corner gets a zero shape, so the edges run into the corner and its curve is
    // skipped.
    auto shape = [&](bool rounded) { return rounded ? round : CornerShape {}; };
    const CornerShape tl = shape(corners.topLeft);
    const CornerShape tr = shape(corners.topRight);
    const CornerShape br = shape(corners.bottomRight);
    const CornerShape bl = shape(corners.bottomLeft);

    BezierPath path;
    path.moveTo({ r.minX() + tl.reach, r.minY() });
    path.lineTo({ r.maxX() - tr.reach, r.minY() });
    if (tr.reach > 0)
        path.curveTo({ r.maxX(), r.minY() + tr.reach }, { r.maxX() - tr.control, r.minY() },
            { r.maxX(), r.minY() + tr.control });
    path.lineTo({ r.maxX(), r.maxY() - br.reach });
    if (br.reach > 0)
        path.curveTo({ r.maxX() - br.reach, r.maxY() }, { r.maxX(), r.maxY() - br.control },
            { r.maxX() - br.control, r.maxY() });
    path.lineTo({ r.minX() + bl.reach, r.maxY() });
    if (bl.reach > 0)
        path.curveTo({ r.minX(), r.maxY() - bl.reach }, { r.minX() + bl.control, r.maxY() },
            { r.minX(), r.maxY() - bl.control });
    path.lineTo({ r.minX(), r.minY() + tl.reach });
    if (tl.reach > 0)
        path.curveTo({ r.minX() + tl.reach, r.minY() }, { r.minX(), r.minY() + tl.control },
            { r.minX() + tl.control, r.minY() });
    path.close();
    return path;
}

RoundedRect RoundedRect::insetBy(double inset) const
{
    // The radius shrinks by the inset, floored at 0, so the inner outline follows the outer one:
    // radius 12 with inset 4 gives 8.
    return { rect.insetBy(inset, inset), std::max(0.0, radius - inset), curve, corners };
}

} // namespace velomi
