#pragma once

#include "platform/graphics/Geometry.h"

#include <QTransform>

namespace velomi {

class Layer;

namespace detail {

// What the renderer and the damage tracker agree on about where a layer paints.

// Below half a step of 8-bit alpha nothing of the layer can show.
[[nodiscard]] bool isVisible(const Layer& layer);
// masksToBounds clips the shadow away with everything else.
[[nodiscard]] bool hasShadow(const Layer& layer);
// The layer's own drawing, widened where a draw hook may overhang.
[[nodiscard]] Rect ownDrawingRect(const Layer& layer);
[[nodiscard]] Rect shadowRect(const Layer& layer, double sigmaPerRadius);
// How far the subtree paints, in the layer's bounds coordinates (memoized per content version).
[[nodiscard]] Rect paintExtent(const Layer& layer, double sigmaPerRadius);
// Whether a visible backdrop blur in the subtree makes its picture depend on what lies beneath.
[[nodiscard]] bool readsBackdrop(const Layer& layer, double sigmaPerRadius);
// How far a backdrop blur of this standard deviation in device pixels reads around its shape.
[[nodiscard]] int backdropReach(double sigma);

// How the painter puts a visible layer on its target with the device transform `device`.
struct PaintMode {
    enum class Kind { InPlace, Group, Rasterized };
    Kind kind = Kind::InPlace;
    // A square, axis-aligned mask: an exact clip rect rather than an antialiased mask.
    bool rectClip = false;
    // The group's buffer is cut to the rounded shape.
    bool masked = false;
    // The group's picture is kept between frames and placed on whole device pixels.
    bool keptWhole = false;
    bool operator==(const PaintMode&) const = default;
};
[[nodiscard]] PaintMode paintMode(const Layer& layer, const QTransform& device, double sigmaPerRadius);

} // namespace detail
} // namespace velomi
