#include "platform/graphics/BezierPath.h"

#include "platform/graphics/RoundedRect.h"

#include <algorithm>

namespace velomi {

namespace {

// Control-point distance, as a fraction of the radius, for a cubic quarter circle.
constexpr double kCircleKappa = 0.5522847498;

} // namespace

BezierPath::BezierPath()
{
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

BezierPath BezierPath::roundedRect(const Rect& r, double cornerRadius)
{
    if (cornerRadius <= 0)
        return rect(r);
    return RoundedRect { r, cornerRadius, CornerCurve::Circular, RectCorners::all() }.path();
}

BezierPath BezierPath::continuousRoundedRect(const Rect& r, double cornerRadius)
{
    if (cornerRadius <= 0)
        return rect(r);
    return RoundedRect { r, cornerRadius, CornerCurve::Continuous, RectCorners::all() }.path();
}

BezierPath BezierPath::oval(const Rect& r)
{
    const double kx = r.width() / 2 * kCircleKappa;
    const double ky = r.height() / 2 * kCircleKappa;
    const double cx = r.midX();
    const double cy = r.midY();
    BezierPath path;
    path.moveTo({ r.maxX(), cy });
    path.curveTo({ cx, r.maxY() }, { r.maxX(), cy + ky }, { cx + kx, r.maxY() });
    path.curveTo({ r.minX(), cy }, { cx - kx, r.maxY() }, { r.minX(), cy + ky });
    path.curveTo({ cx, r.minY() }, { r.minX(), cy - ky }, { cx - kx, r.minY() });
    path.curveTo({ r.maxX(), cy }, { cx + kx, r.minY() }, { r.maxX(), cy - ky });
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

void BezierPath::quadTo(Point end, Point control)
{
    ensureSubpath();
    m_elements.push_back({ PathElementType::QuadTo, { end, control } });
    m_path.quadTo(control.toQPointF(), end.toQPointF());
}

void BezierPath::close()
{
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
    case PathElementType::QuadTo:
        quadTo(e.points[0], e.points[1]);
        break;
    case PathElementType::Close:
        close();
        break;
    }
}

void BezierPath::append(const BezierPath& other)
{
    for (const PathElement& e : other.m_elements)
        appendElement(e);
}

BezierPath BezierPath::transformed(const AffineTransform& t) const
{
    BezierPath mapped;
    mapped.m_elements.reserve(m_elements.size());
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
