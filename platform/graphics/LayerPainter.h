#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/graphics/LayerExtent.h"

#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QRegion>
#include <QRgb>
#include <QTransform>
#include <utility>
#include <vector>

class QImage;
class QPainter;

namespace velomi {

class Layer;
class PictureDiskCache;
class ShadowCache;

namespace detail {

class BackdropCache;
class FramePlan;
class RasterCache;

// The renderer's caches one painting pass reads and fills.
struct PainterCaches {
    ShadowCache& shadows;
    RasterCache& rasters;
    BackdropCache& blurs;
    PictureDiskCache& disk;
    FramePlan& plan;
};

// One painting pass over a layer tree (the renderer's working part). Culls whole subtrees in
// device pixels against a clip and composites groups through offscreen buffers. Transforms
// are tracked here rather than with the painter's save and restore, which cost more than the
// drawing of a culled subtree.
class LayerPainter {
public:
    // `backdrop` is the raster target, read back for backdrop blurs and kept pictures; null
    // disables them. `targetClip` is the part of it this pass paints, in its device pixels.
    // `trustRetained`: the damage tracker has seen the tree as it is, so what the plan retains
    // beneath layers is what lies there.
    LayerPainter(const PainterCaches& caches, QImage* backdrop, QRegion targetClip, bool trustRetained);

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
    void paintGroup(const Layer& layer, QPainter& painter, const Placement& placement, const QRectF& clip,
        const PaintMode& mode);
    void paintRasterized(
        const Layer& layer, QPainter& painter, const Placement& placement, const QRectF& clip, bool masked);
    // Draws the picture kept for the subtree at this sub-pixel phase; false when there is none.
    bool compositeKept(const Layer& layer, QPainter& painter, const Placement& placement, const QRectF& clip,
        const QTransform& phase, QPoint wholePixels);
    // Before the layer a kept picture stands in for: only the way down to it is walked.
    void paintTowardsKeptPicture(
        const Layer& layer, QPainter& painter, const Placement& placement, const QRectF& clip, bool rectClip);
    void restoreKeptPicture(QPainter& painter, const Placement& placement);
    // Restores the kept picture and paints the layer it was kept for in the same pass, when that
    // layer is one flat fill over exactly the picture's pixels (a dimming layer); false otherwise.
    bool restoreKeptPictureUnderFill(const QPainter& painter);
    // Device pixels that opaque layers painted after `layer` cover wholly (the sheet over its
    // dimming): what lies beneath them there need not be painted.
    [[nodiscard]] QRegion coveredAbove(const Layer& layer);
    void offerPictureBelow(const Layer& layer, const QTransform& device);
    // The subtree painted into a buffer covering `pixels` of the device.
    QImage renderBuffer(
        const Layer& layer, const QTransform& device, const QRect& pixels, const QRectF& clip, bool masked);
    // Draws a group's buffer with the layer's opacity and blend mode.
    static void composite(const Layer& layer, QPainter& painter, const Placement& placement,
        const QImage& buffer, QPoint topLeft);
    void paintShadow(const Layer& layer, QPainter& painter) const;
    void paintBackdrop(
        const Layer& layer, QPainter& painter, const QTransform& device, const QRectF& clip) const;
    // Qt clips antialiased fills to the bounding rect of the clip a shade short of full cover at
    // its edges (a seam where a repaint meets what it left), where a full paint clips to the
    // target's own edges. The target's corner pixels widen the clip to them, and the region then
    // clips exactly; painted only in part, they get their old colours back before anything reads
    // the target and at the end.
    void borrowCorners(QPainter& painter);
    void returnCorners() const;
    // The device pixels of a buffer that holds the whole subtree.
    [[nodiscard]] QRect bufferPixels(const Layer& layer, const QTransform& device) const;

    ShadowCache& m_shadows;
    RasterCache& m_rasters;
    BackdropCache& m_blurs;
    PictureDiskCache& m_disk;
    FramePlan& m_plan;
    double m_sigmaPerRadius = 0.5;
    QImage* m_backdrop = nullptr;
    QRegion m_targetClip;
    bool m_trustRetained = false;
    // Where the current buffer's top left lies in the backdrop's pixels, and how many group
    // buffers deep the pass is (0: straight on the target).
    QPoint m_bufferOrigin;
    int m_bufferDepth = 0;
    // The layer whose kept picture replaces everything painted before it in this pass, and the
    // part of the pass's clip not covered by opaque layers above it.
    const Layer* m_skipUntil = nullptr;
    QRegion m_uncovered;
    bool m_keptLayerPainted = false;
    std::vector<std::pair<QPoint, QRgb>> m_borrowed;
};

} // namespace detail
} // namespace velomi
