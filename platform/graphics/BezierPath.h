#pragma once

#include "platform/graphics/Geometry.h"

#include <QPainterPath>
#include <vector>

namespace velomi {

enum class PathElementType { MoveTo, LineTo, CurveTo, Close };

// One recorded element. CurveTo: points[0] end, points[1] and points[2] the control points;
// MoveTo/LineTo: points[0].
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

    void moveTo(Point p);
    // A line or curve with no current point starts a subpath at (0, 0) first.
    void lineTo(Point p);
    void curveTo(Point end, Point control1, Point control2);
    void close();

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
