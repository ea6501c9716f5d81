#pragma once

#include "platform/graphics/Layer.h"

#include <vector>

namespace velomi {

enum class GradientType {
    Axial, // colour changes along the line from start to end point
    Radial, // centred on the start point; the end point sets the two radii of an ellipse
};

// A layer filled with a gradient over its (rounded) bounds, above its background colour.
// Points are in unit coordinates of the bounds: (0, 0) top left, (1, 1) bottom right.
class GradientLayer : public Layer {
public:
    static std::shared_ptr<GradientLayer> create();

    [[nodiscard]] GradientType type() const { return m_type; }
    void setType(GradientType type) { changeContent(m_type, type); }
    [[nodiscard]] const std::vector<Color>& colors() const { return m_colors; }
    void setColors(std::vector<Color> colors) { changeContent(m_colors, std::move(colors)); }
    // Stop positions 0..1, one per colour; empty spreads the colours evenly. A list whose length
    // differs from the colours' is ignored in favour of even spacing.
    void setLocations(std::vector<double> locations) { changeContent(m_locations, std::move(locations)); }
    [[nodiscard]] Point startPoint() const { return m_startPoint; }
    void setStartPoint(Point point) { changeContent(m_startPoint, point); }
    [[nodiscard]] Point endPoint() const { return m_endPoint; }
    void setEndPoint(Point point) { changeContent(m_endPoint, point); }

    void drawBackground(QPainter& painter) const override;
    [[nodiscard]] int ownPaintCount() const override;
    [[nodiscard]] bool fillsShapeOpaquely() const override;

protected:
    GradientLayer() = default;

private:
    GradientType m_type = GradientType::Axial;
    std::vector<Color> m_colors;
    std::vector<double> m_locations;
    Point m_startPoint { 0.5, 0 };
    Point m_endPoint { 0.5, 1 };
};

} // namespace velomi
