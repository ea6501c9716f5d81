/*
 * Turns the press style into animation steps and a touch rectangle; PressableButton builds one
 * from its current scale on each event.
 */
#include "kit/PressFeedback.h"

#include <algorithm>

namespace velomi {

std::optional<ScaleAnimation> PressFeedback::pressDown(bool reduceMotion) const
{
    if (reduceMotion)
        return std::nullopt;
    return ScaleAnimation { m_style.pressedScale, m_style.duration };
}

ScaleAnimation PressFeedback::pressUp() const
{
    return { 1, m_style.duration };
}

// Only a side below the minimum grows, split evenly on both ends: bounds 30 × 50 with minimum 44
// give dx = 7 and dy = 0, so the rect becomes 44 × 50 around the same centre.
Rect PressFeedback::hitRect(const Rect& bounds) const
{
    const double dx = std::max(0.0, m_style.minimumHitSide - bounds.width()) / 2;
    const double dy = std::max(0.0, m_style.minimumHitSide - bounds.height()) / 2;
    return bounds.insetBy(-dx, -dy);
}

} // namespace velomi
