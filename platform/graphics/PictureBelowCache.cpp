/*
 * Keeps, for each layer, a copy of the target's pixels from just before that layer was painted,
 * keyed by the layer's address. offer takes a picture or holds off on one. current checks an entry
 * against the plan's below-version. usable picks the topmost valid picture that covers the damage.
 * endFrame drops layers that left the tree.
 */
#include "platform/graphics/PictureBelowCache.h"

#include "platform/graphics/FramePlan.h"
#include "platform/graphics/Layer.h"
#include "platform/graphics/LayerExtent.h"

namespace velomi::detail {

const PictureBelowCache::Entry* PictureBelowCache::current(const Layer& layer) const
{
    // An entry counts only while its owner is alive at this same address, it holds an image, and
    // its version matches the plan's current below-version.
    const auto it = m_entries.find(&layer);
    if (it == m_entries.end() || it->second.owner.lock().get() != &layer || it->second.image.isNull()
        || it->second.belowVersion != m_plan.belowVersion(layer))
        return nullptr;
    return &it->second;
}

const Layer* PictureBelowCache::usable(const Layer& root, const QRect& needed) const
{
    const FramePlan::Placed* best = nullptr;
    for (const auto& [layer, entry] : m_entries) {
        const auto owner = entry.owner.lock();
        if (!owner || !owner->keepsPictureBelow() || !current(*owner) || !entry.pixels.contains(needed)
            || !m_plan.showsInPlace(*owner, root))
            continue;
        // The frame's records are in paint order.
        const FramePlan::Placed* placed = m_plan.placed(*owner);
        // Because the records are in paint order, a larger record pointer means a later layer, so
        // the largest one is the topmost.
        if (!best || placed > best)
            best = placed;
    }
    return best ? best->layer : nullptr;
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
    // This is read before operator[], which inserts an empty entry for a layer never seen. A new
    // layer therefore skips the wait below and is captured now.
    const bool known = m_entries.contains(&layer);
    Entry& entry = m_entries[&layer];
    const bool same = entry.owner.lock().get() == &layer && entry.belowVersion == m_plan.belowVersion(layer);
    if (same && !entry.image.isNull() && entry.pixels.contains(pixels))
        return;
    // For example, version 5 is captured and later 6 is seen: the entry is emptied and tagged 6.
    // If the next offer still sees 6, same holds with a null image, so the picture is taken.
    if (known && !same) {
        // What lies beneath changed since the last picture: wait for it to hold one more frame.
        entry = { layer.weak_from_this(), m_plan.belowVersion(layer), {}, {} };
        return;
    }
    entry.owner = layer.weak_from_this();
    entry.belowVersion = m_plan.belowVersion(layer);
    // The picture is clipped to the target, so a rect reaching past its edge stores only what
    // exists.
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
