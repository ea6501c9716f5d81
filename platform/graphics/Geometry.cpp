/*
 * Implements the out-of-line rect and transform operations: half-open point containment, overlap
 * tests, rect arithmetic that treats empty rects specially, and transform composition, inversion
 * and rect mapping. Rect methods work on the min and max edges derived from origin and size.
 * Transforms compose so that concatenated applies this matrix before its argument. translated and
 * scaled put their new step first by building it and concatenating this after it.
 */
#include "platform/graphics/Geometry.h"

#include <algorithm>
#include <cmath>

namespace velomi {

bool Rect::contains(Point p) const
{
    // A point on the max edge is outside. For Rect(0,0,10,10), (10,5) fails while (9.99,5) passes.
    return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
}

bool Rect::contains(const Rect& r) const
{
    // Unlike the point test, equal max edges count as inside, so a non-empty rect contains itself.
    // An empty receiver contains nothing.
    return !isEmpty() && r.minX() >= minX() && r.maxX() <= maxX() && r.minY() >= minY() && r.maxY() <= maxY();
}

bool Rect::intersects(const Rect& r) const
{
    // Strict comparisons mean rects that only touch along an edge do not intersect. (0,0,10,10)
    // and (10,0,5,5) fail because 10 < 10 is false.
    return !isEmpty() && !r.isEmpty() && r.minX() < maxX() && minX() < r.maxX() && r.minY() < maxY()
        && minY() < r.maxY();
}

Rect Rect::translated(double dx, double dy) const
{
    return { origin + Point { dx, dy }, size };
}

Rect Rect::inset(const EdgeInsets& insets) const
{
    return { origin.x + insets.left, origin.y + insets.top, size.width - insets.horizontal(),
        size.height - insets.vertical() };
}

Rect Rect::insetBy(double dx, double dy) const
{
    // EdgeInsets takes top, left, bottom, right, so dx moves both vertical edges and dy both
    // horizontal ones. The width shrinks by 2·dx.
    return inset({ dy, dx, dy, dx });
}

Rect Rect::intersected(const Rect& r) const
{
    // Passing intersects guarantees a positive width and height below. Disjoint or empty inputs
    // give Rect(), a zero origin and size.
    if (!intersects(r))
        return {};
    const double x0 = std::max(minX(), r.minX());
    const double y0 = std::max(minY(), r.minY());
    return { x0, y0, std::min(maxX(), r.maxX()) - x0, std::min(maxY(), r.maxY()) - y0 };
}

Rect Rect::united(const Rect& r) const
{
    if (r.isEmpty())
        return *this;
    if (isEmpty())
        return r;
    const double x0 = std::min(minX(), r.minX());
    const double y0 = std::min(minY(), r.minY());
    return { x0, y0, std::max(maxX(), r.maxX()) - x0, std::max(maxY(), r.maxY()) - y0 };
}

Rect Rect::integral() const
{
    const double x0 = std::floor(minX());
    const double y0 = std::floor(minY());
    // Min edges are floored and max edges ceiled before the size is recomputed, so (0.5,0.5,1,1)
    // becomes (0,0,2,2).
    return { x0, y0, std::ceil(maxX()) - x0, std::ceil(maxY()) - y0 };
}

AffineTransform AffineTransform::rotation(double radians)
{
    const double cs = std::cos(radians);
    const double sn = std::sin(radians);
    // With the field order a, b, c, d this gives x' = cos·x − sin·y and y' = sin·x + cos·y.
    return { cs, sn, -sn, cs, 0, 0 };
}

AffineTransform AffineTransform::concatenated(const AffineTransform& n) const
{
    // A point goes through this first, then through n. The translation of this is carried through
    // n's linear part, then n's own offset is added.
    return { a * n.a + b * n.c, a * n.b + b * n.d, c * n.a + d * n.c, c * n.b + d * n.d,
        tx * n.a + ty * n.c + n.tx, tx * n.b + ty * n.d + n.ty };
}

AffineTransform AffineTransform::translated(double dx, double dy) const
{
    return translation(dx, dy).concatenated(*this);
}

AffineTransform AffineTransform::scaled(double sx, double sy) const
{
    return scale(sx, sy).concatenated(*this);
}

std::optional<AffineTransform> AffineTransform::inverted() const
{
    const double det = determinant();
    // Near-zero determinants count as singular rather than producing huge coefficients.
    if (std::abs(det) < 1e-12)
        return std::nullopt;
    // This is the closed-form inverse of the 2×2 part, with the translation solved so that the
    // inverse maps map(p) back to p.
    return AffineTransform { d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det,
        (b * tx - a * ty) / det };
}

Rect AffineTransform::map(const Rect& r) const
{
    // All four corners are mapped because a rotation or skew can move any of them to an extreme.
    const Point corners[] = { map(r.origin), map(Point { r.maxX(), r.minY() }),
        map(Point { r.minX(), r.maxY() }), map(Point { r.maxX(), r.maxY() }) };
    double x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Point& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return { x0, y0, x1 - x0, y1 - y0 };
}

bool fuzzyEqual(const Rect& a, const Rect& b, double tolerance)
{
    auto near = [tolerance](double x, double y) { return std::abs(x - y) <= tolerance; };
    // The tolerance is absolute and per component, so large coordinates get no relative slack.
    return near(a.x(), b.x()) && near(a.y(), b.y()) && near(a.width(), b.width())
        && near(a.height(), b.height());
}

} // namespace velomi
