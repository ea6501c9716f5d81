#pragma once

// Value types for the toolkit's coordinate space. One unit is one point; the renderer maps points
// to device pixels with the target's device pixel ratio. y grows downwards.

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>
#include <optional>

namespace velomi {

struct Point {
    double x = 0;
    double y = 0;

    [[nodiscard]] QPointF toQPointF() const { return { x, y }; }
    static Point fromQPointF(const QPointF& p) { return { p.x(), p.y() }; }

    friend Point operator+(Point a, Point b) { return { a.x + b.x, a.y + b.y }; }
    friend Point operator-(Point a, Point b) { return { a.x - b.x, a.y - b.y }; }
    friend Point operator*(Point a, double k) { return { a.x * k, a.y * k }; }
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double width = 0;
    double height = 0;

    // True when either side is zero or negative: nothing can be drawn into it.
    [[nodiscard]] bool isEmpty() const { return width <= 0 || height <= 0; }
    [[nodiscard]] Size scaled(double k) const { return { width * k, height * k }; }
    static Size fromQSizeF(const QSizeF& s) { return { s.width(), s.height() }; }

    friend bool operator==(const Size&, const Size&) = default;
};

// Distances inward from each edge; negative values grow a rect.
struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;

    [[nodiscard]] double horizontal() const { return left + right; }
    [[nodiscard]] double vertical() const { return top + bottom; }

    friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

struct Rect {
    Point origin;
    Size size;

    Rect() = default;
    Rect(Point o, Size s)
        : origin(o)
        , size(s)
    {
    }
    Rect(double x, double y, double w, double h)
        : origin { x, y }
        , size { w, h }
    {
    }

    [[nodiscard]] double x() const { return origin.x; }
    [[nodiscard]] double y() const { return origin.y; }
    [[nodiscard]] double width() const { return size.width; }
    [[nodiscard]] double height() const { return size.height; }
    [[nodiscard]] double minX() const { return origin.x; }
    [[nodiscard]] double minY() const { return origin.y; }
    [[nodiscard]] double maxX() const { return origin.x + size.width; }
    [[nodiscard]] double maxY() const { return origin.y + size.height; }
    [[nodiscard]] double midX() const { return origin.x + size.width / 2; }
    [[nodiscard]] double midY() const { return origin.y + size.height / 2; }
    [[nodiscard]] Point center() const { return { midX(), midY() }; }
    [[nodiscard]] bool isEmpty() const { return size.isEmpty(); }

    // Half-open: the max edges are outside, so adjacent rects never both contain a point.
    [[nodiscard]] bool contains(Point p) const;
    [[nodiscard]] bool contains(const Rect& r) const;
    [[nodiscard]] bool intersects(const Rect& r) const;

    [[nodiscard]] Rect translated(double dx, double dy) const;
    [[nodiscard]] Rect inset(const EdgeInsets& insets) const;
    [[nodiscard]] Rect insetBy(double dx, double dy) const;
    // An empty rect at the origin when the two do not overlap.
    [[nodiscard]] Rect intersected(const Rect& r) const;
    // An empty operand is ignored, so a union can start from Rect().
    [[nodiscard]] Rect united(const Rect& r) const;
    // Rounds outwards to whole units (for pixel-aligned buffers).
    [[nodiscard]] Rect integral() const;

    [[nodiscard]] QRectF toQRectF() const { return { origin.x, origin.y, size.width, size.height }; }
    static Rect fromQRectF(const QRectF& r) { return { r.x(), r.y(), r.width(), r.height() }; }

    friend bool operator==(const Rect&, const Rect&) = default;
};

// The 2D affine map  x' = a·x + c·y + tx,  y' = b·x + d·y + ty.
struct AffineTransform {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;

    static AffineTransform identity() { return {}; }
    static AffineTransform translation(double dx, double dy) { return { 1, 0, 0, 1, dx, dy }; }
    static AffineTransform scale(double sx, double sy) { return { sx, 0, 0, sy, 0, 0 }; }
    // Positive angles turn clockwise on screen, since y grows downwards.
    static AffineTransform rotation(double radians);

    [[nodiscard]] bool isIdentity() const { return *this == AffineTransform {}; }
    // `this` first, then `next`.
    [[nodiscard]] AffineTransform concatenated(const AffineTransform& next) const;
    // These apply the new step before `this`, in the way a painter's transform is refined.
    [[nodiscard]] AffineTransform translated(double dx, double dy) const;
    [[nodiscard]] AffineTransform scaled(double sx, double sy) const;
    // Nothing when the transform is singular.
    [[nodiscard]] std::optional<AffineTransform> inverted() const;
    [[nodiscard]] double determinant() const { return a * d - b * c; }

    [[nodiscard]] Point map(Point p) const { return { a * p.x + c * p.y + tx, b * p.x + d * p.y + ty }; }
    // The bounding box of the mapped corners.
    [[nodiscard]] Rect map(const Rect& r) const;

    [[nodiscard]] QTransform toQTransform() const { return { a, b, c, d, tx, ty }; }
    static AffineTransform fromQTransform(const QTransform& t)
    {
        return { t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy() };
    }

    friend bool operator==(const AffineTransform&, const AffineTransform&) = default;
};

// An approximate comparison for rects that went through floating-point maths.
bool fuzzyEqual(const Rect& a, const Rect& b, double tolerance = 1e-9);

} // namespace velomi
