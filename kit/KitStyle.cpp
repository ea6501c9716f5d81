/*
 * Holds the kit's shadow presets and copies one onto a layer's four shadow properties. The fields
 * read colour, opacity, offset and radius, so the card shadow is ink at 0.08 opacity, 8 points
 * down, with radius 17.
 */
#include "kit/KitStyle.h"

#include "kit/Theme.h"
#include "platform/graphics/Layer.h"

namespace velomi {

void applyShadow(Layer& layer, const ShadowStyle& shadow)
{
    layer.setShadowColor(shadow.color);
    layer.setShadowOpacity(shadow.opacity);
    layer.setShadowOffset(shadow.offset);
    layer.setShadowRadius(shadow.radius);
}

ShadowStyle KitStyle::cardShadow()
{
    return { Theme::ink(), 0.08, { 0, 8 }, 17 };
}

ShadowStyle KitStyle::gradientButtonShadow()
{
    return { Theme::accentStrong(), 0.28, { 0, 8 }, 9 };
}

ShadowStyle KitStyle::channelTileShadow()
{
    return { Theme::ink(), 0.05, { 0, 1 }, 1 };
}

} // namespace velomi
