#include "platform/graphics/LayerPainter.h"

#include "platform/graphics/BackdropCache.h"
#include "platform/graphics/Blur.h"
#include "platform/graphics/Layer.h"
#include "platform/graphics/LayerExtent.h"
#include "platform/graphics/PainterStateGuard.h"
#include "platform/graphics/RasterCache.h"
#include "platform/graphics/ShadowCache.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

namespace velomi::detail {

namespace {

// Larger rasterized subtrees cost more to keep than to repaint.
constexpr qint64 kMaxRasterPixels = 4096 * 4096;

bool hasVisibleSublayers(const Layer& layer)
{
    const auto& sublayers = layer.sublayers();
    return std::any_of(sublayers.begin(), sublayers.end(), [](const auto& s) { return isVisible(*s); });
}

// Whether the layer's own drawing can leave its rounded shape (and so needs the mask).
bool drawsBeyondShape(const Layer& layer)
{
    return !layer.contents().isNull() || layer.hasCustomDrawing() || layer.drawingBounds() != layer.bounds();
}

QPainter::CompositionMode compositionFor(BlendMode mode)
{
    switch (mode) {
    case BlendMode::Normal:
        return QPainter::CompositionMode_SourceOver;
    case BlendMode::Multiply:
        return QPainter::CompositionMode_Multiply;
    }
    return QPainter::CompositionMode_SourceOver;
}

// Clears everything of `buffer` outside the layer's shape, with antialiased edges. `painter`
// paints on the buffer in the layer's bounds coordinates.
void clearOutsideShape(const Layer& layer, QPainter& painter, QSize buffer)
{
    const QRectF everything = painter.deviceTransform()
                                  .inverted()
                                  .mapRect(QRectF(QPointF(), QSizeF(buffer)))
                                  .united(layer.bounds().insetBy(-1, -1).toQRectF());
    QPainterPath outside;
    outside.addRect(everything.adjusted(-1, -1, 1, 1));
    outside.addPath(layer.shapePath().toQPainterPath());
    outside.setFillRule(Qt::OddEvenFill);
    PainterStateGuard guard(painter);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    painter.fillPath(outside, Qt::black);
}

bool isOpaque(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return false;
        }
    }
    return true;
}

// Restores the painter's opacity and composition mode, the only state a layer changes
// besides its transform (which the next layer sets anew).
class BlendGuard {
public:
    explicit BlendGuard(QPainter& painter)
        : m_painter(painter)
        , m_opacity(painter.opacity())
        , m_mode(painter.compositionMode())
    {
    }
    ~BlendGuard()
    {
        m_painter.setOpacity(m_opacity);
        m_painter.setCompositionMode(m_mode);
    }
    BlendGuard(const BlendGuard&) = delete;
    BlendGuard& operator=(const BlendGuard&) = delete;

private:
    QPainter& m_painter;
    double m_opacity = 1;
    QPainter::CompositionMode m_mode = QPainter::CompositionMode_SourceOver;
};

} // namespace

LayerPainter::LayerPainter(
    ShadowCache& shadows, RasterCache& rasters, BackdropCache& blurs, double sigmaPerRadius, QImage* backdrop)
    : m_shadows(shadows)
    , m_rasters(rasters)
    , m_blurs(blurs)
    , m_sigmaPerRadius(sigmaPerRadius)
    , m_backdrop(backdrop)
{
}

void LayerPainter::paint(const Layer& layer, QPainter& painter, const QRectF& clip)
{
    const QTransform world = painter.worldTransform();
    const QTransform toDevice = world.inverted() * painter.deviceTransform();
    paintLayer(layer, painter, world, toDevice, clip);
    painter.setWorldTransform(world);
}

Rect LayerPainter::extent(const Layer& layer) const
{
    return paintExtent(layer, m_sigmaPerRadius);
}

