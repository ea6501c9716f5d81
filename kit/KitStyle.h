#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

namespace velomi {

class Layer;

struct ShadowStyle {
    Color color;
    double opacity = 0;
    Size offset;
    double radius = 0;
};

void applyShadow(Layer& layer, const ShadowStyle& shadow);

// Shared metrics of the kit views.
struct KitStyle {
    // Cards and the toast float on the same soft shadow.
    static ShadowStyle cardShadow();
    static ShadowStyle gradientButtonShadow();
    static ShadowStyle channelTileShadow();

    static constexpr double kButtonCornerRadius = 14;
};

} // namespace velomi
