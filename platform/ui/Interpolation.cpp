/*
 * Linear blends for numbers, points, sizes, rects and colours, all built from the scalar blend.
 * Transforms are blended by decomposing each into translation, angle, scales and shear, blending
 * those parameters, and composing the result again.
 */
#include "platform/ui/Interpolation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velomi {

namespace {

// The parameters that decompose produces and compose consumes; the defaults describe the identity
// transform.
struct Decomposed {
    double tx = 0, ty = 0, angle = 0, sx = 1, sy = 1, shear = 0;
};

// QR-style decomposition: M = T · R(angle) · Shear · Scale, following the matrix columns.
Decomposed decompose(const AffineTransform& m)
{
    Decomposed out;
    out.tx = m.tx;
    out.ty = m.ty;
    // sx is the length of the first column. When it is zero that column has no direction, so the
    // angle and sy come from the second column and shear stays 0.
    double sx = std::hypot(m.a, m.b);
    if (sx == 0) {
        out.sx = 0;
        out.sy = std::hypot(m.c, m.d);
        out.angle = std::atan2(-m.c, m.d);
        return out;
    }
    const double det = m.determinant();
    out.angle = std::atan2(m.b, m.a);
    out.sx = sx;
    // Shear is the second column's projection onto the first, divided by sx squared. sy is the
    // determinant over sx, so a mirrored transform gets a negative sy rather than a flipped angle.
    out.shear = (m.a * m.c + m.b * m.d) / (sx * sx);
    out.sy = det / sx;
    return out;
}

AffineTransform compose(const Decomposed& p)
{
    const double cosA = std::cos(p.angle), sinA = std::sin(p.angle);
    // Columns of R · [[sx, shear·sy],[0, sy]].
    AffineTransform m;
    m.a = cosA * p.sx;
    m.b = sinA * p.sx;
    m.c = cosA * p.shear * p.sx - sinA * p.sy;
    m.d = sinA * p.shear * p.sx + cosA * p.sy;
    m.tx = p.tx;
    m.ty = p.ty;
    return m;
}

} // namespace

double interpolated(double from, double to, double t)
{
    return from + (to - from) * t;
}

Point interpolated(Point from, Point to, double t)
{
    return { interpolated(from.x, to.x, t), interpolated(from.y, to.y, t) };
}

Size interpolated(Size from, Size to, double t)
{
    return { interpolated(from.width, to.width, t), interpolated(from.height, to.height, t) };
}

Rect interpolated(const Rect& from, const Rect& to, double t)
{
    return { interpolated(from.origin, to.origin, t), interpolated(from.size, to.size, t) };
}

Color interpolated(const Color& from, const Color& to, double t)
{
    auto mix = [t](double a, double b) { return std::clamp(interpolated(a, b, t), 0.0, 1.0); };
    return { mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()),
        mix(from.alpha(), to.alpha()) };
}

AffineTransform interpolated(const AffineTransform& from, const AffineTransform& to, double t)
{
    Decomposed a = decompose(from);
    Decomposed b = decompose(to);
    // Take the short way round.
    double delta = b.angle - a.angle;
    // Example: angles of 170° and -170° give a delta of -340°, wrapped to +20°, so the blend
    // passes through 180° rather than through 0°.
    if (delta > std::numbers::pi)
        delta -= 2 * std::numbers::pi;
    else if (delta < -std::numbers::pi)
        delta += 2 * std::numbers::pi;
    Decomposed mid;
    mid.tx = interpolated(a.tx, b.tx, t);
    mid.ty = interpolated(a.ty, b.ty, t);
    mid.angle = a.angle + delta * t;
    mid.sx = interpolated(a.sx, b.sx, t);
    mid.sy = interpolated(a.sy, b.sy, t);
    mid.shear = interpolated(a.shear, b.shear, t);
    return compose(mid);
}

} // namespace velomi
