#include "platform/graphics/RoundedRect.h"

#include "platform/graphics/BezierPath.h"

#include <algorithm>

namespace velomi {

namespace {

// Control-point distance from the corner, as a fraction of the radius, that makes a cubic
// follow a quarter circle (1 − 0.5523).
constexpr double kCircularControl = 0.4477152502;
// Continuous corners start this many radii along each side and keep their control points
// nearer the corner than a circle does: curvature then grows from zero instead of jumping.
constexpr double kContinuousReach = 1.28;
constexpr double kContinuousControl = 0.36;

struct CornerShape {
    double reach = 0; // distance along each side where the curve starts
    double control = 0; // distance of the control points from the corner
};

} // namespace

double RoundedRect::cornerReach() const
{
    const double half = std::max(0.0, std::min(rect.width(), rect.height()) / 2);
    const double clamped = std::clamp(radius, 0.0, half);
    return curve == CornerCurve::Continuous ? std::min(clamped * kContinuousReach, half) : clamped;
}

double RoundedRect::cornerControl() const
{
    const double reach = cornerReach();
    if (curve == CornerCurve::Continuous)
        return reach * kContinuousControl;
    return reach * kCircularControl;
}

BezierPath RoundedRect::path() const
{
    const Rect& r = rect;
    const CornerShape round { cornerReach(), cornerControl() };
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
    return { rect.insetBy(inset, inset), std::max(0.0, radius - inset), curve, corners };
}

} // namespace velomi
