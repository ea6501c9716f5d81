#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QTransform>
#include <memory>
#include <unordered_map>

namespace velomi {

class Layer;

namespace detail {

// The last blurred backdrop of each frosted layer, with the pixels it was made from: a frame that
// blurs the same pixels again (comparing them costs a fraction of blurring them) takes the kept
// blur instead. A blur of what the damage tracker saw unchanged is retained in the frame plan.
class BackdropCache {
public:
    // Where and how a blur was made.
    struct Placement {
        QRect source; // the pixels read, in the backdrop's coordinates
        QPoint topLeft; // where the picture goes in the painter's device (a group's buffer)
        QTransform device; // the layer's bounds to the backdrop's pixels
        double sigma = 0;
        bool operator==(const Placement&) const = default;
    };

    // The picture kept for `layer` when it was made at `placement` from the very pixels that
    // `backdrop` holds there now; null otherwise. Reads the backdrop in place, copying nothing.
    [[nodiscard]] const QImage* find(
        const Layer& layer, const Placement& placement, const QImage& backdrop) const;
    // Keeps `blurred` with a copy of the pixels of `backdrop` it was made from.
    void store(const Layer& layer, const Placement& placement, const QImage& backdrop, const QImage& blurred);
    // Whether a picture is kept for `layer` at all: its first blur has been made.
    [[nodiscard]] bool holdsAny(const Layer& layer) const { return m_entries.count(&layer) != 0; }
    // Drops the pictures of layers that died or left `root`'s tree.
    void endFrame(const Layer& root);
    void clear() { m_entries.clear(); }

private:
    struct Entry {
        std::weak_ptr<const Layer> owner;
        Placement placement;
        QImage read; // the backdrop's pixels at placement.source, in its own format
        QImage blurred;
    };
    std::unordered_map<const Layer*, Entry> m_entries;
};

} // namespace detail
} // namespace velomi
