/*
 * Arithmetic for a row swipe: reveal turns a drag into the row's offset, outcome decides how the
 * drag ends, and restingReveal gives the offset for that outcome. Negative widths are clamped to 0
 * when the tracker is built.
 */
#include "platform/ui/SwipeActionTracker.h"

#include <algorithm>

namespace velomi {

SwipeActionTracker::SwipeActionTracker(
    double buttonsWidth, double rowWidth, bool fullSwipeEnabled, const SwipeActionTrackerStyle& style)
    : m_buttonsWidth(std::max(0.0, buttonsWidth))
    , m_rowWidth(std::max(0.0, rowWidth))
    , m_fullSwipe(fullSwipeEnabled)
    , m_style(style)
{
}

double SwipeActionTracker::reveal(double startReveal, double travel) const
{
    const double raw = std::max(0.0, startReveal + travel);
    if (raw <= m_buttonsWidth)
        return raw;
    if (m_fullSwipe)
        return std::min(raw, m_rowWidth);
    // Without full swipe, drag past the buttons is damped; for example, buttons 150 and raw 230
    // give 150 + 80 × 0.25 = 170.
    return m_buttonsWidth + (raw - m_buttonsWidth) * m_style.overdragResistance;
}

SwipeActionTracker::Outcome SwipeActionTracker::outcome(double reveal, double velocity) const
{
    if (m_buttonsWidth <= 0)
        return Outcome::Close;
    // A full swipe needs both the fraction of the row and more than the buttons' width, and it is
    // checked before flicks.
    if (m_fullSwipe && reveal >= m_rowWidth * m_style.fullSwipeFraction && reveal > m_buttonsWidth)
        return Outcome::FullSwipe;
    if (velocity >= m_style.flickVelocity)
        return Outcome::Open;
    if (velocity <= -m_style.flickVelocity)
        return Outcome::Close;
    // With no flick, the row opens from half the buttons' width on; for example, buttons 150 and a
    // reveal of 75 give Open.
    return reveal >= m_buttonsWidth / 2 ? Outcome::Open : Outcome::Close;
}

double SwipeActionTracker::restingReveal(Outcome outcome) const
{
    switch (outcome) {
    case Outcome::Close:
        return 0;
    case Outcome::Open:
        return m_buttonsWidth;
    case Outcome::FullSwipe:
        return m_rowWidth;
    }
    return 0;
}

} // namespace velomi
