/*
 * Builds a glyph view from SVG path data and keeps its shape layer in step with the tint and the
 * bounds. Colours are set at construction and again on each tint change. The path and stroke width
 * are recomputed on each layout from a fit of the viewBox square into the bounds. Stroke mode
 * clears the fill, and fill mode clears the stroke.
 */
#include "kit/VectorIconView.h"

#include "kit/GlyphFit.h"
#include "kit/SVGPath.h"
#include "platform/graphics/ShapeLayer.h"

namespace velomi {

std::shared_ptr<VectorIconView> VectorIconView::create(QStringView pathData, const Mode& mode, double viewBox)
{
    return std::shared_ptr<VectorIconView>(new VectorIconView(SVGPath::parse(pathData), mode, viewBox));
}

VectorIconView::VectorIconView(BezierPath glyph, const Mode& mode, double viewBox)
    : shapeLayer(ShapeLayer::create())
    , m_glyphPath(std::move(glyph))
    , m_viewBox(viewBox)
    , m_mode(mode)
{
    setUserInteractionEnabled(false);
    layer()->addSublayer(shapeLayer);
    // Colours do not depend on the bounds, so they are set now; the path waits for the first
    // layout.
    applyColors();
}

void VectorIconView::applyColors()
{
    const Color tint = tintColor();
    if (m_mode.isStroke()) {
        shapeLayer->setFillColor(std::nullopt);
        shapeLayer->setStrokeColor(tint);
        shapeLayer->setLineCap(LineCap::Round);
        shapeLayer->setLineJoin(LineJoin::Round);
    } else {
        shapeLayer->setFillColor(tint);
        shapeLayer->setStrokeColor(std::nullopt);
    }
}

void VectorIconView::tintColorDidChange()
{
    View::tintColorDidChange();
    applyColors();
}

void VectorIconView::layoutSubviews()
{
    View::layoutSubviews();
    const auto fit = GlyphFit::fitting(bounds().size, m_viewBox);
    if (!fit)
        return; // the last placement stays
    if (m_mode.isStroke())
        shapeLayer->setLineWidth(fit->lineWidth(m_mode));
    // The shape layer keeps a zero frame at the origin, so the path is in the view's coordinates.
    shapeLayer->setPath(m_glyphPath.transformed(fit->transform));
}

} // namespace velomi
