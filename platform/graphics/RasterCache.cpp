#include "platform/graphics/RasterCache.h"

#include "platform/graphics/Layer.h"

namespace velomi::detail {

const RasterCache::Entry* RasterCache::find(
    const Layer& layer, std::uint64_t version, const QTransform& placement)
{
    const auto it = m_entries.find(&layer);
    if (it == m_entries.end())
        return nullptr;
    Entry& entry = it->second;
    // The address may belong to a new layer after the old one died.
    if (entry.owner.lock().get() != &layer || entry.version != version || entry.placement != placement) {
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

void RasterCache::endFrame()
{
    std::erase_if(m_entries,
        [this](const auto& item) { return item.second.lastFrame != m_frame || item.second.owner.expired(); });
}

} // namespace velomi::detail
