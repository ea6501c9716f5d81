/*
 * Records every element in a vector and mirrors it into a QPainterPath. The vector serves
 * equality, transformation and the current point, while the QPainterPath serves bounds and hit
 * tests. Each addition passes through moveTo, lineTo, curveTo or close, so the two stay in step.
 */
#include "platform/graphics/BezierPath.h"

namespace velomi {

BezierPath::BezierPath()
{
    // With winding fill, overlapping subpaths stay filled instead of cancelling out as they do
    // under Qt's default odd-even rule.
    m_path.setFillRule(Qt::WindingFill);
}

BezierPath BezierPath::rect(const Rect& r)
{
    BezierPath path;
    path.moveTo(r.origin);
    path.lineTo({ r.maxX(), r.minY() });
    path.lineTo({ r.maxX(), r.maxY() });
    path.lineTo({ r.minX(), r.maxY() });
    path.close();
    return path;
}

void BezierPath::moveTo(Point p)
{
    m_elements.push_back({ PathElementType::MoveTo, { p } });
    m_path.moveTo(p.toQPointF());
    m_subpathStart = p;
    m_hasCurrentPoint = true;
}

void BezierPath::ensureSubpath()
{
    // Going through moveTo also records the implied MoveTo, so elements() shows the start at (0,
    // 0).
    if (!m_hasCurrentPoint)
        moveTo({});
}

void BezierPath::lineTo(Point p)
{
    ensureSubpath();
    m_elements.push_back({ PathElementType::LineTo, { p } });
    m_path.lineTo(p.toQPointF());
}

void BezierPath::curveTo(Point end, Point control1, Point control2)
{
    ensureSubpath();
    m_elements.push_back({ PathElementType::CurveTo, { end, control1, control2 } });
    m_path.cubicTo(control1.toQPointF(), control2.toQPointF(), end.toQPointF());
}

void BezierPath::close()
{
    // A close with no subpath is dropped and records nothing.
    if (!m_hasCurrentPoint)
        return;
    m_elements.push_back({ PathElementType::Close, {} });
    m_path.closeSubpath();
}

void BezierPath::appendElement(const PathElement& e)
{
    switch (e.type) {
    case PathElementType::MoveTo:
        moveTo(e.points[0]);
        break;
    case PathElementType::LineTo:
        lineTo(e.points[0]);
        break;
    case PathElementType::CurveTo:
        curveTo(e.points[0], e.points[1], e.points[2]);
        break;
    case PathElementType::Close:
        close();
        break;
    }
}

BezierPath BezierPath::transformed(const AffineTransform& t) const
{
    BezierPath mapped;
    mapped.m_elements.reserve(m_elements.size());
    // Each element is copied, mapped and replayed through the builders, so the new QPainterPath
    // and subpath start come from the mapped points; a Close's unused points are mapped too,
    // harmlessly.
    for (PathElement e : m_elements) {
        for (Point& p : e.points)
            p = t.map(p);
        mapped.appendElement(e);
    }
    return mapped;
}

Point BezierPath::currentPoint() const
{
    if (m_elements.empty())
        return {};
    const PathElement& last = m_elements.back();
    // A Close holds no point, so the start of its subpath is the current point.
    return last.type == PathElementType::Close ? m_subpathStart : last.points[0];
}

Rect BezierPath::bounds() const
{
    return Rect::fromQRectF(m_path.boundingRect());
}

bool BezierPath::contains(Point p) const
{
    return m_path.contains(p.toQPointF());
}

} // namespace velomi
