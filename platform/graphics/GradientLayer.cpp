#include "platform/graphics/GradientLayer.h"

#include "platform/graphics/PainterStateGuard.h"
#include "platform/graphics/RoundedRectFill.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace velomi {

std::shared_ptr<GradientLayer> GradientLayer::create()
{
    return std::shared_ptr<GradientLayer>(new GradientLayer());
}

bool GradientLayer::fillsShapeOpaquely() const
{
    if (Layer::fillsShapeOpaquely())
        return true;
    // A radial gradient leaves the space around its ellipse to its last colour; an axial one
    // pads with its end colours. Either way every colour must be opaque.
    return !m_colors.empty()
        && std::all_of(m_colors.begin(), m_colors.end(), [](const Color& c) { return c.alpha() >= 1; });
}

int GradientLayer::ownPaintCount() const
{
    return int(!m_colors.empty()) + Layer::ownPaintCount();
}

void GradientLayer::drawBackground(QPainter& painter) const
{
    Layer::drawBackground(painter);
    const Rect& b = bounds();
    if (m_colors.empty() || b.isEmpty())
        return;
    QGradientStops stops;
    const bool useLocations = m_locations.size() == m_colors.size();
    const std::size_t n = m_colors.size();
    for (std::size_t i = 0; i < n; ++i) {
        const double at = useLocations ? m_locations[i] : (n == 1 ? 0.0 : double(i) / double(n - 1));
        stops.append({ std::clamp(at, 0.0, 1.0), m_colors[i].toQColor() });
    }
    auto toBounds
        = [&b](Point unit) { return QPointF(b.x() + unit.x * b.width(), b.y() + unit.y * b.height()); };

    QBrush brush;
    QRectF area = b.toQRectF();
    if (m_type == GradientType::Axial) {
        QLinearGradient gradient(toBounds(m_startPoint), toBounds(m_endPoint));
        gradient.setStops(stops);
        gradient.setSpread(QGradient::PadSpread);
        brush = QBrush(gradient);
    } else {
        // Qt's radial gradient is circular: draw a unit circle and stretch it into the ellipse
        // whose radii are the start-to-end distances along each axis.
        const double rx = std::abs(m_endPoint.x - m_startPoint.x) * b.width();
        const double ry = std::abs(m_endPoint.y - m_startPoint.y) * b.height();
        if (rx <= 0 || ry <= 0)
            return;
        QRadialGradient gradient(QPointF(0, 0), 1);
        gradient.setStops(stops);
        brush = QBrush(gradient);
        const QPointF center = toBounds(m_startPoint);
        brush.setTransform(QTransform(rx, 0, 0, ry, center.x(), center.y()));
        // Beyond the ellipse the last colour continues; when it is clear (a glow), only the
        // ellipse's box needs painting, which spares most of a full-screen fill.
        const auto last = std::max_element(stops.begin(), stops.end(),
            [](const QGradientStop& x, const QGradientStop& y) { return x.first < y.first; });
        if (last->second.alpha() == 0)
            area = area.intersected(QRectF(center.x() - rx, center.y() - ry, 2 * rx, 2 * ry));
    }
    if (area.isEmpty())
        return;
    const RoundedRect outline = shape();
    if (outline.isRectangular()) {
        painter.fillRect(area, brush);
    } else if (area == b.toQRectF()) {
        detail::fillRoundedRect(painter, outline, brush);
    } else {
        QPainterPath box;
        box.addRect(area);
        painter.fillPath(outline.path().toQPainterPath().intersected(box), brush);
    }
}

} // namespace velomi
