#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QTransform>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace velomi {

class Layer;

namespace detail {

// Bitmaps of rasterized subtrees, kept while their layers live and are painted every frame.
class RasterCache {
public:
    struct Entry {
        std::weak_ptr<const Layer> owner;
        std::uint64_t version = 0;
        // The device transform without its whole-pixel translation: a bitmap is reused
        // only at the same scale, rotation and sub-pixel phase.
        QTransform placement;
        QImage image;
        // The image's top left relative to the whole-pixel translation, in device pixels.
        QPoint offset;
        std::uint64_t lastFrame = 0;
    };

    // The entry of a living layer painted with `placement` at `version`, or null.
    const Entry* find(const Layer& layer, std::uint64_t version, const QTransform& placement);
    void store(const Layer& layer, Entry entry);

    // Entries not used in a frame are dropped at its end.
    void beginFrame() { ++m_frame; }
    void endFrame();
    void clear() { m_entries.clear(); }
    [[nodiscard]] std::size_t size() const { return m_entries.size(); }

private:
    std::unordered_map<const Layer*, Entry> m_entries;
    std::uint64_t m_frame = 0;
};

} // namespace detail
} // namespace velomi
