#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace velomi {

class Layer;

namespace detail {

class FramePlan;

// For each layer that keeps the picture beneath it (Layer::keepsPictureBelow), the target's
// pixels as they were just before the layer was painted. A frame whose damage lies inside them
// copies them back instead of painting everything beneath the layer again, as long as the
// damage tracker saw nothing beneath change (the layer's below-version is the same).
class PictureBelowCache {
public:
    explicit PictureBelowCache(FramePlan& plan)
        : m_plan(plan)
    {
    }

    // The layer whose kept picture can stand in for everything painted before it inside
    // `needed` (device pixels) in a frame of `root`: the topmost such layer, or null.
    [[nodiscard]] const Layer* usable(const Layer& root, const QRect& needed) const;
    [[nodiscard]] const QImage* picture(const Layer& layer) const;
    [[nodiscard]] QPoint topLeft(const Layer& layer) const;

    // Called when painting reaches `layer` straight on the target, whose pixels inside `pixels`
    // hold exactly what lies beneath it. A new layer's picture is taken at once; after a change
    // beneath, only once the layer's below-version has held for two frames: beneath a still
    // scene, not beneath one that changes every frame.
    void offer(const Layer& layer, const QImage& target, const QRect& pixels);

    // Drops the pictures of layers that died or left `root`'s tree.
    void endFrame(const Layer& root);
    void clear() { m_entries.clear(); }

private:
    struct Entry {
        std::weak_ptr<const Layer> owner;
        std::uint64_t belowVersion = 0;
        QRect pixels;
        QImage image;
    };
    [[nodiscard]] const Entry* current(const Layer& layer) const;

    FramePlan& m_plan;
    std::unordered_map<const Layer*, Entry> m_entries;
};

} // namespace detail
} // namespace velomi
