/*
 * Keeps one blurred backdrop per layer, keyed by the layer's address. store copies the source
 * pixels next to the blur, and find returns that blur only when the same live layer comes back
 * with an equal placement and byte-identical pixels. endFrame drops the entries of layers that are
 * no longer under the root.
 */
#include "platform/graphics/BackdropCache.h"

#include "platform/graphics/Layer.h"
#include "platform/graphics/LayerExtent.h"

#include <cstring>

namespace velomi::detail {

const QImage* BackdropCache::find(
    const Layer& layer, const Placement& placement, const QImage& backdrop) const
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
    // Rows are compared byte for byte; a 100-pixel-wide ARGB32 source compares 400 bytes per row,
    // and an Alpha8 one compares 100.
    const int bytesPerPixel = backdrop.depth() / 8;
    const auto rowBytes = std::size_t(source.width() * bytesPerPixel);
    for (int y = 0; y < source.height(); ++y) {
        const uchar* now = backdrop.constScanLine(source.y() + y) + source.x() * bytesPerPixel;
        if (std::memcmp(now, read.constScanLine(y), rowBytes) != 0)
            return nullptr;
    }
    return &it->second.blurred;
}

void BackdropCache::store(
    const Layer& layer, const Placement& placement, const QImage& backdrop, const QImage& blurred)
{
    // Storing the weak owner lets find tell a layer that died from a new one that took its
    // address.
    m_entries[&layer] = { layer.weak_from_this(), placement, backdrop.copy(placement.source), blurred };
}

void BackdropCache::endFrame(const Layer& root)
{
    forgetLayersOutside(m_entries, root);
}

} // namespace velomi::detail
