#include "platform/graphics/ShadowCache.h"

#include "platform/graphics/Blur.h"
#include "platform/graphics/LayerExtent.h"
#include "platform/graphics/PainterStateGuard.h"
#include "platform/graphics/PictureDiskCache.h"

#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <vector>

namespace velomi {

namespace {

// The middle pixel line of a stretchable shadow template is widened to this many pixels, so
// long sides are drawn as a few one-to-one copies (far cheaper than scaling one line up).
constexpr int kMiddleTile = 64;

// Beyond this a shadow is a faint wash anyway; the cap bounds the memory of its picture.
constexpr double kMaxSigmaPixels = 200;

// `image` with its middle column (at `k`) and middle row repeated kMiddleTile times along the
// axes that stretch.
QImage widenedMiddle(const QImage& image, bool alongX, bool alongY, int k)
{
    auto sourceIndex = [k](int i, bool widened) {
        if (!widened || i < k)
            return i;
        return i < k + kMiddleTile ? k : i - kMiddleTile + 1;
    };
    const int width = alongX ? image.width() + kMiddleTile - 1 : image.width();
    const int height = alongY ? image.height() + kMiddleTile - 1 : image.height();
    QImage widened(width, height, image.format());
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(sourceIndex(y, alongY)));
        auto* out = reinterpret_cast<QRgb*>(widened.scanLine(y));
        for (int x = 0; x < width; ++x)
            out[x] = in[sourceIndex(x, alongX)];
    }
    return widened;
}

// The mask's alpha in `color` (premultiplied), as an image the painter can draw.
QImage colorized(const QImage& mask, const Color& color)
{
    QImage image(mask.size(), QImage::Format_ARGB32_Premultiplied);
    const QRgb premultiplied = qPremultiply(color.toArgb32());
    const uint32_t channels[4] = { uint32_t(qAlpha(premultiplied)), uint32_t(qRed(premultiplied)),
        uint32_t(qGreen(premultiplied)), uint32_t(qBlue(premultiplied)) };
    for (int y = 0; y < mask.height(); ++y) {
        const uchar* in = mask.constScanLine(y);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < mask.width(); ++x) {
            const uint32_t a = in[x];
            auto scale = [a](uint32_t c) { return (c * a + 127) / 255; };
            out[x] = qRgba(int(scale(channels[1])), int(scale(channels[2])), int(scale(channels[3])),
                int(scale(channels[0])));
        }
    }
    return image;
}

QImage blurredMask(const QPainterPath& path, QSize size, double sigmaPixels)
{
    QImage mask(size, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(path, Qt::black);
    }
    detail::gaussianBlur(mask, sigmaPixels, detail::BlurEdges::Transparent);
    return mask;
}

// The bytes of each value in turn.
template <typename... Values> void appendBytes(QByteArray& key, const Values&... values)
{
    (key.append(reinterpret_cast<const char*>(&values), sizeof values), ...);
}

// A picture rendered once per set of parameters and kept on disk too, so that a later launch
// draws it without blurring again.
template <typename Render>
QImage keptOnDisk(PictureDiskCache& disk, char kind, const QByteArray& key, Render render)
{
    const QByteArray diskKey = "shadow" + QByteArray(1, kind) + key;
    if (auto kept = disk.find(diskKey))
        return *std::move(kept);
    QImage image = render();
    disk.store(diskKey, image);
    return image;
}

// The painter's scale to device pixels when its map only scales (equally on both axes) and
// translates: then shadows can be placed on whole pixels.
std::optional<double> uniformDeviceScale(const QTransform& device)
{
    if (device.type() > QTransform::TxScale || device.m11() <= 0 || device.m22() <= 0)
        return std::nullopt;
    if (std::abs(device.m11() - device.m22()) > 1e-6 * device.m11())
        return std::nullopt;
    return device.m11();
}

// How a rounded rectangle's shadow is cut from its template, in device pixels. Along an axis
// where the caster is long enough, the pixel line through its middle sees only straight sides
// (past the corner curves and the blur's reach): the template is cut there and that line is
// stretched to any length. Along a shorter axis the template has the exact size.
struct PatchPlan {
    QRect target; // the caster moved by the offset, on whole device pixels
    double sigmaPixels = 0;
    double radiusPixels = 0;
    double reach = 0; // how far the corner curve reaches in from each side
    int padding = 0;
    int k = 0; // the template's end pieces along a stretched axis
    bool stretchX = false;
    bool stretchY = false;
    QSize casterSize;
};

