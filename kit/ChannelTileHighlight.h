#pragma once

#include "kit/PressFeedback.h"

#include <optional>

namespace velomi {

struct ChannelTileHighlightStyle {
    double highlightedScale = 0.96;
    double duration = 0.15;
};

// The channel tile's scale while a finger is on it. An enabled tile follows the highlight
// (not under reduce motion). A tile that is shrunk when it gets disabled, or when reduce motion
// comes on mid-press, still goes back to full size, so it never stays shrunk after release.
class ChannelTileHighlight {
public:
    explicit ChannelTileHighlight(const ChannelTileHighlightStyle& style = {})
        : m_style(style)
    {
    }

    [[nodiscard]] std::optional<ScaleAnimation> setHighlighted(
        bool highlighted, bool enabled, bool reduceMotion);
    [[nodiscard]] std::optional<ScaleAnimation> setEnabled(bool enabled);

    // The scale the tile was last sent to.
    [[nodiscard]] double scale() const { return m_scale; }

private:
    std::optional<ScaleAnimation> animateTo(double scale);

    ChannelTileHighlightStyle m_style;
    double m_scale = 1;
};

} // namespace velomi
