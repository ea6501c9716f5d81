#pragma once

namespace velomi {

struct SwipeActionTrackerStyle {
    // Past the buttons' width a swipe without full-swipe moves the row this fraction of the finger.
    double overdragResistance = 0.25;
    // A full swipe needs the row dragged this fraction of its width.
    double fullSwipeFraction = 0.6;
    // A flick this fast (points per second, towards the buttons) opens the row whatever the reveal.
    double flickVelocity = 400;
};

// Follows a horizontal drag on a table row and decides how it ends, in "reveal" units: how far
// the row's content has moved aside to show the buttons (0 closed, buttonsWidth open).
class SwipeActionTracker {
public:
    enum class Outcome { Close, Open, FullSwipe };

    SwipeActionTracker(double buttonsWidth, double rowWidth, bool fullSwipeEnabled,
        const SwipeActionTrackerStyle& style = {});

    [[nodiscard]] double buttonsWidth() const { return m_buttonsWidth; }
    // The reveal for a drag that started at `startReveal` and has moved `travel` points towards
    // the buttons (negative: back towards closed). Never below 0.
    [[nodiscard]] double reveal(double startReveal, double travel) const;
    // How a drag ends at `reveal` with `velocity` (points per second, positive towards the buttons).
    [[nodiscard]] Outcome outcome(double reveal, double velocity) const;
    // Where the row comes to rest for an outcome.
    [[nodiscard]] double restingReveal(Outcome outcome) const;

private:
    double m_buttonsWidth = 0;
    double m_rowWidth = 0;
    bool m_fullSwipe = false;
    SwipeActionTrackerStyle m_style;
};

} // namespace velomi
