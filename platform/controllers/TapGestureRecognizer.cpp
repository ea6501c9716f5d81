/*
 * Recognizes one tap by comparing each touch position, in root coordinates, with where the touch
 * went down. A move beyond the allowed distance fails the gesture at once. Lifting within that
 * distance ends it as recognized.
 */
#include "platform/controllers/TapGestureRecognizer.h"

#include "platform/ui/Touch.h"

#include <cmath>

namespace velomi {

std::shared_ptr<TapGestureRecognizer> TapGestureRecognizer::create(const TapGestureStyle& style)
{
    return std::shared_ptr<TapGestureRecognizer>(new TapGestureRecognizer(style));
}

TapGestureRecognizer::TapGestureRecognizer(const TapGestureStyle& style)
    : m_style(style)
{
}

void TapGestureRecognizer::touchBegan(const Touch& touch)
{
    m_start = touch.rootLocation;
}

void TapGestureRecognizer::touchMoved(const Touch& touch)
{
    const Point d = touch.rootLocation - m_start;
    // Straight-line distance from the start: with the default 10, a move of (6, 8) is exactly 10
    // and still counts, while (6, 9) is about 10.8 and fails.
    if (state() == GestureState::Possible && std::hypot(d.x, d.y) > m_style.allowableMovement)
        setState(GestureState::Failed);
}

void TapGestureRecognizer::touchEnded(const Touch& touch)
{
    // A gesture that already left Possible keeps its state; otherwise the lift point is checked
    // once more, as it can lie further out than any reported move.
    if (state() != GestureState::Possible)
        return;
    const Point d = touch.rootLocation - m_start;
    setState(std::hypot(d.x, d.y) > m_style.allowableMovement ? GestureState::Failed : GestureState::Ended);
}

} // namespace velomi
