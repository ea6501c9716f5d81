#include "platform/graphics/LayerPainter.h"

#include "platform/graphics/BackdropCache.h"
#include "platform/graphics/Blur.h"
#include "platform/graphics/FramePlan.h"
#include "platform/graphics/Layer.h"
#include "platform/graphics/LayerExtent.h"
#include "platform/graphics/OverlaidCopy.h"
#include "platform/graphics/PainterStateGuard.h"
#include "platform/graphics/PictureDiskCache.h"
#include "platform/graphics/RasterCache.h"
#include "platform/graphics/ShadowCache.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace velomi::detail {

namespace {

QPainter::CompositionMode compositionFor(BlendMode mode)
{
    return mode == BlendMode::Multiply ? QPainter::CompositionMode_Multiply
                                       : QPainter::CompositionMode_SourceOver;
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

// What a rasterized layer's picture is kept on disk under: its own key, where its pixels lie
// relative to the whole-pixel origin and the rest of the device transform. Empty when the layer
// keeps its picture in memory only.
QByteArray keptRasterKey(const Layer& layer, const QTransform& phase, const QRect& pixels, bool masked)
{
    if (layer.rasterizationKey().isEmpty())
        return {};
    QByteArray key = "raster" + layer.rasterizationKey();
    const double numbers[]
        = { phase.m11(), phase.m12(), phase.m21(), phase.m22(), phase.dx(), phase.dy(), double(pixels.x()),
              double(pixels.y()), double(pixels.width()), double(pixels.height()), masked ? 1.0 : 0.0 };
    key.append(reinterpret_cast<const char*>(numbers), sizeof numbers);
    return key;
}

// What a frosted layer's blurred backdrop is kept on disk under: everything the blur and the cut
// along the layer's shape depend on but the pixels read, which are kept beside the blur (one
// file per layer and place, written over when the scene beneath changes).
QByteArray keptBackdropKey(const Layer& layer, const QTransform& onPatch, double sigma, const QImage& read)
{
    std::vector<double> numbers { sigma, onPatch.m11(), onPatch.m12(), onPatch.m21(), onPatch.m22(),
        onPatch.dx(), onPatch.dy(), double(read.width()), double(read.height()), double(read.format()) };
    const Rect bounds = layer.bounds();
    numbers.insert(numbers.end(), { bounds.x(), bounds.y(), bounds.width(), bounds.height() });
    const BezierPath shape = layer.shapePath();
    for (const PathElement& element : shape.elements()) {
        numbers.push_back(double(element.type));
        for (const Point& point : element.points)
            numbers.insert(numbers.end(), { point.x, point.y });
    }
    return "backdrop"
        + QByteArray(
            reinterpret_cast<const char*>(numbers.data()), qsizetype(numbers.size() * sizeof(double)));
}

// The kept blur of the very pixels `read` holds: the file's picture is those pixels with the blur
// below them.
std::optional<QImage> keptBackdrop(const PictureDiskCache& disk, const QByteArray& key, const QImage& read)
{
    const auto kept = disk.find(key);
    if (!kept || kept->format() != read.format() || kept->size() != QSize(read.width(), 2 * read.height())
        || std::memcmp(kept->constBits(), read.constBits(), read.sizeInBytes()) != 0)
        return std::nullopt;
    QImage blurred = kept->copy(0, read.height(), read.width(), read.height());
    blurred.setDevicePixelRatio(1);
    return blurred;
}

void keepBackdrop(PictureDiskCache& disk, const QByteArray& key, const QImage& read, const QImage& blurred)
{
    QImage both(read.width(), 2 * read.height(), read.format());
    std::memcpy(both.bits(), read.constBits(), read.sizeInBytes());
    std::memcpy(both.bits() + read.sizeInBytes(), blurred.constBits(), blurred.sizeInBytes());
    disk.store(key, both);
}

bool isOpaque(const QImage& image, const QRect& rect)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = rect.left(); x <= rect.right(); ++x) {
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
    const PainterCaches& caches, QImage* backdrop, QRegion targetClip, bool trustRetained)
    : m_shadows(caches.shadows)
    , m_rasters(caches.rasters)
    , m_blurs(caches.blurs)
    , m_disk(caches.disk)
    , m_plan(caches.plan)
    , m_sigmaPerRadius(caches.plan.sigmaPerRadius())
    , m_backdrop(backdrop)
    , m_targetClip(std::move(targetClip))
    , m_trustRetained(trustRetained)
{
}

void LayerPainter::paint(const Layer& layer, QPainter& painter, const QRectF& clip)
{
    const QTransform world = painter.worldTransform();
    const QTransform toDevice = world.inverted() * painter.deviceTransform();
    borrowCorners(painter);
    // The plan describes the target the damage tracker saw; a painter placed otherwise paints all.
    if (m_backdrop && m_trustRetained && world * toDevice == m_plan.rootDevice()) {
        m_skipUntil
            = m_plan.pictureBelowFor(layer, m_targetClip.boundingRect().intersected(m_backdrop->rect()));
        if (m_skipUntil) {
            m_uncovered = m_targetClip.subtracted(coveredAbove(*m_skipUntil));
            m_keptLayerPainted = restoreKeptPictureUnderFill(painter);
            if (!m_keptLayerPainted)
                restoreKeptPicture(painter, { world, toDevice });
        }
    }
    paintLayer(layer, painter, world, toDevice, clip);
    m_skipUntil = nullptr;
    painter.setWorldTransform(world);
    returnCorners();
}

void LayerPainter::borrowCorners(QPainter& painter)
{
    if (!m_backdrop || !m_backdrop->isDetached() || m_backdrop->depth() != 32 || m_targetClip.isEmpty())
        return;
    QRegion widened = m_targetClip;
    for (const QPoint corner : { m_backdrop->rect().topLeft(), m_backdrop->rect().bottomRight() }) {
        if (m_targetClip.contains(corner))
            continue;
        m_borrowed.emplace_back(
            corner, reinterpret_cast<const QRgb*>(m_backdrop->constScanLine(corner.y()))[corner.x()]);
        widened += QRect(corner, QSize(1, 1));
    }
    const QTransform world = painter.worldTransform();
    painter.setWorldTransform(painter.deviceTransform().inverted() * world);
    painter.setClipRegion(widened);
    painter.setWorldTransform(world);
}

void LayerPainter::returnCorners() const
{
    for (const auto& [corner, color] : m_borrowed)
        reinterpret_cast<QRgb*>(m_backdrop->scanLine(corner.y()))[corner.x()] = color;
}

void LayerPainter::restoreKeptPicture(QPainter& painter, const Placement& placement)
{
    PainterStateGuard guard(painter);
    painter.setWorldTransform(placement.toDevice.inverted());
    painter.setClipRegion(m_uncovered, Qt::IntersectClip);
    painter.setOpacity(1);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const FramePlan::Retained& kept = *m_plan.retained(*m_skipUntil);
    painter.drawImage(kept.pixels.topLeft(), kept.picture);
}

namespace {

bool isWholePixels(const QRectF& rect)
{
    return rect == QRectF(rect.toAlignedRect());
}

// Whether all the layer paints is its background colour over its rectangular bounds.
bool paintsOneFlatFill(const Layer& layer)
{
    return layer.sublayers().empty() && layer.backgroundColor() && !layer.hasCustomDrawing()
        && layer.contents().isNull() && layer.backgroundPattern().isNull() && layer.borderWidth() <= 0
        && !hasShadow(layer) && layer.backdropBlurRadius() <= 0 && layer.blendMode() == BlendMode::Normal
        && layer.shape().isRectangular();
}

} // namespace

bool LayerPainter::restoreKeptPictureUnderFill(const QPainter& painter)
{
    const Layer& layer = *m_skipUntil;
    if (!paintsOneFlatFill(layer) || !m_backdrop->isDetached())
        return false;
    const QTransform& device = m_plan.placed(layer)->device;
    const QRectF bounds = device.mapRect(layer.bounds().toQRectF());
    const QImage& picture = m_plan.retained(layer)->picture;
    const QRect pictureRect(m_plan.retained(layer)->pixels.topLeft(), picture.size());
    if (device.type() > QTransform::TxScale || !isWholePixels(bounds)
        || bounds.toAlignedRect().intersected(m_backdrop->rect()) != pictureRect)
        return false;
    return copyWithOverlay(*m_backdrop, pictureRect.topLeft(), picture, m_uncovered,
        layer.backgroundColor()->toQColor(), painter.opacity() * layer.opacity());
}

namespace {

// Where the layer paints opaque pixels for sure: an opaque background colour, drawn straight at
// full strength, less the rows its rounded corners may cut (a continuous curve reaches further).
QRect opaqueDevicePixels(const Layer& layer, const QTransform& device)
{
    const auto color = layer.backgroundColor();
    if (!isVisible(layer) || layer.opacity() < 1 || layer.blendMode() != BlendMode::Normal || !color
        || color->alpha() < 1 || device.type() > QTransform::TxScale)
        return {};
    // Between the rows where the corner curves end, the shape spans the bounds' full width.
    const RoundedRect shape = layer.shape();
    const double corner = shape.isRectangular() ? 0 : shape.cornerReach();
    if (2 * corner >= layer.bounds().height())
        return {};
    const QRectF rect = device.mapRect(layer.bounds().insetBy(0, corner).toQRectF());
    // Only pixels wholly inside (antialiased edges blend with what lies beneath), less the slack;
    // a layer thinner than that covers nothing (a rect turned inside out would count).
    constexpr int slack = kPlacementSlack;
    const QRect inside = QRect(QPoint(int(std::ceil(rect.left())), int(std::ceil(rect.top()))),
        QPoint(int(std::floor(rect.right())) - 1, int(std::floor(rect.bottom())) - 1))
                             .adjusted(slack, slack, -slack, -slack);
    return inside.isValid() ? inside : QRect();
}

} // namespace

QRegion LayerPainter::coveredAbove(const Layer& layer)
{
    // A backdrop blur reads what lies beneath an opaque layer painted after it, and shows it at
    // that layer's antialiased edges: only layers painted before the first blur count.
    if (m_plan.readsBackdrop(layer))
        return {};
    // Up from the layer, the later siblings of each level, which are painted after it.
    QRegion covered;
    const auto& frame = m_plan.frame();
    for (const FramePlan::Placed* at = m_plan.placed(layer); at->superlayer != FramePlan::Placed::kNone;
         at = &frame[at->superlayer]) {
        const FramePlan::Placed& parent = frame[at->superlayer];
        const QRect clipped = m_plan.clipAbove(*at);
        const auto& siblings = parent.layer->sublayers();
        auto it = std::find_if(
            siblings.begin(), siblings.end(), [&](const auto& s) { return s.get() == at->layer; });
        for (++it; it < siblings.end(); ++it) {
            const FramePlan::Placed* sibling = m_plan.placed(**it);
            if (!sibling->visible)
                continue;
            // Its own blur is painted before its background covers anything.
            if ((*it)->backdropBlurRadius() > 0)
                return covered;
            covered += opaqueDevicePixels(**it, sibling->device).intersected(clipped);
            if (m_plan.readsBackdrop(**it))
                return covered;
        }
    }
    return covered;
}

void LayerPainter::paintTowardsKeptPicture(
    const Layer& layer, QPainter& painter, const Placement& placement, const QRectF& clip, bool rectClip)
{
    // The layer's own drawing lies beneath the picture; its clip and border do not.
    std::optional<PainterStateGuard> clipping;
    QRectF inner = clip;
    if (rectClip) {
        clipping.emplace(painter);
        painter.setWorldTransform(placement.world);
        painter.setClipRect(layer.bounds().toQRectF(), Qt::IntersectClip);
        inner = clip.intersected(placement.device().mapRect(layer.bounds().toQRectF()));
    }
    for (const auto& sublayer : layer.sublayers())
        paintLayer(*sublayer, painter, placement.world, placement.toDevice, inner);
    if (!m_skipUntil && isVisible(layer) && layer.borderWidth() > 0) {
        painter.setWorldTransform(placement.world);
        layer.drawBorder(painter);
    }
}

void LayerPainter::offerPictureBelow(const Layer& layer, const QTransform& device)
{
    if (!m_backdrop || m_bufferDepth > 0)
        return;
    // All the layer's damage may cover, slack included; a host that repaints whole points widens
    // it by up to a point more, which the picture takes too where this pass repainted it.
    const QRect pixels = bufferPixels(layer, device).intersected(m_backdrop->rect());
    const int point = std::max(1, int(std::ceil(m_plan.rootDevice().m11())));
    const QRect widened
        = pixels.adjusted(-point, -point, point, point).intersected(m_targetClip.boundingRect());
    // Only pixels repainted in this pass hold what lies beneath the layer now.
    if (pixels.isEmpty() || !QRegion(pixels).subtracted(m_targetClip).isEmpty())
        return;
    m_plan.keepPictureBelow(
        layer, *m_backdrop, QRegion(widened).subtracted(m_targetClip).isEmpty() ? widened : pixels);
}

QRect LayerPainter::bufferPixels(const Layer& layer, const QTransform& device) const
{
    // Kept groups inside are placed up to half a pixel from their exact place; the buffer holds
    // them whole, or its edge would cut them where the subtree's extent says nothing changed.
    constexpr int slack = kPlacementSlack;
    const QRectF rect = device.mapRect(m_plan.extent(layer).toQRectF());
    return rect.isEmpty() ? QRect() : rect.toAlignedRect().adjusted(-slack, -slack, slack, slack);
}

void LayerPainter::paintLayer(const Layer& layer, QPainter& painter, const QTransform& superWorld,
    const QTransform& toDevice, const QRectF& clip)
{
    if (m_skipUntil) {
        if (&layer != m_skipUntil && !m_skipUntil->isDescendant(&layer))
            return; // beneath the kept picture
        if (&layer != m_skipUntil) {
            const Placement placement { layer.transformToSuperlayer().toQTransform() * superWorld, toDevice };
            paintTowardsKeptPicture(layer, painter, placement, clip, m_plan.placed(layer)->mode.rectClip);
            return;
        }
        m_skipUntil = nullptr;
        if (m_keptLayerPainted)
            return;
        // The kept layer itself is painted only where nothing opaque lies over it.
        PainterStateGuard guard(painter);
        painter.setWorldTransform(toDevice.inverted());
        painter.setClipRegion(m_uncovered, Qt::IntersectClip);
        paintLayer(layer, painter, superWorld, toDevice, clip);
        return;
    }
    const Placement placement { layer.transformToSuperlayer().toQTransform() * superWorld, toDevice };
    const QTransform device = placement.device();
    // Before it shows at all (a dimming that fades in), so the picture is ready when it does.
    if (layer.keepsPictureBelow() && device.isInvertible())
        offerPictureBelow(layer, device);
    if (!isVisible(layer) || clip.isEmpty())
        return;
    if (!device.isInvertible())
        return; // scaled to nothing
    // Whole subtrees off screen (the cards of a long scrolled column) end here. A kept group may
    // paint half a pixel beside its exact place.
    constexpr int slack = kPlacementSlack;
    if (!device.mapRect(m_plan.extent(layer).toQRectF())
             .adjusted(-slack, -slack, slack, slack)
             .intersects(clip))
        return;

    const PaintMode mode = m_plan.mode(layer, device);
    if (mode.kind == PaintMode::Kind::Rasterized) {
        paintRasterized(layer, painter, placement, clip, mode.masked);
        return;
    }
    if (mode.kind == PaintMode::Kind::Group) {
        paintGroup(layer, painter, placement, clip, mode);
        return;
    }
    const bool partial = layer.opacity() < 1;
    const bool blends = layer.blendMode() != BlendMode::Normal;
    // One paint step (or none): opacity and blending apply to it directly.
    BlendGuard guard(painter);
    if (partial)
        painter.setOpacity(painter.opacity() * layer.opacity());
    if (blends)
        painter.setCompositionMode(compositionFor(layer.blendMode()));
    paintContent(layer, painter, placement, clip, mode.rectClip);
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

void LayerPainter::paintGroup(const Layer& layer, QPainter& painter, const Placement& placement,
    const QRectF& clip, const PaintMode& mode)
{
    QTransform device = placement.device();
    const bool keepable = mode.keptWhole;
    const bool masked = mode.masked;
    // A kept picture serves every frame of a slide only if it is placed on whole device pixels
    // (within half a pixel of its exact place; the damage tracker allows for that).
    // Halves round up alike wherever the buffer it lies in starts (std::round would not).
    if (keepable)
        device = QTransform(device.m11(), device.m12(), device.m21(), device.m22(),
            std::floor(device.dx() + 0.5), std::floor(device.dy() + 0.5));
    const QRect whole = bufferPixels(layer, device);
    const QPoint wholePixels(int(std::floor(device.dx())), int(std::floor(device.dy())));
    const QTransform phase = device * QTransform::fromTranslate(-wholePixels.x(), -wholePixels.y());
    if (keepable && compositeKept(layer, painter, placement, clip, phase, wholePixels))
        return;
    // An antialiased edge cut by the buffer's edge comes out a shade apart, so a buffer ends
    // where the device's pixels do (a group's buffer, the raster target), never where the clip
    // does; a kept picture is whole, as it is when drawn from the cache.
    const QRect devicePixels = keepable ? whole
        : m_bufferDepth > 0             ? QRect(0, 0, painter.device()->width(), painter.device()->height())
        : m_backdrop                    ? m_backdrop->rect()
                                        : clip.toAlignedRect();
    const QRect pixels = whole.intersected(devicePixels);
    if (pixels.isEmpty() || !QRectF(pixels).intersects(clip))
        return;
    // A kept picture holds all of the subtree, not only the part inside the clip.
    QImage buffer = renderBuffer(layer, device, pixels, keepable ? QRectF(pixels) : clip, masked);
    composite(layer, painter, placement, buffer, pixels.topLeft());
    if (keepable)
        m_rasters.store(
            layer, { {}, layer.contentVersion(), phase, std::move(buffer), pixels.topLeft() - wholePixels });
}

bool LayerPainter::compositeKept(const Layer& layer, QPainter& painter, const Placement& placement,
    const QRectF& clip, const QTransform& phase, QPoint wholePixels)
{
    const auto* entry = m_rasters.find(layer, layer.contentVersion(), phase);
    if (!entry)
        return false;
    const QRect placed = entry->image.rect().translated(entry->offset + wholePixels);
    if (QRectF(placed).intersects(clip))
        composite(layer, painter, placement, entry->image, placed.topLeft());
    return true;
}

void LayerPainter::paintRasterized(
    const Layer& layer, QPainter& painter, const Placement& placement, const QRectF& clip, bool masked)
{
    const QTransform device = placement.device();
    const QPoint whole(int(std::floor(device.dx())), int(std::floor(device.dy())));
    const QTransform phase = device * QTransform::fromTranslate(-whole.x(), -whole.y());
    if (compositeKept(layer, painter, placement, clip, phase, whole))
        return;
    const QRect pixels = bufferPixels(layer, device);
    if (pixels.isEmpty())
        return;
    // The whole subtree, not only the part inside the clip, so that scrolling reuses it.
    RasterCache::Entry entry;
    entry.version = layer.contentVersion();
    entry.placement = phase;
    entry.offset = pixels.topLeft() - whole;
    // An opaque picture (a full backdrop) is copied instead of blended on every frame; the slack
    // around it then holds nothing that shows, so only the inner part is kept.
    constexpr int slack = kPlacementSlack;
    const QRect inner = QRect(QPoint(), pixels.size()).adjusted(slack, slack, -slack, -slack);
    const QByteArray diskKey = keptRasterKey(layer, phase, QRect(entry.offset, pixels.size()), masked);
    auto kept = diskKey.isEmpty() ? std::nullopt : m_disk.find(diskKey);
    if (kept && kept->size() == pixels.size()) {
        entry.image = *std::move(kept);
    } else if (kept && inner.isValid() && kept->size() == inner.size()) {
        entry.image = *std::move(kept);
        entry.offset += inner.topLeft();
    } else {
        entry.image = renderBuffer(layer, device, pixels, QRectF(pixels), masked);
        if (inner.isValid() && isOpaque(entry.image, inner)) {
            entry.image = entry.image.copy(inner);
            entry.image.reinterpretAsFormat(QImage::Format_RGB32);
            entry.offset += inner.topLeft();
        }
        if (!diskKey.isEmpty())
            m_disk.store(diskKey, entry.image);
    }
    composite(layer, painter, placement, entry.image, entry.offset + whole);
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
    ++m_bufferDepth;
    const QRectF bufferClip
        = clip.translated(-pixels.topLeft()).intersected(QRectF(QPointF(), QSizeF(pixels.size())));
    paintContent(layer, group, inBuffer, bufferClip, layer.masksToBounds() && !masked);
    m_bufferOrigin = outerOrigin;
    --m_bufferDepth;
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
    // Each step down keeps at least three pixels of standard deviation, enough for the smooth
    // scaling back to hide the coarser grid.
    constexpr double kSigmaPerStep = 3;
    constexpr int kMostReduction = 4;
    const int factor = std::clamp(int(sigma / kSigmaPerStep), 1, kMostReduction);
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
    const double sigma = backdropSigma(layer, device);
    const int reach = blurReach(sigma);
    // Read a margin around the region too, so its edges blur with what lies beyond them.
    const QRect source = region.adjusted(-reach, -reach, reach, reach)
                             .translated(m_bufferOrigin)
                             .intersected(m_backdrop->rect());
    if (source.isEmpty())
        return;
    returnCorners();
    const QPoint topLeft = source.topLeft() - m_bufferOrigin;
    const QTransform onBackdrop = device * QTransform::fromTranslate(m_bufferOrigin.x(), m_bufferOrigin.y());
    PainterStateGuard guard(painter);
    painter.setWorldTransform(painter.deviceTransform().inverted() * painter.worldTransform());
    // Nothing beneath changed since the blur was made: the picture serves any part of the layer,
    // even where this pass did not repaint what lies beneath.
    const FramePlan::Retained* kept = m_trustRetained ? m_plan.retained(layer) : nullptr;
    if (kept && !kept->blurred.isNull() && kept->device == onBackdrop && kept->sigma == sigma
        && kept->source.contains(source)) {
        painter.drawImage(kept->source.topLeft() - m_bufferOrigin, kept->blurred);
        return;
    }
    const BackdropCache::Placement placement { source, topLeft, onBackdrop, sigma };
    // Pixels this pass did not repaint may hold anything painted over them before; a blur of
    // them is drawn but never kept.
    const bool fresh = QRegion(source).subtracted(m_targetClip).isEmpty();
    QImage patch;
    if (const QImage* blurred = m_blurs.find(layer, placement, *m_backdrop)) {
        patch = *blurred;
    } else {
        patch = std::as_const(*m_backdrop).copy(source).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        patch.setDevicePixelRatio(1);
        const QTransform onPatch = device * QTransform::fromTranslate(-topLeft.x(), -topLeft.y());
        // A layer's first blur only: later ones follow scrolling and animation, never seen again.
        const bool onDisk = fresh && !m_blurs.holdsAny(layer) && m_disk.isEnabled();
        const QByteArray diskKey = onDisk ? keptBackdropKey(layer, onPatch, sigma, patch) : QByteArray();
        if (auto kept = onDisk ? keptBackdrop(m_disk, diskKey, patch) : std::nullopt) {
            patch = *std::move(kept);
        } else {
            const QImage read = onDisk ? patch.copy() : QImage();
            blurBackdropPatch(patch, sigma);
            QPainter cut(&patch);
            cut.setRenderHint(QPainter::Antialiasing);
            cut.setWorldTransform(onPatch);
            clearOutsideShape(layer, cut, patch.size());
            cut.end();
            if (onDisk)
                keepBackdrop(m_disk, diskKey, read, patch);
        }
        if (fresh)
            m_blurs.store(layer, placement, *m_backdrop, patch);
    }
    if (fresh)
        m_plan.keepBlur(layer, patch, source, onBackdrop, sigma);
    painter.drawImage(topLeft, patch);
}

} // namespace velomi::detail
