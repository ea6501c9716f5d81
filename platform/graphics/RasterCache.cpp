/*
 * Holds one rasterized bitmap per layer, reusable only at the same version and placement. A frame
 * counter stamps every hit and store, so endFrame can evict the least recently used.
 */
#include "platform/graphics/RasterCache.h"

#include "platform/graphics/Layer.h"
#include "platform/graphics/LayerExtent.h"

#include <algorithm>
#include <vector>

namespace velomi::detail {

RasterCache::RasterCache(qint64 budgetBytes)
    : m_budgetBytes(budgetBytes)
{
}

qint64 RasterCache::bytes() const
{
    qint64 total = 0;
    for (const auto& [layer, entry] : m_entries)
        total += entry.image.sizeInBytes();
    return total;
}

const RasterCache::Entry* RasterCache::find(
    const Layer& layer, std::uint64_t version, const QTransform& placement)
{
    const auto it = m_entries.find(&layer);
    if (it == m_entries.end())
        return nullptr;
    Entry& entry = it->second;
    // The address may belong to a new layer after the old one died.
    if (entry.owner.lock().get() != &layer || entry.version != version || entry.placement != placement) {
        // A mismatched entry can never be reused, so it is erased now rather than left for
        // eviction.
        m_entries.erase(it);
        return nullptr;
    }
    entry.lastFrame = m_frame;
    return &entry;
}

void RasterCache::store(const Layer& layer, Entry entry)
{
    entry.owner = layer.weak_from_this();
    entry.lastFrame = m_frame;
    m_entries[&layer] = std::move(entry);
}

void RasterCache::endFrame(const Layer& root)
{
    forgetLayersOutside(m_entries, root);
    qint64 total = bytes();
    if (total <= m_budgetBytes)
        return;
    std::vector<std::pair<std::uint64_t, const Layer*>> byAge;
    for (const auto& [layer, entry] : m_entries)
        byAge.emplace_back(entry.lastFrame, layer);
    // Sorted oldest last-use first; ties fall back to the layer address.
    std::sort(byAge.begin(), byAge.end());
    for (const auto& [frame, layer] : byAge) {
        // Take a 100 MB budget, a 60 MB entry from frame 3 and a 50 MB one from current frame 5.
        // The first goes, leaving 50 MB, and the loop stops. Entries of the current frame are
        // never evicted.
        if (total <= m_budgetBytes || frame == m_frame)
            break;
        const auto it = m_entries.find(layer);
        total -= it->second.image.sizeInBytes();
        m_entries.erase(it);
    }
}

} // namespace velomi::detail
