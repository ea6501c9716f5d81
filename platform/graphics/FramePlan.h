#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/graphics/LayerExtent.h"

#include <QTransform>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace velomi {

class Layer;

namespace detail {

// What the renderer knows of the layers of the trees it paints, by layer identity: the damage
// tracker, the caches and the painter all read it here, so they agree. A layer's entry goes with
// the layer; nothing of it is kept on the layer itself.
class FramePlan {
public:
    explicit FramePlan(double sigmaPerRadius)
        : m_sigmaPerRadius(sigmaPerRadius)
    {
    }

    [[nodiscard]] double sigmaPerRadius() const { return m_sigmaPerRadius; }
    // How far the subtree paints, in the layer's bounds coordinates (kept per content version).
    [[nodiscard]] Rect extent(const Layer& layer);
    // Whether a visible backdrop blur in the subtree makes its picture depend on what lies beneath.
    [[nodiscard]] bool readsBackdrop(const Layer& layer);
    // How the painter puts the visible layer on its target with the device transform `device`.
    [[nodiscard]] PaintMode mode(const Layer& layer, const QTransform& device);

    // The damage tracker's count of changes to what lies beneath a layer that reads it (a backdrop
    // blur) or keeps it (keepsPictureBelow): a picture made from it is good while this holds.
    [[nodiscard]] std::uint64_t belowVersion(const Layer& layer);
    void changeBelow(const Layer& layer);

private:
    struct Known {
        std::weak_ptr<const Layer> owner;
        std::uint64_t version = ~std::uint64_t(0);
        Rect extent;
        bool readsBackdrop = false;
        std::uint64_t belowVersion = 0;
    };
    Known& known(const Layer& layer);
    const Known& measured(const Layer& layer);

    double m_sigmaPerRadius = 0.5;
    std::unordered_map<const Layer*, Known> m_known;
    std::size_t m_prunedAt = 0;
};

} // namespace detail
} // namespace velomi
