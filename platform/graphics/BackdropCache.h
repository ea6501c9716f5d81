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

// The last blurred backdrop of each frosted layer. A frame that repaints the layer over pixels
// that did not change (damage beside it, a toast's shadow falling on it) reuses the blur: the
// key holds the pixels read, so a picture is reused only for the very same input (comparing them
// costs a fraction of blurring them).
class BackdropCache {
public:
    // Where and how a blur was made.
    struct Placement {
        QRect source; // the pixels read, in the backdrop's coordinates
        QPoint topLeft;
        QTransform device;
        double sigma = 0;
        bool operator==(const Placement&) const = default;
    };

    // The picture kept for `layer` when it was made at `placement` from the very pixels that
    // `backdrop` holds there now; null otherwise. Reads the backdrop in place, copying nothing.
    [[nodiscard]] const QImage* find(
        const Layer& layer, const Placement& placement, const QImage& backdrop) const;
    // Keeps `blurred` with a copy of the pixels of `backdrop` it was made from.
    void store(const Layer& layer, const Placement& placement, const QImage& backdrop, const QImage& blurred);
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
