#pragma once

#include "platform/graphics/Geometry.h"

#include <QPainterPath>
#include <vector>

namespace velomi {

enum class PathElementType { MoveTo, LineTo, CurveTo, QuadTo, Close };

// One recorded element. CurveTo: points[0] end, points[1] and points[2] the control points;
// QuadTo: points[0] end, points[1] the control point; MoveTo/LineTo: points[0].
struct PathElement {
    PathElementType type = PathElementType::MoveTo;
    Point points[3] {};

    friend bool operator==(const PathElement&, const PathElement&) = default;
};

// A vector outline made of subpaths. Keeps its elements as given (close included), so callers
// can inspect what was built; fills with the non-zero winding rule.
class BezierPath {
public:
    BezierPath();

    static BezierPath rect(const Rect& rect);
    // For corners chosen one by one, see RoundedRect::path().
    static BezierPath roundedRect(const Rect& rect, double cornerRadius);
    // Corners that ease into the sides (curvature without a jump), reaching further along each
    // side than a circular corner of the same radius.
    static BezierPath continuousRoundedRect(const Rect& rect, double cornerRadius);
    static BezierPath oval(const Rect& rect);

    void moveTo(Point p);
    // A line or curve with no current point starts a subpath at (0, 0) first.
    void lineTo(Point p);
    void curveTo(Point end, Point control1, Point control2);
    void quadTo(Point end, Point control);
    void close();
    void append(const BezierPath& other);

    [[nodiscard]] BezierPath transformed(const AffineTransform& t) const;
    [[nodiscard]] bool isEmpty() const { return m_elements.empty(); }
    [[nodiscard]] const std::vector<PathElement>& elements() const { return m_elements; }
    // The current point: the end of the last element (the subpath start after a close).
    [[nodiscard]] Point currentPoint() const;
    // The bounds of the outline, control points excluded.
    [[nodiscard]] Rect bounds() const;
    [[nodiscard]] bool contains(Point p) const;

    [[nodiscard]] const QPainterPath& toQPainterPath() const { return m_path; }

    friend bool operator==(const BezierPath& a, const BezierPath& b) { return a.m_elements == b.m_elements; }

private:
    void ensureSubpath();
    void appendElement(const PathElement& element);

    std::vector<PathElement> m_elements;
    QPainterPath m_path;
    Point m_subpathStart;
    bool m_hasCurrentPoint = false;
};

} // namespace velomi
