#include "platform/graphics/PictureBelowCache.h"

#include "platform/graphics/FramePlan.h"
#include "platform/graphics/Layer.h"
#include "platform/graphics/LayerExtent.h"

#include <vector>

namespace velomi::detail {

namespace {

// Whether `a` is painted after `b` (both in one tree, neither an ancestor of the other).
bool paintedAfter(const Layer& a, const Layer& b)
{
    const auto pathA = pathFrom(nullptr, a);
    const auto pathB = pathFrom(nullptr, b);
    std::size_t depth = 0;
    while (depth < pathA.size() && depth < pathB.size() && pathA[depth] == pathB[depth])
        ++depth;
    if (depth == 0 || depth >= pathA.size() || depth >= pathB.size())
        return depth >= pathB.size(); // a lies inside b: painted after b's own drawing
    for (const auto& sublayer : pathA[depth - 1]->sublayers()) {
        if (sublayer.get() == pathB[depth])
            return true;
        if (sublayer.get() == pathA[depth])
            return false;
    }
    return false;
}

// Whether the layer paints straight onto the target rather than through a buffer of its own, so
// that what lies beneath its sublayers is on the target when they are painted.
bool paintsInPlace(const Layer& layer)
{
    const auto& t = layer.transform();
    const bool axisAligned = t.b == 0 && t.c == 0;
    return layer.opacity() >= 1 && layer.blendMode() == BlendMode::Normal && !layer.shouldRasterize()
        && (!layer.masksToBounds() || (axisAligned && layer.shape().isRectangular()));
}

// Whether the layer shows and every ancestor paints straight onto the target and shows.
bool showsInPlace(const Layer& layer, const Layer& root)
{
    if (!isVisible(layer))
        return false;
    for (auto up = layer.superlayer(); up; up = up->superlayer()) {
        if (!paintsInPlace(*up) || !isVisible(*up))
            return false;
        if (up.get() == &root)
            break;
    }
    return true;
}

} // namespace

const PictureBelowCache::Entry* PictureBelowCache::current(const Layer& layer) const
{
    const auto it = m_entries.find(&layer);
    if (it == m_entries.end() || it->second.owner.lock().get() != &layer || it->second.image.isNull()
        || it->second.belowVersion != m_plan.belowVersion(layer))
        return nullptr;
    return &it->second;
}

const Layer* PictureBelowCache::usable(const Layer& root, const QRect& needed) const
{
    const Layer* best = nullptr;
    for (const auto& [layer, entry] : m_entries) {
        const auto owner = entry.owner.lock();
        if (!owner || (owner.get() != &root && !owner->isDescendant(&root)) || !owner->keepsPictureBelow()
            || !current(*owner) || !entry.pixels.contains(needed) || !showsInPlace(*owner, root))
            continue;
        if (!best || paintedAfter(*owner, *best))
            best = owner.get();
    }
    return best;
}

const QImage* PictureBelowCache::picture(const Layer& layer) const
{
    const Entry* entry = current(layer);
    return entry ? &entry->image : nullptr;
}

QPoint PictureBelowCache::topLeft(const Layer& layer) const
{
    const Entry* entry = current(layer);
    return entry ? entry->pixels.topLeft() : QPoint();
}

void PictureBelowCache::offer(const Layer& layer, const QImage& target, const QRect& pixels)
{
    const bool known = m_entries.contains(&layer);
    Entry& entry = m_entries[&layer];
    const bool same = entry.owner.lock().get() == &layer && entry.belowVersion == m_plan.belowVersion(layer);
    if (same && !entry.image.isNull() && entry.pixels.contains(pixels))
        return;
    if (known && !same) {
        // What lies beneath changed since the last picture: wait for it to hold one more frame.
        entry = { layer.weak_from_this(), m_plan.belowVersion(layer), {}, {} };
        return;
    }
    entry.owner = layer.weak_from_this();
    entry.belowVersion = m_plan.belowVersion(layer);
    entry.pixels = pixels.intersected(target.rect());
    entry.image = target.copy(entry.pixels);
    // Drawn pixel for pixel, whatever ratio the target has.
    entry.image.setDevicePixelRatio(1);
}

void PictureBelowCache::endFrame(const Layer& root)
{
    forgetLayersOutside(m_entries, root);
}

} // namespace velomi::detail
