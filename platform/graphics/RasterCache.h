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

// Bitmaps of rasterized subtrees, kept while their layers live, within a budget of bytes: a
// frame that repaints only part of the window leaves the others' bitmaps for the next one.
class RasterCache {
public:
    explicit RasterCache(qint64 budgetBytes);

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

    // At the end of a frame of `root`, entries of layers that died or left its tree go, then the
    // least recently used ones until the rest fits the budget (the frame's own entries stay even
    // when they alone exceed it).
    void beginFrame() { ++m_frame; }
    void endFrame(const Layer& root);
    void clear() { m_entries.clear(); }
    [[nodiscard]] std::size_t size() const { return m_entries.size(); }
    [[nodiscard]] qint64 bytes() const;

private:
    std::unordered_map<const Layer*, Entry> m_entries;
    std::uint64_t m_frame = 0;
    qint64 m_budgetBytes = 0;
};

} // namespace detail
} // namespace velomi