PatchPlan planPatch(
    const RoundedRect& rounded, const QTransform& device, double scale, Size offset, double sigma)
{
    PatchPlan plan;
    // The caster on whole device pixels; half a pixel of placement is invisible under a blur.
    const QRectF exact = device.mapRect(rounded.rect.translated(offset.width, offset.height).toQRectF());
    plan.target = QRect(QPoint(int(std::lround(exact.left())), int(std::lround(exact.top()))),
        QPoint(int(std::lround(exact.right())) - 1, int(std::lround(exact.bottom())) - 1));
    plan.sigmaPixels = std::clamp(sigma * scale, 0.0, kMaxSigmaPixels);
    plan.radiusPixels = rounded.isRectangular() ? 0 : rounded.radius * scale;
    plan.padding = detail::blurReach(plan.sigmaPixels);
    plan.reach = plan.radiusPixels * reachPerRadius(rounded.curve);
    const int edge = int(std::ceil(plan.reach)) + plan.padding + 1;
    const int stretchable = 2 * edge + 1;
    plan.stretchX = plan.target.width() >= stretchable;
    plan.stretchY = plan.target.height() >= stretchable;
    plan.casterSize = QSize(plan.stretchX ? stretchable : plan.target.width(),
        plan.stretchY ? stretchable : plan.target.height());
    plan.k = edge + plan.padding;
    return plan;
}

QByteArray patchKey(const PatchPlan& plan, const RoundedRect& rounded, const Color& color)
{
    QByteArray key;
    const RectCorners& c = rounded.corners;
    appendBytes(key, plan.radiusPixels, plan.sigmaPixels, char(rounded.curve == CornerCurve::Continuous),
        char(c.topLeft | c.topRight << 1 | c.bottomLeft << 2 | c.bottomRight << 3), color.toArgb32(),
        plan.casterSize.width(), plan.casterSize.height());
    return key;
}

QImage renderPatch(const PatchPlan& plan, const RoundedRect& rounded, const Color& color)
{
    const RoundedRect model { Rect(plan.padding, plan.padding, plan.casterSize.width(),
                                  plan.casterSize.height()),
        plan.radiusPixels, rounded.curve, rounded.corners };
    const QSize size = plan.casterSize + QSize(2 * plan.padding, 2 * plan.padding);
    const QImage blurred
        = colorized(blurredMask(model.path().toQPainterPath(), size, plan.sigmaPixels), color);
    return widenedMiddle(blurred, plan.stretchX, plan.stretchY, plan.k);
}

// The part of the shadow that an opaque caster covers: the two arms of the cross that a rounded
// rectangle always fills, shrunk to whole pixels clear of its antialiased edge.
QRegion coveredByCaster(const Rect& caster, const QTransform& device, double reach)
{
    const QRectF body = device.mapRect(caster.toQRectF());
    const double inset = reach + 1;
    auto inner = [](const QRectF& r) {
        return QRect(QPoint(int(std::ceil(r.left())), int(std::ceil(r.top()))),
            QPoint(int(std::floor(r.right())) - 1, int(std::floor(r.bottom())) - 1));
    };
    QRegion hidden;
    hidden += inner(body.adjusted(inset, 1, -inset, -1));
    hidden += inner(body.adjusted(1, inset, -1, -inset));
    return hidden;
}

// Per axis, pieces of the template copied one to one: the whole template, or its two ends with
// the widened middle repeated between them.
struct Span {
    int source = 0;
    int target = 0;
    int length = 0;
    bool middle = false;
};

std::vector<Span> spansAlong(bool stretch, int k, int templateLength, int targetStart, int targetLength)
{
    std::vector<Span> result;
    if (!stretch) {
        result.push_back({ 0, targetStart, templateLength, false });
        return result;
    }
    result.push_back({ 0, targetStart, k, false });
    const int middleEnd = targetStart + targetLength - k;
    for (int at = targetStart + k; at < middleEnd; at += kMiddleTile)
        result.push_back({ k, at, std::min(kMiddleTile, middleEnd - at), true });
    result.push_back({ k + kMiddleTile, middleEnd, k, false });
    return result;
}

// Paints `patch` stretched over the plan's target in device pixels, leaving out `hidden`.
void paintPatch(QPainter& painter, const QImage& patch, const PatchPlan& plan, const QRegion& hidden)
{
    const int k = plan.k;
    const QRect outer = plan.target.adjusted(-plan.padding, -plan.padding, plan.padding, plan.padding);
    const auto columns = spansAlong(plan.stretchX, k, patch.width(), outer.left(), outer.width());
    const auto rows = spansAlong(plan.stretchY, k, patch.height(), outer.top(), outer.height());
    auto draw = [&](const QRect& to, const QPoint& source) {
        if (hidden.isEmpty()) {
            painter.drawImage(to.topLeft(), patch, QRect(source, to.size()));
            return;
        }
        for (const QRect& part : QRegion(to) - hidden)
            painter.drawImage(
                part.topLeft(), patch, QRect(source + (part.topLeft() - to.topLeft()), part.size()));
    };
    bool centreFilled = false;
    for (const Span& row : rows) {
        for (const Span& column : columns) {
            if (row.middle && column.middle) {
                // The flat middle is one colour: a single fill instead of many copies.
                if (!centreFilled) {
                    const QRect centre(QPoint(outer.left() + k, outer.top() + k),
                        QPoint(outer.right() - k, outer.bottom() - k));
                    const QColor flat = QColor::fromRgba(qUnpremultiply(patch.pixel(k, k)));
                    for (const QRect& part : QRegion(centre) - hidden)
                        painter.fillRect(part, flat);
                    centreFilled = true;
                }
                continue;
            }
            draw(QRect(column.target, row.target, column.length, row.length),
                QPoint(column.source, row.source));
        }
    }
}

} // namespace

