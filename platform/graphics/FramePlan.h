#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/graphics/LayerExtent.h"

#include <QTransform>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace velomi {

class Layer;

namespace detail {

// What the renderer knows of the layers of the trees it paints, by layer identity: the damage
// tracker, the caches and the painter all read it here, so they agree. A layer's entry goes with
// the layer; nothing of it is kept on the layer itself.
//
// A frame: the damage tracker walks the tree once, placing every layer here (device transform,
// visibility and opacity with its ancestors', paint mode, device pixels) and counting up the
// below-version of a layer when anything beneath it changed. The painter then takes the topmost
// picture kept beneath a layer that still holds and that this frame shows in place, and the
// caches keep their pictures for as long as the below-version they were made at.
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

    // One layer as the damage tracker's walk of this frame met it, in paint order.
    struct Placed {
        static constexpr std::size_t kNone = ~std::size_t(0);
        const Layer* layer = nullptr;
        std::size_t superlayer = kNone; // its superlayer's index in the frame
        QTransform device;
        // It and every layer above it show, at the product of their opacities.
        bool visible = false;
        double opacity = 0;
        PaintMode mode;
        Rect painted; // device pixels the visible subtree covers
    };
    // Starts this frame's walk of a tree whose superlayer space maps to device pixels by
    // `rootDevice`; returns the last frame's layers.
    std::vector<Placed> beginFrame(const QTransform& rootDevice);
    void place(const Placed& placed) { m_frame.push_back(placed); }
    [[nodiscard]] const std::vector<Placed>& frame() const { return m_frame; }
    [[nodiscard]] const QTransform& rootDevice() const { return m_rootDevice; }
    // This frame's record of `layer`; null for a layer the walk did not meet.
    [[nodiscard]] const Placed* placed(const Layer& layer);
    // Whether `layer` shows and is painted straight on the target: every layer above it paints
    // in place (no group buffer between them) within the tree of `root`.
    [[nodiscard]] bool showsInPlace(const Layer& layer, const Layer& root);
    // Where the visible layers above `layer` clip it to, in device pixels.
    [[nodiscard]] QRect clipAbove(const Placed& placed) const;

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
    QTransform m_rootDevice;
    std::vector<Placed> m_frame;
    std::unordered_map<const Layer*, std::size_t> m_frameIndex;
};

} // namespace detail
} // namespace velomi
