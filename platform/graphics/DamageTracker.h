#pragma once

#include "platform/graphics/FramePlan.h"

#include <QRect>
#include <QRegion>
#include <QTransform>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace velomi {

class Layer;
class Renderer;

// Which device pixels of a layer tree's picture may differ from the last frame painted. A layer
// marks itself on every change that shows (bounds, position, transform, opacity, content, a
// sublayer added: Layer::setNeedsDisplay); such a subtree is repainted where it was and where it
// is now, and a removed subtree where it was.
//
// A backdrop blur reads what lies around its shape. When damage beneath it reaches what it reads,
// the damage grows to all it reads, so the blur sees what a full repaint would. Damage that only
// falls on it from above (a toast's shadow) grows nothing while the painter still holds the blur
// made since anything beneath last changed, retained in the frame plan. Each such change, and any
// change beneath a layer that keeps the picture below it, drops what is retained beneath the layer.
class DamageTracker {
public:
    explicit DamageTracker(double shadowSigmaPerRadius = 0.5);
    // Tracks the damage of the target `renderer` paints, sharing what it knows of the layers.
    explicit DamageTracker(Renderer& renderer);
    ~DamageTracker();
    DamageTracker(const DamageTracker&) = delete;
    DamageTracker& operator=(const DamageTracker&) = delete;

    // The part of `pixels` (the target's device rect) to repaint for `root`, painted at
    // `devicePixelRatio` with its superlayer space at the target's origin: all of it on the first
    // call, after invalidate() and when the ratio changes. Clears the tree's change marks and
    // notes where every layer paints now, so one tracker serves one target.
    [[nodiscard]] QRegion collect(Layer& root, double devicePixelRatio, const QRect& pixels);
    // The next collect() returns the whole target (its pixels were lost or are unknown).
    void invalidate() { m_full = true; }
    // Whether `root` is as the last collect() saw it: nothing changed since, so what the renderer
    // retains beneath layers is still what lies there.
    [[nodiscard]] bool isCurrent(const Layer& root) const;
    // Whether the last collect() saw what lies beneath `layer` change (and dropped what the
    // renderer retained of it).
    [[nodiscard]] bool changedBelow(const Layer& layer) const;

private:
    // A visible layer whose picture depends on what lies beneath it, as met on a walk.
    struct Reader {
        const Layer* layer = nullptr;
        QRect reads; // device pixels: a blur's shape and reach, or all of the target
        QRect shape; // device pixels the blur paints
        bool changedBelow = false;
        bool grown = false;
    };

    using Record = detail::FramePlan::Placed;

    void walk(const Layer& layer, std::size_t superlayer, bool covered, QRegion& damage);
    void growForBackdrops(QRegion& damage, const QRect& pixels);
    // The last walk's record of `layer`, marked as met again; null for a layer it did not meet.
    const Record* previous(const Layer& layer);

    std::shared_ptr<detail::FramePlan> m_plan;
    double m_ratio = 0;
    bool m_full = true;
    const Layer* m_seenRoot = nullptr;
    std::uint64_t m_seenVersion = 0;
    // Rebuilt on every walk, in paint order (the walk's records go to the plan).
    std::vector<Reader> m_readers;
    // The last walk's records, which of them this walk met, and where each layer's lies (made on
    // the first layer met out of its old place).
    std::vector<Record> m_previous;
    std::vector<bool> m_met;
    std::unordered_map<const Layer*, std::size_t> m_previousIndex;
};

} // namespace velomi
