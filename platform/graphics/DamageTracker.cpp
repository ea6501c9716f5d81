#include "platform/graphics/DamageTracker.h"

#include "platform/graphics/Layer.h"
#include "platform/graphics/LayerExtent.h"

#include <cmath>

namespace velomi {

namespace {

// Backdrops that read each other's output could keep growing the region; a few rounds reach
// every real arrangement.
constexpr int kBackdropRounds = 4;

// A pixel more all round: the painter places a kept group's picture on whole device pixels,
// up to half a pixel from its exact place.
QRect devicePixels(const Rect& rect)
{
    return rect.isEmpty() ? QRect() : rect.toQRectF().toAlignedRect().adjusted(-1, -1, 1, 1);
}

} // namespace

DamageTracker::DamageTracker(double shadowSigmaPerRadius, KeptBlur keptBlur)
    : m_sigmaPerRadius(shadowSigmaPerRadius)
    , m_keptBlur(std::move(keptBlur))
{
}

QRegion DamageTracker::collect(Layer& root, double devicePixelRatio, const QRect& pixels)
{
    const bool full = m_full || devicePixelRatio != m_ratio;
    m_full = false;
    m_ratio = devicePixelRatio;
    m_readers.clear();
    QRegion damage;
    walk(root, QTransform::fromScale(devicePixelRatio, devicePixelRatio), full, true, damage);
    // A removed subtree may have lain beneath any of them.
    QRegion detached;
    for (const Rect& rect : root.takeDetachedDamage())
        detached += devicePixels(rect);
    root.clearNeedsDisplay();
    m_seenRoot = &root;
    m_seenVersion = root.contentVersion();
    for (Reader& reader : m_readers) {
        reader.changedBelow = reader.changedBelow || full
            || (reader.reads.isNull() ? !detached.isEmpty() : detached.intersects(reader.reads));
        if (reader.changedBelow)
            ++reader.layer->belowVersion();
    }
    if (full)
        return QRegion(pixels);
    damage += detached;
    growForBackdrops(damage, pixels);
    return damage.intersected(pixels);
}

bool DamageTracker::isCurrent(const Layer& root) const
{
    return m_seenRoot == &root && root.contentVersion() == m_seenVersion && !root.needsDisplay();
}

void DamageTracker::growForBackdrops(QRegion& damage, const QRect& pixels)
{
    for (int round = 0; round < kBackdropRounds; ++round) {
        bool grew = false;
        for (Reader& reader : m_readers) {
            if (reader.grown || reader.shape.isNull())
                continue;
            // A new blur must read all it reads afresh; an unchanged one repainted in part needs
            // the one the painter kept, or the same.
            const bool grow = reader.changedBelow ? damage.intersects(reader.reads)
                                                  : damage.intersects(reader.shape)
                    && !(m_keptBlur && m_keptBlur(*reader.layer, reader.reads.intersected(pixels)));
            if (!grow)
                continue;
            reader.grown = true;
            if (damage.intersected(reader.reads) != QRegion(reader.reads)) {
                damage += reader.reads;
                grew = true;
            }
        }
        if (!grew)
            break;
    }
}

void DamageTracker::walk(
    const Layer& layer, const QTransform& superDevice, bool covered, bool visible, QRegion& damage)
{
    const QTransform device = layer.transformToSuperlayer().toQTransform() * superDevice;
    visible = visible && detail::isVisible(layer) && device.isInvertible();
    const Rect now = visible
        ? Rect::fromQRectF(device.mapRect(detail::paintExtent(layer, m_sigmaPerRadius).toQRectF()))
        : Rect();
    Rect& painted = layer.paintedDeviceRect();
    if (visible && layer.backdropBlurRadius() > 0) {
        const int reach
            = detail::backdropReach(layer.backdropBlurRadius() * std::sqrt(std::abs(device.determinant())));
        Reader reader;
        reader.layer = &layer;
        reader.shape = device.mapRect(layer.bounds().toQRectF()).toAlignedRect();
        reader.reads = reader.shape.adjusted(-reach, -reach, reach, reach);
        // Damage so far lies beneath it; a blur that moved or changed reads anew too.
        reader.changedBelow = damage.intersects(reader.reads) || layer.needsDisplay() || covered;
        m_readers.push_back(reader);
    } else if (visible && layer.keepsPictureBelow()) {
        Reader reader;
        reader.layer = &layer;
        reader.changedBelow = !damage.isEmpty();
        m_readers.push_back(reader);
    }
    // Where the subtree was and where it is cover every change inside it too.
    if (layer.needsDisplay() && !covered) {
        damage += devicePixels(painted);
        damage += devicePixels(now);
        covered = true;
    }
    painted = now;
    for (const auto& sublayer : layer.sublayers())
        walk(*sublayer, device, covered, visible, damage);
}

} // namespace velomi
