#include "platform/graphics/BackdropCache.h"

#include "platform/graphics/Layer.h"

#include <cstring>

namespace velomi::detail {

bool BackdropCache::Key::matches(const Key& other) const
{
    if (source != other.source || topLeft != other.topLeft || device != other.device || sigma != other.sigma
        || pixels.size() != other.pixels.size() || pixels.format() != other.pixels.format())
        return false;
    return std::memcmp(pixels.constBits(), other.pixels.constBits(), std::size_t(pixels.sizeInBytes())) == 0;
}

const QImage* BackdropCache::find(const Layer& layer, const Key& key) const
{
    const auto it = m_entries.find(&layer);
    // The address may belong to a new layer after the old one died.
    if (it == m_entries.end() || it->second.owner.lock().get() != &layer || !it->second.key.matches(key))
        return nullptr;
    return &it->second.blurred;
}

void BackdropCache::store(const Layer& layer, const Key& key, const QImage& blurred)
{
    m_entries[&layer] = { layer.weak_from_this(), key, blurred };
}

void BackdropCache::endFrame(const Layer& root)
{
    std::erase_if(m_entries, [&root](const auto& item) {
        const auto owner = item.second.owner.lock();
        return !owner || (owner.get() != &root && !owner->isDescendant(&root));
    });
}

} // namespace velomi::detail
