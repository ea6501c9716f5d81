#include "platform/graphics/DamageTracker.h"

#include "platform/graphics/Layer.h"
#include "platform/graphics/LayerExtent.h"

#include <cmath>

namespace velomi {

namespace {

// Backdrops that read each other's output could keep growing the region; a few rounds reach
// every real arrangement.
constexpr int kBackdropRounds = 4;

QRect devicePixels(const Rect& rect)
{
    return rect.isEmpty() ? QRect() : rect.toQRectF().toAlignedRect();
}

} // namespace

DamageTracker::DamageTracker(double shadowSigmaPerRadius)
    : m_sigmaPerRadius(shadowSigmaPerRadius)
{
}

QRegion DamageTracker::collect(Layer& root, double devicePixelRatio, const QRect& pixels)
{
    const bool full = m_full || devicePixelRatio != m_ratio;
    m_full = false;
    m_ratio = devicePixelRatio;
    m_backdrops.clear();
    QRegion damage;
    walk(root, QTransform::fromScale(devicePixelRatio, devicePixelRatio), full, true, damage);
    for (const Rect& rect : root.takeDetachedDamage())
        damage += devicePixels(rect);
    root.clearNeedsDisplay();
    if (full)
        return QRegion(pixels);
    for (int round = 0; round < kBackdropRounds; ++round) {
        bool grew = false;
        for (const QRect& read : m_backdrops) {
            if (damage.intersects(read) && damage.intersected(read) != QRegion(read)) {
                damage += read;
                grew = true;
            }
        }
        if (!grew)
            break;
    }
    return damage.intersected(pixels);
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
    // Where the subtree was and where it is cover every change inside it too.
    if (layer.needsDisplay() && !covered) {
        damage += devicePixels(painted);
        damage += devicePixels(now);
        covered = true;
    }
    painted = now;
    if (visible && layer.backdropBlurRadius() > 0) {
        const int reach
            = detail::backdropReach(layer.backdropBlurRadius() * std::sqrt(std::abs(device.determinant())));
        m_backdrops.push_back(
            device.mapRect(layer.bounds().toQRectF()).toAlignedRect().adjusted(-reach, -reach, reach, reach));
    }
    for (const auto& sublayer : layer.sublayers())
        walk(*sublayer, device, covered, visible, damage);
}

} // namespace velomi
