#pragma once

#include <QRect>
#include <QRegion>
#include <QTransform>
#include <vector>

namespace velomi {

class Layer;

// Which device pixels of a layer tree's picture may differ from the last frame painted. A layer
// marks itself on every change that shows (bounds, position, transform, opacity, content, a
// sublayer added: Layer::setNeedsDisplay); such a subtree is repainted where it was and where it
// is now, and a removed subtree where it was. A backdrop blur reads what lies around its shape,
// so damage touching one grows to all it reads, and the blur sees what a full repaint would.
class DamageTracker {
public:
    explicit DamageTracker(double shadowSigmaPerRadius = 0.5);

    // The part of `pixels` (the target's device rect) to repaint for `root`, painted at
    // `devicePixelRatio` with its superlayer space at the target's origin: all of it on the first
    // call, after invalidate() and when the ratio changes. Clears the tree's change marks and
    // notes where every layer paints now, so one tracker serves one target.
    [[nodiscard]] QRegion collect(Layer& root, double devicePixelRatio, const QRect& pixels);
    // The next collect() returns the whole target (its pixels were lost or are unknown).
    void invalidate() { m_full = true; }

private:
    void walk(const Layer& layer, const QTransform& superDevice, bool covered, bool visible, QRegion& damage);

    double m_sigmaPerRadius = 0.5;
    double m_ratio = 0;
    bool m_full = true;
    // What each visible backdrop blur reads, in device pixels (rebuilt on every walk).
    std::vector<QRect> m_backdrops;
};

} // namespace velomi
