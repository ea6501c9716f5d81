/*
 * Recognizes a pan that begins within edgeWidth of its view's leading edge and moves mostly
 * across, towards the trailing side. The leading edge is the right one when the view's layout is
 * right-to-left. Both checks are added on top of the base pan's own acceptance.
 */
#include "platform/controllers/ScreenEdgePanGestureRecognizer.h"

#include "platform/ui/View.h"

#include <cmath>

namespace velomi {

std::shared_ptr<ScreenEdgePanGestureRecognizer> ScreenEdgePanGestureRecognizer::create(
    const ScreenEdgePanStyle& style)
{
    return std::shared_ptr<ScreenEdgePanGestureRecognizer>(new ScreenEdgePanGestureRecognizer(style));
}

ScreenEdgePanGestureRecognizer::ScreenEdgePanGestureRecognizer(const ScreenEdgePanStyle& style)
    : PanGestureRecognizer(PanGestureStyle {})
    , m_style(style)
{
}

bool ScreenEdgePanGestureRecognizer::acceptsTranslation(Point t) const
{
    // Mirrors x so that positive means towards the trailing side: in right-to-left layouts a move
    // of -30 counts as 30.
    const double across = isRightToLeft() ? -t.x : t.x;
    return across > 0 && std::abs(t.x) > std::abs(t.y) && PanGestureRecognizer::acceptsTranslation(t);
}

bool ScreenEdgePanGestureRecognizer::isRightToLeft() const
{
    auto attached = view();
    return attached && attached->effectiveUserInterfaceLayoutDirection() == LayoutDirection::RightToLeft;
}

bool ScreenEdgePanGestureRecognizer::acceptsStart(Point rootPoint) const
{
    auto attached = view();
    if (!attached)
        return false;
    // A null target converts from root coordinates into the view's own, so the edge test can use
    // its bounds.
    const Point p = attached->convertFrom(rootPoint, nullptr);
    const Rect b = attached->bounds();
    return isRightToLeft() ? p.x >= b.maxX() - m_style.edgeWidth : p.x <= b.minX() + m_style.edgeWidth;
}

} // namespace velomi
