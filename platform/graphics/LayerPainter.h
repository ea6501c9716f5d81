#pragma once

#include "platform/graphics/Geometry.h"

#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QTransform>

class QImage;
class QPainter;

namespace velomi {

class Layer;
class ShadowCache;

namespace detail {

class BackdropCache;
class RasterCache;

// One painting pass over a layer tree (the renderer's working part). Culls whole subtrees in
// device pixels against a clip and composites groups through offscreen buffers. Transforms
// are tracked here rather than with the painter's save and restore, which cost more than the
// drawing of a culled subtree.
class LayerPainter {
public:
    // `backdrop` is the raster target, read back for backdrop blurs; null disables them.
    LayerPainter(ShadowCache& shadows, RasterCache& rasters, BackdropCache& blurs, double sigmaPerRadius,
        QImage* backdrop);

    // Paints `layer` with the painter's current world transform as its superlayer's space.
    // `clip` is in the painter's device pixels.
    void paint(const Layer& layer, QPainter& painter, const QRectF& clip);

private:
    // Where a layer is painted: its world transform, and the painter's map from world
    // coordinates to device pixels (the device's pixel ratio; identity in a group buffer).
    struct Placement {
        QTransform world;
        QTransform toDevice;
        [[nodiscard]] QTransform device() const { return world * toDevice; }
    };

    void paintLayer(const Layer& layer, QPainter& painter, const QTransform& superWorld,
        const QTransform& toDevice, const QRectF& clip);
    void paintContent(
        const Layer& layer, QPainter& painter, const Placement& placement, QRectF clip, bool clipToBounds);
    void paintGroup(
        const Layer& layer, QPainter& painter, const Placement& placement, const QRectF& clip, bool masked);
    void paintRasterized(
        const Layer& layer, QPainter& painter, const Placement& placement, const QRectF& clip, bool masked);
    // The subtree painted into a buffer covering `pixels` of the device.
    QImage renderBuffer(
        const Layer& layer, const QTransform& device, const QRect& pixels, const QRectF& clip, bool masked);
    // Draws a group's buffer with the layer's opacity and blend mode.
    static void composite(const Layer& layer, QPainter& painter, const Placement& placement,
        const QImage& buffer, QPoint topLeft);
    void paintShadow(const Layer& layer, QPainter& painter) const;
    void paintBackdrop(
        const Layer& layer, QPainter& painter, const QTransform& device, const QRectF& clip) const;
    // How far the subtree paints, in the layer's bounds coordinates (memoized per version).
    [[nodiscard]] Rect extent(const Layer& layer) const;

    ShadowCache& m_shadows;
    RasterCache& m_rasters;
    BackdropCache& m_blurs;
    double m_sigmaPerRadius = 0.5;
    QImage* m_backdrop = nullptr;
    // Where the current buffer's top left lies in the backdrop's pixels.
    QPoint m_bufferOrigin;
};

} // namespace detail
} // namespace velomi
