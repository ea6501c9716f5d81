#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

#include <functional>

class QPainter;

namespace velomi {

// Draws a picture once into a bitmap image. The painter works in points (its transform maps them
// to pixels at the renderer's scale) on a transparent background.
class ImageRenderer {
public:
    // A scale of 0 or less draws at 1 pixel per point.
    explicit ImageRenderer(Size size, double scale = 0);

    [[nodiscard]] double scale() const { return m_scale; }
    // A null image when the size is empty.
    [[nodiscard]] Image image(const std::function<void(QPainter&)>& actions) const;

private:
    Size m_size;
    double m_scale = 1;
};

} // namespace velomi
