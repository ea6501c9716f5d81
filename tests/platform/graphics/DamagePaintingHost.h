#pragma once

#include "platform/graphics/DamageTracker.h"
#include "platform/graphics/Layer.h"
#include "platform/graphics/Renderer.h"
#include "tests/support/PixelDifference.h"

#include <QImage>
#include <QPainter>
#include <cmath>

namespace velomi::test {

// A window's painting: one renderer and one damage tracker over a canvas that keeps its pixels
// between frames, repainting only the damage (widened to whole points, as a backing store clips).
class DamagePaintingHost {
public:
    DamagePaintingHost(Layer& root, Size size, double scale, QImage::Format format)
        : m_root(root)
        , m_size(size)
        , m_scale(scale)
        , m_tracker(m_renderer)
        , m_canvas(int(std::ceil(size.width * scale)), int(std::ceil(size.height * scale)), format)
    {
        m_canvas.setDevicePixelRatio(scale);
        m_canvas.fill(Qt::black);
    }

    // Paints the damage, then counts the canvas's pixels that differ from a full paint of the tree
    // by a renderer that never painted before.
    int paintDamageAndCompare()
    {
        paintDamage();
        return differingPixels(m_canvas, Renderer().renderToImage(m_root, m_size, m_scale));
    }

    void paintDamage()
    {
        const QRegion damage = m_tracker.collect(m_root, m_scale, m_canvas.rect());
        QRegion points;
        for (const QRect& rect : damage)
            points += QRectF(
                rect.x() / m_scale, rect.y() / m_scale, rect.width() / m_scale, rect.height() / m_scale)
                          .toAlignedRect();
        if (!points.isEmpty()) {
            QPainter painter(&m_canvas);
            painter.setClipRegion(points);
            m_renderer.render(m_root, painter,
                m_tracker.isCurrent(m_root) ? Renderer::Damage::Tracked : Renderer::Damage::Untracked);
        }
    }

    [[nodiscard]] const QImage& canvas() const { return m_canvas; }

private:
    Layer& m_root;
    Size m_size;
    double m_scale = 1;
    Renderer m_renderer;
    DamageTracker m_tracker;
    QImage m_canvas;
};

} // namespace velomi::test
