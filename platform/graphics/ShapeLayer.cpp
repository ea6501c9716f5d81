#include "platform/graphics/ShapeLayer.h"

#include "platform/graphics/PainterStateGuard.h"

#include <QPainter>

namespace velomi {

std::shared_ptr<ShapeLayer> ShapeLayer::create()
{
    return std::shared_ptr<ShapeLayer>(new ShapeLayer());
}

void ShapeLayer::setPath(const BezierPath& path)
{
    if (m_path == path)
        return;
    m_path = path;
    setNeedsDisplay();
}

void ShapeLayer::setFillColor(std::optional<Color> color)
{
    if (m_fillColor == color)
        return;
    m_fillColor = color;
    setNeedsDisplay();
}

void ShapeLayer::setStrokeColor(std::optional<Color> color)
{
    if (m_strokeColor == color)
        return;
    m_strokeColor = color;
    setNeedsDisplay();
}

void ShapeLayer::setLineWidth(double width)
{
    if (m_lineWidth == width)
        return;
    m_lineWidth = width;
    setNeedsDisplay();
}

void ShapeLayer::setLineCap(LineCap cap)
{
    if (m_lineCap == cap)
        return;
    m_lineCap = cap;
    setNeedsDisplay();
}

void ShapeLayer::setLineJoin(LineJoin join)
{
    if (m_lineJoin == join)
        return;
    m_lineJoin = join;
    setNeedsDisplay();
}

BezierPath ShapeLayer::shadowCasterPath() const
{
    return shadowPath() ? *shadowPath() : m_path;
}

bool ShapeLayer::hasOwnContent() const
{
    return !m_path.isEmpty() || Layer::hasOwnContent();
}

namespace {

// Miter joins may reach this many half line widths beyond the path (the join's miter limit).
constexpr double kMiterLimit = 10;

bool paints(const std::optional<Color>& color)
{
    return color && !color->isTransparent();
}

} // namespace

int ShapeLayer::ownPaintCount() const
{
    const bool stroke = paints(m_strokeColor) && m_lineWidth > 0;
    return (m_path.isEmpty() ? 0 : int(paints(m_fillColor)) + int(stroke)) + Layer::ownPaintCount();
}

Rect ShapeLayer::drawingBounds() const
{
    if (m_path.isEmpty())
        return bounds();
    double outset = 0;
    if (paints(m_strokeColor) && m_lineWidth > 0)
        outset = m_lineWidth / 2 * (m_lineJoin == LineJoin::Miter ? kMiterLimit : 1.5);
    return m_path.bounds().insetBy(-outset, -outset).united(bounds());
}

void ShapeLayer::drawInContext(QPainter& painter) const
{
    if (!m_path.isEmpty()) {
        const QPainterPath& path = m_path.toQPainterPath();
        if (paints(m_fillColor))
            painter.fillPath(path, m_fillColor->toQColor());
        if (paints(m_strokeColor) && m_lineWidth > 0) {
            static constexpr Qt::PenCapStyle kCaps[] = { Qt::FlatCap, Qt::RoundCap, Qt::SquareCap };
            static constexpr Qt::PenJoinStyle kJoins[] = { Qt::MiterJoin, Qt::RoundJoin, Qt::BevelJoin };
            QPen pen(m_strokeColor->toQColor(), m_lineWidth);
            pen.setCapStyle(kCaps[int(m_lineCap)]);
            pen.setJoinStyle(kJoins[int(m_lineJoin)]);
            pen.setMiterLimit(kMiterLimit);
            PainterStateGuard guard(painter);
            painter.strokePath(path, pen);
        }
    }
    Layer::drawInContext(painter);
}

} // namespace velomi