void LayerPainter::paintLayer(const Layer& layer, QPainter& painter, const QTransform& superWorld,
    const QTransform& toDevice, const QRectF& clip)
{
    if (!isVisible(layer) || clip.isEmpty())
        return;
    const Placement placement { layer.transformToSuperlayer().toQTransform() * superWorld, toDevice };
    const QTransform device = placement.device();
    if (!device.isInvertible())
        return; // scaled to nothing
    // Whole subtrees off screen (the cards of a long scrolled column) end here.
    if (!device.mapRect(extent(layer).toQRectF()).intersects(clip))
        return;

    const bool masks = layer.masksToBounds();
    const bool sublayers = hasVisibleSublayers(layer);
    const bool overlapping
        = sublayers || hasShadow(layer) || layer.backdropBlurRadius() > 0 || layer.ownPaintCount() > 1;
    const bool partial = layer.opacity() < 1;
    const bool blends = layer.blendMode() != BlendMode::Normal;
    // A square, axis-aligned mask is an exact clip rect; anything else needs an antialiased mask.
    const bool rectClip = masks && device.type() <= QTransform::TxScale && layer.shape().isRectangular();
    const bool masked = masks && !rectClip && (sublayers || drawsBeyondShape(layer));
    if (layer.shouldRasterize()) {
        paintRasterized(layer, painter, placement, clip, masked);
        return;
    }
    if (masked || (overlapping && (partial || blends))) {
        paintGroup(layer, painter, placement, clip, masked);
        return;
    }
    // One paint step (or none): opacity and blending apply to it directly.
    BlendGuard guard(painter);
    if (partial)
        painter.setOpacity(painter.opacity() * layer.opacity());
    if (blends)
        painter.setCompositionMode(compositionFor(layer.blendMode()));
    paintContent(layer, painter, placement, clip, rectClip);
}

void LayerPainter::paintContent(
    const Layer& layer, QPainter& painter, const Placement& placement, QRectF clip, bool clipToBounds)
{
    const QTransform device = placement.device();
    painter.setWorldTransform(placement.world);
    const bool ownVisible = device.mapRect(ownDrawingRect(layer).toQRectF()).intersects(clip);
    if (hasShadow(layer) && device.mapRect(shadowRect(layer, m_sigmaPerRadius).toQRectF()).intersects(clip))
        paintShadow(layer, painter);
    if (ownVisible) {
        if (layer.backdropBlurRadius() > 0)
            paintBackdrop(layer, painter, device, clip);
        layer.drawBackground(painter);
    }
    std::optional<PainterStateGuard> clipping;
    if (clipToBounds) {
        clipping.emplace(painter);
        painter.setClipRect(layer.bounds().toQRectF(), Qt::IntersectClip);
        clip = clip.intersected(device.mapRect(layer.bounds().toQRectF()));
    }
    if (ownVisible) {
        layer.drawContents(painter);
        layer.drawInContext(painter);
    }
    for (const auto& sublayer : layer.sublayers())
        paintLayer(*sublayer, painter, placement.world, placement.toDevice, clip);
    if (ownVisible && layer.borderWidth() > 0) {
        painter.setWorldTransform(placement.world);
        layer.drawBorder(painter);
    }
}

void LayerPainter::paintGroup(
    const Layer& layer, QPainter& painter, const Placement& placement, const QRectF& clip, bool masked)
{
    const QTransform device = placement.device();
    const QRect pixels = device.mapRect(extent(layer).toQRectF()).intersected(clip).toAlignedRect();
    if (pixels.isEmpty())
        return;
    composite(layer, painter, placement, renderBuffer(layer, device, pixels, clip, masked), pixels.topLeft());
}

void LayerPainter::paintRasterized(
    const Layer& layer, QPainter& painter, const Placement& placement, const QRectF& clip, bool masked)
{
    const QTransform device = placement.device();
    const QPoint whole(int(std::floor(device.dx())), int(std::floor(device.dy())));
    const QTransform phase = device * QTransform::fromTranslate(-whole.x(), -whole.y());
    if (const auto* entry = m_rasters.find(layer, layer.contentVersion(), phase)) {
        const QRect placed = entry->image.rect().translated(entry->offset + whole);
        if (QRectF(placed).intersects(clip))
            composite(layer, painter, placement, entry->image, placed.topLeft());
        return;
    }
    const QRect pixels = device.mapRect(extent(layer).toQRectF()).toAlignedRect();
    if (pixels.isEmpty())
        return;
    if (qint64(pixels.width()) * pixels.height() > kMaxRasterPixels) {
        paintGroup(layer, painter, placement, clip, masked);
        return;
    }
    // The whole subtree, not only the part inside the clip, so that scrolling reuses it.
    RasterCache::Entry entry;
    entry.version = layer.contentVersion();
    entry.placement = phase;
    entry.image = renderBuffer(layer, device, pixels, QRectF(pixels), masked);
    // An opaque picture (a full backdrop) is copied instead of blended on every frame.
    if (isOpaque(entry.image))
        entry.image.reinterpretAsFormat(QImage::Format_RGB32);
    entry.offset = pixels.topLeft() - whole;
    composite(layer, painter, placement, entry.image, pixels.topLeft());
    m_rasters.store(layer, std::move(entry));
}

