#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/graphics/LayerExtent.h"

#include <QImage>
#include <QRect>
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
// visibility and opacity with its ancestors', paint mode, device pixels) and dropping what is
// retained beneath a layer when anything there changed. The painter then restores the topmost
// picture retained beneath a layer that this frame shows in place, and paints from there.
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

    // What lies beneath a layer that keeps it (keepsPictureBelow) or blurs it (a backdrop blur),
    // as the renderer last painted it: good until the damage tracker's walk sees a change there.
    struct Retained {
        QRect pixels; // of the target, just before the layer was painted
        QImage picture;
        QRect source; // the target's pixels a backdrop blur read, made at `device` and `sigma`
        QImage blurred;
        QTransform device;
        double sigma = 0;
    };
    // Null when nothing is retained for a live layer.
    [[nodiscard]] const Retained* retained(const Layer& layer) const;
    // Whether a blur of what lies beneath `layer`, covering `pixels` of the target, is retained.
    [[nodiscard]] bool keepsBlur(const Layer& layer, const QRect& pixels) const;
    void changeBelow(const Layer& layer);
    // Whether the last walk saw what lies beneath `layer` change.
    [[nodiscard]] bool changedBelow(const Layer& layer) const;
    // Called when painting reaches `layer` straight on the target, whose `pixels` hold exactly
    // what lies beneath it. Kept once what lies there has held for a frame, so that a picture
    // beneath a scene that changes on every frame is never copied.
    void keepPictureBelow(const Layer& layer, const QImage& target, const QRect& pixels);
    void keepBlur(const Layer& layer, const QImage& blurred, const QRect& source, const QTransform& device,
        double sigma);
    // The topmost layer of `root`'s tree this frame shows in place whose retained picture covers
    // `needed`; null when there is none.
    [[nodiscard]] const Layer* pictureBelowFor(const Layer& root, const QRect& needed);
    // Drops what is retained for layers that left `root`'s tree.
    void forgetOutside(const Layer& root);
    void clearRetained();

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
        std::uint64_t changedBelowAt = 0; // the walk that last saw a change beneath
        Retained retained;
    };
    Known& known(const Layer& layer);
    [[nodiscard]] const Known* find(const Layer& layer) const;
    const Known& measured(const Layer& layer);
    void retaining(const Layer& layer);

    double m_sigmaPerRadius = 0.5;
    std::unordered_map<const Layer*, Known> m_known;
    std::size_t m_prunedAt = 0;
    QTransform m_rootDevice;
    std::vector<Placed> m_frame;
    std::unordered_map<const Layer*, std::size_t> m_frameIndex;
    std::uint64_t m_walks = 0;
    // The layers something may be retained for.
    std::vector<const Layer*> m_retaining;
};

} // namespace detail
} // namespace velomi
