#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QTransform>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

namespace velomi {

class Layer;

namespace detail {

class FramePlan;

// The last blurred backdrop of each frosted layer. A frame that repaints the layer over pixels
// that did not change reuses the blur, found one of two ways: the damage tracker vouches that
// nothing beneath changed since the blur was made (the layer's below-version is the same), which
// lets a frame repaint only part of the layer (a toast's shadow falling on it); or the pixels read
// are compared with the ones kept (comparing them costs a fraction of blurring them).
class BackdropCache {
public:
    explicit BackdropCache(FramePlan& plan)
        : m_plan(plan)
    {
    }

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
    // When the pixels read are `fresh` (repainted in this frame), a found picture is then known
    // good for the layer's current below-version.
    [[nodiscard]] const QImage* find(
        const Layer& layer, const Placement& placement, const QImage& backdrop, bool fresh);
    // The picture kept for `layer` when nothing beneath it changed since it was made, made with
    // `device` and `sigma` from pixels covering `source`; null otherwise. `source` is where its
    // top left lies in the backdrop.
    struct Kept {
        const QImage& blurred;
        QPoint source;
    };
    [[nodiscard]] std::optional<Kept> findUnchanged(
        const Layer& layer, const QTransform& device, double sigma, const QRect& source) const;
    // Whether findUnchanged() can serve any part of `source` for the layer at its current
    // below-version (so the layer may repaint a part without reading what lies beneath).
    [[nodiscard]] bool keeps(const Layer& layer, const QRect& source) const;
    // Keeps `blurred` with a copy of the pixels of `backdrop` it was made from, at the layer's
    // current below-version.
    void store(const Layer& layer, const Placement& placement, const QImage& backdrop, const QImage& blurred);
    // Whether a picture is kept for `layer` at all: its first blur has been made.
    [[nodiscard]] bool holdsAny(const Layer& layer) const { return m_entries.count(&layer) != 0; }
    // Drops the pictures of layers that died or left `root`'s tree.
    void endFrame(const Layer& root);
    void clear() { m_entries.clear(); }

private:
    struct Entry;
    [[nodiscard]] const Entry* current(const Layer& layer) const;

    struct Entry {
        std::weak_ptr<const Layer> owner;
        std::uint64_t belowVersion = 0;
        Placement placement;
        QImage read; // the backdrop's pixels at placement.source, in its own format
        QImage blurred;
    };
    FramePlan& m_plan;
    std::unordered_map<const Layer*, Entry> m_entries;
};

} // namespace detail
} // namespace velomi