QImage LayerPainter::renderBuffer(
    const Layer& layer, const QTransform& device, const QRect& pixels, const QRectF& clip, bool masked)
{
    QImage buffer(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    buffer.fill(Qt::transparent);
    QPainter group(&buffer);
    group.setRenderHint(QPainter::Antialiasing);
    group.setRenderHint(QPainter::SmoothPixmapTransform);
    const Placement inBuffer { device * QTransform::fromTranslate(-pixels.x(), -pixels.y()), QTransform() };
    const QPoint outerOrigin = m_bufferOrigin;
    m_bufferOrigin += pixels.topLeft();
    const QRectF bufferClip
        = clip.translated(-pixels.topLeft()).intersected(QRectF(QPointF(), QSizeF(pixels.size())));
    paintContent(layer, group, inBuffer, bufferClip, layer.masksToBounds() && !masked);
    m_bufferOrigin = outerOrigin;
    if (masked) {
        group.setWorldTransform(inBuffer.world);
        clearOutsideShape(layer, group, buffer.size());
    }
    group.end();
    return buffer;
}

void LayerPainter::composite(
    const Layer& layer, QPainter& painter, const Placement& placement, const QImage& buffer, QPoint topLeft)
{
    BlendGuard guard(painter);
    // Device pixels: a world transform that undoes the painter's own pixel ratio.
    painter.setWorldTransform(placement.toDevice.inverted());
    painter.setOpacity(painter.opacity() * layer.opacity());
    painter.setCompositionMode(compositionFor(layer.blendMode()));
    painter.drawImage(topLeft, buffer);
}

void LayerPainter::paintShadow(const Layer& layer, QPainter& painter) const
{
    const double sigma = layer.shadowRadius() * m_sigmaPerRadius;
    const Color color = layer.shadowColor().withAlphaMultiplied(layer.shadowOpacity());
    if (const auto shape = layer.shadowCasterShape()) {
        // An opaque background painted at full strength hides the shadow beneath it.
        const bool opaque = layer.fillsShapeOpaquely() && painter.opacity() >= 1
            && painter.compositionMode() == QPainter::CompositionMode_SourceOver;
        m_shadows.drawShadow(painter, *shape, layer.shadowOffset(), sigma, color, opaque);
    } else {
        m_shadows.drawShadow(painter, layer.shadowCasterPath(), layer.shadowOffset(), sigma, color);
    }
}

namespace {

// A wide blur loses nothing when it runs on a smaller copy, and the tab bar's material is redrawn
// every frame: blur at up to a quarter of the resolution, then scale back smoothly.
void blurBackdropPatch(QImage& patch, double sigma)
{
    const int factor = std::clamp(int(sigma / 3.0), 1, 4);
    if (factor == 1) {
        gaussianBlur(patch, sigma, BlurEdges::Extend);
        return;
    }
    const QSize full = patch.size();
    const QSize reduced((full.width() + factor - 1) / factor, (full.height() + factor - 1) / factor);
    QImage small = patch.scaled(reduced, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    gaussianBlur(small, sigma / factor, BlurEdges::Extend);
    patch = small.scaled(full, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    patch.setDevicePixelRatio(1);
}

} // namespace

void LayerPainter::paintBackdrop(
    const Layer& layer, QPainter& painter, const QTransform& device, const QRectF& clip) const
{
    if (!m_backdrop || layer.bounds().isEmpty())
        return;
    const QRect region = device.mapRect(layer.bounds().toQRectF()).intersected(clip).toAlignedRect();
    if (region.isEmpty())
        return;
    const double sigma = layer.backdropBlurRadius() * std::sqrt(std::abs(device.determinant()));
    const int reach = backdropReach(sigma);
    // Read a margin around the region too, so its edges blur with what lies beyond them.
    const QRect source = region.adjusted(-reach, -reach, reach, reach)
                             .translated(m_bufferOrigin)
                             .intersected(m_backdrop->rect());
    if (source.isEmpty())
        return;
    const QPoint topLeft = source.topLeft() - m_bufferOrigin;
    const BackdropCache::Placement placement { source, topLeft, device, sigma };
    QImage patch;
    if (const QImage* blurred = m_blurs.find(layer, placement, *m_backdrop)) {
        patch = *blurred;
    } else {
        patch = std::as_const(*m_backdrop).copy(source).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        patch.setDevicePixelRatio(1);
        blurBackdropPatch(patch, sigma);
        QPainter cut(&patch);
        cut.setRenderHint(QPainter::Antialiasing);
        cut.setWorldTransform(device * QTransform::fromTranslate(-topLeft.x(), -topLeft.y()));
        clearOutsideShape(layer, cut, patch.size());
        cut.end();
        m_blurs.store(layer, placement, *m_backdrop, patch);
    }
    PainterStateGuard guard(painter);
    painter.setWorldTransform(painter.deviceTransform().inverted() * painter.worldTransform());
    painter.drawImage(topLeft, patch);
}

} // namespace velomi::detail