ShadowCache::ShadowCache(std::size_t capacity, PictureDiskCache& disk)
    : m_patches(capacity)
    , m_images(capacity)
    , m_disk(disk)
{
}

void ShadowCache::clear()
{
    m_patches.clear();
    m_images.clear();
}

void ShadowCache::drawShadow(QPainter& painter, const RoundedRect& caster, Size offset, double sigma,
    const Color& color, bool opaqueCaster)
{
    if (caster.rect.isEmpty() || color.isTransparent())
        return;
    const QTransform device = painter.deviceTransform();
    const auto scale = uniformDeviceScale(device);
    const RoundedRect rounded { caster.rect,
        std::min(caster.radius, std::min(caster.rect.width(), caster.rect.height()) / 2), caster.curve,
        caster.corners };
    if (!scale) {
        drawShadow(painter, rounded.path(), offset, sigma, color);
        return;
    }
    const PatchPlan plan = planPatch(rounded, device, *scale, offset, sigma);
    if (plan.target.isEmpty())
        return;
    const QByteArray key = patchKey(plan, rounded, color);
    const QImage* patch = m_patches.find(key);
    if (!patch)
        patch = &m_patches.insert(
            key, keptOnDisk(m_disk, 'p', key, [&] { return renderPatch(plan, rounded, color); }));
    const QRegion hidden = opaqueCaster ? coveredByCaster(caster.rect, device, plan.reach) : QRegion();

    PainterStateGuard guard(painter);
    // Device pixels from here on: the world transform undoes the device's own pixel ratio.
    painter.setWorldTransform(device.inverted() * painter.worldTransform());
    paintPatch(painter, *patch, plan, hidden);
}

void ShadowCache::drawShadow(
    QPainter& painter, const BezierPath& caster, Size offset, double sigma, const Color& color)
{
    if (caster.isEmpty() || color.isTransparent())
        return;
    const Rect bounds = caster.bounds();
    if (bounds.isEmpty())
        return;
    // Rendered at the device's pixel density for this layer and drawn through the painter's own
    // transform, so rotated and skewed layers cast a matching shadow.
    const double scale = std::sqrt(std::abs(painter.deviceTransform().determinant()));
    if (scale <= 0)
        return;
    const double sigmaPixels = std::clamp(sigma * scale, 0.0, kMaxSigmaPixels);
    const int padding = detail::blurReach(sigmaPixels);

    QByteArray key;
    appendBytes(key, scale, sigmaPixels, color.toArgb32());
    // The shape relative to its bounds, so equal shapes in different places share one image.
    for (const PathElement& e : caster.elements()) {
        appendBytes(key, char(e.type));
        for (const Point& p : e.points)
            appendBytes(key, p.x - bounds.x(), p.y - bounds.y());
    }

    const ShadowImage* shadow = m_images.find(key);
    if (!shadow) {
        QImage image = keptOnDisk(m_disk, 'i', key, [&] {
            const QSize size(int(std::ceil(bounds.width() * scale)) + 2 * padding,
                int(std::ceil(bounds.height() * scale)) + 2 * padding);
            const QPainterPath path
                = caster
                      .transformed(AffineTransform::translation(-bounds.x(), -bounds.y())
                                       .concatenated(AffineTransform::scale(scale, scale))
                                       .concatenated(AffineTransform::translation(padding, padding)))
                      .toQPainterPath();
            QImage blurred = colorized(blurredMask(path, size, sigmaPixels), color);
            blurred.setDevicePixelRatio(scale);
            return blurred;
        });
        shadow = &m_images.insert(key, ShadowImage { std::move(image), padding / scale });
    }
    PainterStateGuard guard(painter);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF origin(
        bounds.x() + offset.width - shadow->padding, bounds.y() + offset.height - shadow->padding);
    painter.drawImage(
        QRectF(origin, QSizeF(shadow->image.width() / scale, shadow->image.height() / scale)), shadow->image);
}

} // namespace velomi
