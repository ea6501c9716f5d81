#include "platform/graphics/ImageRaster.h"

#include "platform/graphics/LruCache.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>
#include <memory>
#include <numbers>

namespace velomi::detail {

namespace {

// Icons of one screen at a couple of sizes and tints each.
constexpr std::size_t kRasterCacheCapacity = 256;

struct RasterKey {
    QString source;
    const void* owner = nullptr;
    int width = 0;
    int height = 0;
    QRgb tint = 0;
    bool tinted = false;
    double spread = 0;

    bool operator==(const RasterKey&) const = default;
};

struct RasterKeyHash {
    std::size_t operator()(const RasterKey& k) const
    {
        return qHashMulti(0, k.source, quintptr(k.owner), k.width, k.height, k.tint, k.tinted, k.spread);
    }
};

LruCache<RasterKey, QImage, RasterKeyHash>& cache()
{
    static LruCache<RasterKey, QImage, RasterKeyHash> instance(kRasterCacheCapacity);
    return instance;
}

QSvgRenderer& rendererFor(const QString& svgPath)
{
    static QHash<QString, std::shared_ptr<QSvgRenderer>> renderers;
    auto& renderer = renderers[svgPath];
    if (!renderer)
        renderer = std::make_shared<QSvgRenderer>(svgPath);
    return *renderer;
}

void fillAlpha(QImage& image, const Color& tint)
{
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRect(QPoint(), image.size()), tint.toQColor());
}

} // namespace

QImage ImageRaster::symbol(const QString& svgPath, QSize pixels, std::optional<Color> tint, double boldness)
{
    // Thickening by less than this many pixels would not show.
    constexpr double kMinimumSpread = 0.15;
    // Copies around the circle of the spread; enough for the one or two pixels icons thicken by.
    constexpr int kSpreadSteps = 12;
    const double spread = boldness * std::min(pixels.width(), pixels.height());
    const bool thicken = spread >= kMinimumSpread;
    const RasterKey key { svgPath, nullptr, pixels.width(), pixels.height(), tint ? tint->toArgb32() : 0,
        tint.has_value(), thicken ? spread : 0 };
    if (QImage* hit = cache().find(key))
        return *hit;
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        rendererFor(svgPath).render(&painter, QRectF(QPointF(), QSizeF(pixels)));
    }
    if (thicken) {
        // The icon set has one stroke weight: heavier weights spread the glyph outwards, the
        // union of copies moved around a small circle.
        const QImage glyph = image;
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        for (int i = 0; i < kSpreadSteps; ++i) {
            const double angle = 2 * std::numbers::pi * i / kSpreadSteps;
            painter.drawImage(QPointF(spread * std::cos(angle), spread * std::sin(angle)), glyph);
        }
    }
    if (tint)
        fillAlpha(image, *tint);
    return cache().insert(key, image);
}

QImage ImageRaster::tinted(const QImage& bitmap, const void* owner, const Color& tint)
{
    // The key holds the bitmap's cache key too, so a recycled owner address never matches.
    const RasterKey key { QString::number(bitmap.cacheKey()), owner, bitmap.width(), bitmap.height(),
        tint.toArgb32(), true, 0 };
    if (QImage* hit = cache().find(key))
        return *hit;
    QImage image = bitmap.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(bitmap.devicePixelRatio());
    fillAlpha(image, tint);
    return cache().insert(key, image);
}

} // namespace velomi::detail
