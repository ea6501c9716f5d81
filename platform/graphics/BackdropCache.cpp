#include "platform/graphics/BackdropCache.h"

#include "platform/graphics/FramePlan.h"
#include "platform/graphics/Layer.h"
#include "platform/graphics/LayerExtent.h"

#include <cstring>

namespace velomi::detail {

const QImage* BackdropCache::find(
    const Layer& layer, const Placement& placement, const QImage& backdrop, bool fresh)
{
    const auto it = m_entries.find(&layer);
    // The address may belong to a new layer after the old one died.
    if (it == m_entries.end() || it->second.owner.lock().get() != &layer
        || !(it->second.placement == placement))
        return nullptr;
    const QImage& read = it->second.read;
    const QRect& source = placement.source;
    if (read.format() != backdrop.format() || read.size() != source.size()
        || !backdrop.rect().contains(source))
        return nullptr;
    const int bytesPerPixel = backdrop.depth() / 8;
    const auto rowBytes = std::size_t(source.width() * bytesPerPixel);
    for (int y = 0; y < source.height(); ++y) {
        const uchar* now = backdrop.constScanLine(source.y() + y) + source.x() * bytesPerPixel;
        if (std::memcmp(now, read.constScanLine(y), rowBytes) != 0)
            return nullptr;
    }
    if (fresh)
        it->second.belowVersion = m_plan.belowVersion(layer);
    return &it->second.blurred;
}

const BackdropCache::Entry* BackdropCache::current(const Layer& layer) const
{
    const auto it = m_entries.find(&layer);
    if (it == m_entries.end() || it->second.owner.lock().get() != &layer
        || it->second.belowVersion != m_plan.belowVersion(layer))
        return nullptr;
    return &it->second;
}

std::optional<BackdropCache::Kept> BackdropCache::findUnchanged(
    const Layer& layer, const QTransform& device, double sigma, const QRect& source) const
{
    const Entry* entry = current(layer);
    if (!entry || entry->placement.device != device || entry->placement.sigma != sigma
        || !entry->placement.source.contains(source))
        return std::nullopt;
    return Kept { entry->blurred, entry->placement.source.topLeft() };
}

bool BackdropCache::keeps(const Layer& layer, const QRect& source) const
{
    const Entry* entry = current(layer);
    return entry && entry->placement.source.contains(source);
}

void BackdropCache::store(
    const Layer& layer, const Placement& placement, const QImage& backdrop, const QImage& blurred)
{
    m_entries[&layer] = { layer.weak_from_this(), m_plan.belowVersion(layer), placement,
        backdrop.copy(placement.source), blurred };
}

void BackdropCache::endFrame(const Layer& root)
{
    forgetLayersOutside(m_entries, root);
}

} // namespace velomi::detail
