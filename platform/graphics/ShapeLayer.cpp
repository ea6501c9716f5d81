/*
 * Builds and paints a shape layer: the path is filled, then stroked with a pen taken from the cap
 * and join settings, and then the base layer draws. It also counts the layer's own paints and
 * works out how far its strokes can reach.
 */
#include "platform/graphics/ShapeLayer.h"

#include "platform/graphics/PainterStateGuard.h"

#include <QPainter>

namespace velomi {

std::shared_ptr<ShapeLayer> ShapeLayer::create()
{
    // Plain new is used here because std::make_shared cannot call the protected constructor.
    return std::shared_ptr<ShapeLayer>(new ShapeLayer());
}

namespace {

// Miter joins may reach this many half line widths beyond the path (the join's miter limit).
constexpr double kMiterLimit = 10;

} // namespace

int ShapeLayer::ownPaintCount() const
{
    // The fill and the stroke count for one paint each, and both count only when there is a path.
    return (m_path.isEmpty() ? 0 : int(paints(m_fillColor)) + int(strokes())) + Layer::ownPaintCount();
}

Rect ShapeLayer::drawingBounds() const
{
    if (m_path.isEmpty())
        return bounds();
    double outset = 0;
    // Example: a width of 4 gives an outset of 20 with miter joins (the miter limit) and 3
    // otherwise, which covers square caps reaching about 1.41 half-widths.
    if (strokes())
        outset = m_lineWidth / 2 * (m_lineJoin == LineJoin::Miter ? kMiterLimit : 1.5);
    // The result is united with bounds(), so it never shrinks below the layer's own bounds.
    return m_path.bounds().insetBy(-outset, -outset).united(bounds());
}

void ShapeLayer::drawInContext(QPainter& painter) const
{
    if (!m_path.isEmpty()) {
        const QPainterPath& path = m_path.toQPainterPath();
        if (paints(m_fillColor))
            painter.fillPath(path, m_fillColor->toQColor());
        if (strokes()) {
            // These tables are indexed by the enum's value, so their order must match LineCap and
            // LineJoin.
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
