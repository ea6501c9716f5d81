/*
 * Converts an SVG endpoint-form elliptical arc into cubic Bézier segments appended to a path.
 * Degenerate and non-finite cases fall back early to a line or to nothing. Otherwise the endpoints
 * are rotated into the ellipse's frame, and the radii are enlarged if they cannot span the
 * endpoints. The centre and the start and swept angles are then found, and the sweep is split into
 * pieces of at most a quarter turn, each drawn as one cubic.
 */
#include "kit/SVGArc.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velomi::detail {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kMaxSegments = 4; // a quarter turn per cubic keeps the approximation tight

bool isFinite(Point p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

void appendLine(Point end, BezierPath& out)
{
    if (isFinite(end))
        out.lineTo(end);
}

} // namespace

void appendArc(const SVGArcParameters& arc, BezierPath& out)
{
    const double x1 = arc.start.x, y1 = arc.start.y, x2 = arc.end.x, y2 = arc.end.y;
    if (x1 == x2 && y1 == y2)
        return;
    // A zero radius flattens the ellipse, so the arc degenerates to a straight line.
    if (arc.radiusX == 0 || arc.radiusY == 0) {
        appendLine(arc.end, out);
        return;
    }
    if (!isFinite(arc.start) || !isFinite(arc.end) || !std::isfinite(arc.radiusX)
        || !std::isfinite(arc.radiusY) || !std::isfinite(arc.rotationDegrees)) {
        appendLine(arc.end, out);
        return;
    }

    const double phi = arc.rotationDegrees * kPi / 180;
    const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
    // Half the chord, rotated by minus the rotation angle, gives the start point in a frame
    // centred on the chord's midpoint and aligned with the ellipse's axes.
    const double dx = (x1 - x2) / 2, dy = (y1 - y2) / 2;
    const double x1p = cosPhi * dx + sinPhi * dy;
    const double y1p = cosPhi * dy - sinPhi * dx;

    double rx = std::abs(arc.radiusX), ry = std::abs(arc.radiusY);
    // A lambda above 1 means the ellipse is too small to pass through both points; scaling both
    // radii by sqrt(lambda) makes it just fit. Example: from (0,0) to (4,0) with radii 1 and 1,
    // x1p = −2 and lambda = 4, so both radii become 2, q below is 0, and the centre lands at
    // (2,0).
    const double lambda = (x1p * x1p) / (rx * rx) + (y1p * y1p) / (ry * ry);
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }

    const double rx2 = rx * rx, ry2 = ry * ry;
    const double q = (rx2 * ry2 - rx2 * y1p * y1p - ry2 * x1p * x1p) / (rx2 * y1p * y1p + ry2 * x1p * x1p);
    // Rounding can push q slightly below zero after the radii were scaled; clamping keeps the root
    // at 0 instead of NaN.
    double c = std::sqrt(std::max(q, 0.0));
    // Of the two candidate centres, equal large-arc and sweep flags select the one on the negative
    // side.
    if (arc.largeArc == arc.sweep)
        c = -c;

    const double cxp = c * rx * y1p / ry;
    const double cyp = -c * ry * x1p / rx;
    const double cx = cosPhi * cxp - sinPhi * cyp + (x1 + x2) / 2;
    const double cy = sinPhi * cxp + cosPhi * cyp + (y1 + y2) / 2;

    // u and v are the start and end points, relative to the centre, on the unit circle. theta1 is
    // the angle of u, and delta is the angle from u to v, with its sign taken from the cross
    // product.
    const Point u { (x1p - cxp) / rx, (y1p - cyp) / ry };
    const Point v { (-x1p - cxp) / rx, (-y1p - cyp) / ry };
    const double uLength = std::hypot(u.x, u.y);
    const double vLength = std::hypot(v.x, v.y);
    double theta1 = std::acos(std::clamp(u.x / uLength, -1.0, 1.0));
    if (u.y < 0)
        theta1 = -theta1;
    double delta = std::acos(std::clamp((u.x * v.x + u.y * v.y) / (uLength * vLength), -1.0, 1.0));
    if (u.x * v.y - u.y * v.x < 0)
        delta = -delta;
    // The sweep flag fixes the direction: a positive sweep needs a positive delta and a negative
    // sweep a negative one, so a full turn is added or removed to match.
    if (!arc.sweep && delta > 0)
        delta -= 2 * kPi;
    else if (arc.sweep && delta < 0)
        delta += 2 * kPi;

    // Overflow inside the conversion (squares of huge radii, a zero-length u) leaves NaN or
    // infinity here; the segment count below must never come from such a value.
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(rx) || !std::isfinite(ry)
        || !std::isfinite(theta1) || !std::isfinite(delta)) {
        appendLine(arc.end, out);
        return;
    }

    // Quarter turns are rounded up: delta = π gives 2 segments and 3π/2 gives 3. After the
    // adjustment above, |delta| is at most 2π, so the upper clamp only absorbs rounding.
    const int segments
        = std::clamp(static_cast<int>(std::ceil(std::abs(delta) / (kPi / 2))), 1, kMaxSegments);
    const double step = delta / segments;
    // k scales the tangent vector into control-arm length for a cubic spanning the angle step.
    const double k = 4.0 / 3.0 * std::tan(step / 4);

    const auto pointAt = [&](double t) {
        return Point { cx + rx * cosPhi * std::cos(t) - ry * sinPhi * std::sin(t),
            cy + rx * sinPhi * std::cos(t) + ry * cosPhi * std::sin(t) };
    };
    const auto derivativeAt = [&](double t) {
        return Point { -rx * cosPhi * std::sin(t) - ry * sinPhi * std::cos(t),
            -rx * sinPhi * std::sin(t) + ry * cosPhi * std::cos(t) };
    };

    double thetaA = theta1;
    for (int i = 0; i < segments; ++i) {
        const double thetaB = thetaA + step;
        const Point from = pointAt(thetaA);
        const Point to = pointAt(thetaB);
        // Each cubic's controls lie along the tangents at its ends: k times the derivative out
        // from the start, and k times it back from the end.
        out.curveTo(to, from + derivativeAt(thetaA) * k, to - derivativeAt(thetaB) * k);
        thetaA = thetaB;
    }
}

} // namespace velomi::detail
