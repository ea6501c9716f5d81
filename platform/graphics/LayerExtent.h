#pragma once

#include "platform/graphics/Geometry.h"

#include <QTransform>
#include <memory>

namespace velomi {

class Layer;

namespace detail {

// What the renderer and the damage tracker agree on about where a layer paints.

// A kept group's picture is placed on whole device pixels, up to half a pixel from its exact
// place: every measure of where a subtree paints, or what it covers for sure, allows a pixel.
constexpr int kPlacementSlack = 1;

// Below half a step of 8-bit alpha nothing of the layer can show.
[[nodiscard]] bool isVisible(const Layer& layer);
// masksToBounds clips the shadow away with everything else.
[[nodiscard]] bool hasShadow(const Layer& layer);
// The layer's own drawing, widened where a draw hook may overhang.
[[nodiscard]] Rect ownDrawingRect(const Layer& layer);
[[nodiscard]] Rect shadowRect(const Layer& layer, double sigmaPerRadius);
// How far a Gaussian of this standard deviation in device pixels reaches, in whole pixels.
[[nodiscard]] int blurReach(double sigma);
// A backdrop blur's standard deviation in the device pixels of `device`.
[[nodiscard]] double backdropSigma(const Layer& layer, const QTransform& device);
// Whether a cache entry's layer still lives in `root`'s tree.
[[nodiscard]] bool livesIn(const std::weak_ptr<const Layer>& owner, const Layer& root);
// Drops the entries of a per-layer cache whose layers died or left `root`'s tree.
template <typename Map> void forgetLayersOutside(Map& entries, const Layer& root)
{
    std::erase_if(entries, [&root](const auto& item) { return !livesIn(item.second.owner, root); });
}

// How the painter puts a visible layer on its target (FramePlan::mode).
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

} // namespace detail
} // namespace velomi
