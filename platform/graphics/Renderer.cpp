/*
 * Owns a window's caches and frame plan and runs a frame. render sets hints and device-pixel clip
 * bounds, paints through LayerPainter, and then has each cache drop what the frame left behind.
 * renderToImage wraps render with a freshly cleared image.
 */
#include "platform/graphics/Renderer.h"

#include "platform/graphics/BackdropCache.h"
#include "platform/graphics/FramePlan.h"
#include "platform/graphics/LayerPainter.h"
#include "platform/graphics/PictureDiskCache.h"
#include "platform/graphics/RasterCache.h"
#include "platform/graphics/ShadowCache.h"

#include <QPaintEngine>
#include <QPainter>
#include <cmath>

namespace velomi {

// The shadow cache keeps a reference to *m_pictures. That works because m_pictures is declared, so
// built, before m_shadowCache and destroyed after it. A null argument becomes a default-made
// cache, which is off.
Renderer::Renderer(const RendererStyle& style, std::shared_ptr<PictureDiskCache> pictures)
    : m_style(style)
    , m_pictures(pictures ? std::move(pictures) : std::make_shared<PictureDiskCache>())
    , m_plan(std::make_shared<detail::FramePlan>(style.shadowSigmaPerRadius))
    , m_shadowCache(std::make_unique<ShadowCache>(style.shadowCacheCapacity, *m_pictures))
    , m_rasterCache(std::make_unique<detail::RasterCache>(style.rasterCacheBytes))
    , m_backdropCache(std::make_unique<detail::BackdropCache>())
{
}

Renderer::~Renderer() = default;

QImage Renderer::renderToImage(
    const Layer& root, Size size, double devicePixelRatio, std::optional<Color> background)
{
    if (size.isEmpty() || devicePixelRatio <= 0)
        return {};
    // Sizes are rounded up so fractional sizes are covered: 100.5 points at ratio 1.5 give 150.75,
    // so 151 pixels.
    QImage image(int(std::ceil(size.width * devicePixelRatio)),
        int(std::ceil(size.height * devicePixelRatio)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(background ? background->toQColor() : QColor(Qt::transparent));
    QPainter painter(&image);
    render(root, painter);
    return image;
}

void Renderer::render(const Layer& root, QPainter& painter, Damage damage)
{
    // save and restore bracket the frame, so the hints set here do not outlast it.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Backdrop blurs read back what has been painted so far, which only a raster image allows.
    QPaintDevice* target = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    QImage* raster = target && target->devType() == QInternal::Image ? static_cast<QImage*>(target) : nullptr;
    // Culling works in device pixels; without a raster target only the painter's clip bounds it.
    constexpr double kUnbounded = 1e7;
    QRectF clip = raster ? QRectF(0, 0, raster->width(), raster->height())
                         : QRectF(-kUnbounded, -kUnbounded, 2 * kUnbounded, 2 * kUnbounded);
    // The region stays empty without a raster target; with one it starts as the whole image and is
    // narrowed by the painter's clip.
    QRegion targetClip = raster ? QRegion(raster->rect()) : QRegion();
    if (painter.hasClipping()) {
        // The painter's clip is in logical coordinates; the device transform maps both the rect
        // and the region into the pixels that culling uses.
        clip = clip.intersected(painter.deviceTransform().mapRect(painter.clipBoundingRect()));
        if (raster)
            targetClip &= painter.deviceTransform().map(painter.clipRegion());
    }
    // The counter advances before painting, so every find and store this frame gets the new stamp,
    // which endFrame spares from eviction.
    m_rasterCache->beginFrame();
    const detail::PainterCaches caches { *m_shadowCache, *m_rasterCache, *m_backdropCache, *m_pictures,
        *m_plan };
    detail::LayerPainter(caches, raster, std::move(targetClip), damage == Damage::Tracked)
        .paint(root, painter, clip);
    // Pruning runs only after painting, against the same root, so nothing is dropped that this
    // frame still needs.
    m_rasterCache->endFrame(root);
    m_backdropCache->endFrame(root);
    m_plan->forgetOutside(root);
    painter.restore();
}

std::size_t Renderer::shadowCacheSize() const
{
    return m_shadowCache->size();
}
std::size_t Renderer::shadowCacheHits() const
{
    return m_shadowCache->hits();
}
std::size_t Renderer::shadowCacheMisses() const
{
    return m_shadowCache->misses();
}
std::size_t Renderer::rasterCacheSize() const
{
    return m_rasterCache->size();
}

qint64 Renderer::rasterCacheBytes() const
{
    return m_rasterCache->bytes();
}

void Renderer::clearCaches()
{
    // Only in-memory state is cleared; pictures already in the disk cache stay.
    m_plan->clearRetained();
    m_shadowCache->clear();
    m_rasterCache->clear();
    m_backdropCache->clear();
}

} // namespace velomi
