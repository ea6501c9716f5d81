#pragma once

#include "platform/graphics/Geometry.h"

#include <optional>

namespace velomi {

// A change of a control's scale transform, to be animated over `duration` seconds.
struct ScaleAnimation {
    double scale = 1;
    double duration = 0;

    friend bool operator==(const ScaleAnimation&, const ScaleAnimation&) = default;
};

struct PressFeedbackStyle {
    double pressedScale = 0.97;
    double duration = 0.14;
    // Small buttons still answer touches in a band this wide, centred on them.
    double minimumHitSide = 44;
};

// The press rules of kit buttons: shrink while pressed (not under reduce motion), always
// animate back on release, and a touch area of at least 44 × 44 points.
class PressFeedback {
public:
    explicit PressFeedback(const PressFeedbackStyle& style = {})
        : m_style(style)
    {
    }

    // Touch down or drag enter. Nothing to animate under reduce motion.
    [[nodiscard]] std::optional<ScaleAnimation> pressDown(bool reduceMotion) const;
    // Drag exit, touch up (inside or outside) or cancel: back to identity, reduce motion or not.
    [[nodiscard]] ScaleAnimation pressUp() const;

    // The bounds grown to the minimum side on each axis where they are smaller.
    [[nodiscard]] Rect hitRect(const Rect& bounds) const;
    // Half-open like every rect test: the grown rect's right and bottom edges are outside.
    [[nodiscard]] bool hits(const Rect& bounds, Point point) const { return hitRect(bounds).contains(point); }

    [[nodiscard]] const PressFeedbackStyle& style() const { return m_style; }

private:
    PressFeedbackStyle m_style;
};

} // namespace velomi
