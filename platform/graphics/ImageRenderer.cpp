/*
 * Builds a bitmap Image by running a caller's drawing callback, with antialiasing, on a
 * transparent premultiplied buffer. The buffer is the point size times the scale, rounded up; its
 * device pixel ratio lets the callback draw in points.
 */
#include "platform/graphics/ImageRenderer.h"

#include <QPainter>
#include <cmath>

namespace velomi {

ImageRenderer::ImageRenderer(Size size, double scale)
    : m_size(size)
    , m_scale(scale > 0 ? scale : 1)
{
}

Image ImageRenderer::image(const std::function<void(QPainter&)>& actions) const
{
    if (m_size.isEmpty())
        return {};
    QImage image(int(std::ceil(m_size.width * m_scale)), int(std::ceil(m_size.height * m_scale)),
        QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(m_scale); // the painter then works in points
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        if (actions)
            actions(painter);
    }
    return Image::fromQImage(image, m_scale);
}

} // namespace velomi
