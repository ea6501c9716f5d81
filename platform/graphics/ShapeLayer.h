/*
 * Declares a layer holding a Bezier path, an optional fill and stroke colour, a line width, a cap
 * and a join. Each setter passes the member and the new value to changeContent. The path also
 * serves as the shadow caster, while no rounded-rectangle caster shape is reported.
 */
#pragma once

#include "platform/graphics/Layer.h"

namespace velomi {

// The enumerator order indexes the pen tables in ShapeLayer.cpp, where Butt becomes Qt::FlatCap.
enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };

// A layer that fills and strokes a path given in its bounds coordinates. The path also casts the
// layer's shadow.
class ShapeLayer : public Layer {
public:
    static std::shared_ptr<ShapeLayer> create();

    [[nodiscard]] const BezierPath& path() const { return m_path; }
    void setPath(BezierPath path) { changeContent(m_path, std::move(path)); }
    // Nothing means no fill. Opaque black by default.
    [[nodiscard]] std::optional<Color> fillColor() const { return m_fillColor; }
    void setFillColor(std::optional<Color> color) { changeContent(m_fillColor, color); }
    // Nothing (the default) means no stroke.
    [[nodiscard]] std::optional<Color> strokeColor() const { return m_strokeColor; }
    void setStrokeColor(std::optional<Color> color) { changeContent(m_strokeColor, color); }
    [[nodiscard]] double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double width) { changeContent(m_lineWidth, width); }
    [[nodiscard]] LineCap lineCap() const { return m_lineCap; }
    void setLineCap(LineCap cap) { changeContent(m_lineCap, cap); }
    [[nodiscard]] LineJoin lineJoin() const { return m_lineJoin; }
    void setLineJoin(LineJoin join) { changeContent(m_lineJoin, join); }

    void drawInContext(QPainter& painter) const override;
    [[nodiscard]] int ownPaintCount() const override;
    [[nodiscard]] Rect drawingBounds() const override;
    [[nodiscard]] BezierPath shadowCasterPath() const override { return m_path; }
    [[nodiscard]] std::optional<RoundedRect> shadowCasterShape() const override { return std::nullopt; }

protected:
    // Protected, so outside code makes layers only through create().
    ShapeLayer() = default;

private:
    // Stroking needs a colour that paints and a positive width; a width of zero draws no stroke.
    [[nodiscard]] bool strokes() const { return paints(m_strokeColor) && m_lineWidth > 0; }

    BezierPath m_path;
    std::optional<Color> m_fillColor = Color::black();
    std::optional<Color> m_strokeColor;
    // The width defaults to 1, but there is no stroke until a stroke colour is set.
    double m_lineWidth = 1;
    LineCap m_lineCap = LineCap::Butt;
    LineJoin m_lineJoin = LineJoin::Miter;
};

} // namespace velomi
