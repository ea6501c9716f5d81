#pragma once

#include "platform/graphics/BezierPath.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/LruCache.h"
#include "platform/graphics/RoundedRect.h"

#include <QByteArray>
#include <QImage>

class QPainter;

namespace velomi {

class PictureDiskCache;

// Paints soft shadows: the caster's shape as an alpha mask, blurred, in the shadow colour.
// Blurring is the costly part, so results are kept. A rounded rectangle (cards, tiles, buttons)
// is kept as a template whose middle pixel lines stretch, so one blur serves every length along
// each axis where the caster is long enough; other shapes are kept per shape and size.
class ShadowCache {
public:
    // Shadows rendered once are kept in `disk` too, for the next launch.
    ShadowCache(std::size_t capacity, PictureDiskCache& disk);

    // Paints the shadow of `caster` (in the painter's coordinates) moved by `offset` points and
    // blurred with a Gaussian of standard deviation `sigma` points, under the painter's current
    // transform, clip and opacity.
    // `opaqueCaster` says that the caster is painted right after, opaque, over its whole shape:
    // the shadow under it is then skipped.
    void drawShadow(QPainter& painter, const RoundedRect& caster, Size offset, double sigma,
        const Color& color, bool opaqueCaster);
    void drawShadow(
        QPainter& painter, const BezierPath& caster, Size offset, double sigma, const Color& color);

    [[nodiscard]] std::size_t size() const { return m_patches.size() + m_images.size(); }
    [[nodiscard]] std::size_t hits() const { return m_patches.hits() + m_images.hits(); }
    [[nodiscard]] std::size_t misses() const { return m_patches.misses() + m_images.misses(); }
    void clear();

private:
    // A blurred shape, with the offset of its top left from the shape's bounds in points.
    struct ShadowImage {
        QImage image;
        double padding = 0;
    };

    // Blurred rounded rectangles, cut and stretched along the axes where they are long enough.
    LruCache<QByteArray, QImage> m_patches;
    LruCache<QByteArray, ShadowImage> m_images;
    PictureDiskCache& m_disk;
};

} // namespace velomi
