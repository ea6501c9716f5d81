/*
 * Turns press, enabled and reduce-motion changes into the scale the tile should animate to. It
 * remembers the last target, so a reset to 1 is skipped when the tile is already full size.
 */
#include "kit/ChannelTileHighlight.h"

namespace velomi {

std::optional<ScaleAnimation> ChannelTileHighlight::setHighlighted(
    bool highlighted, bool enabled, bool reduceMotion)
{
    if (enabled && !reduceMotion)
        return animateTo(highlighted ? m_style.highlightedScale : 1);
    // Example: a tile shrunk to 0.96 and then released under reduce motion still returns to 1.
    if (!highlighted && m_scale != 1)
        return animateTo(1);
    return std::nullopt;
}

std::optional<ScaleAnimation> ChannelTileHighlight::setEnabled(bool enabled)
{
    if (!enabled && m_scale != 1)
        return animateTo(1);
    return std::nullopt;
}

std::optional<ScaleAnimation> ChannelTileHighlight::animateTo(double scale)
{
    m_scale = scale;
    return ScaleAnimation { scale, m_style.duration };
}

} // namespace velomi
