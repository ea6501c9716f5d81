#pragma once

class QBrush;
class QPainter;

namespace velomi {

struct RoundedRect;

namespace detail {

// Fill a rounded rectangle, or the ring of a border just inside its outline. Under a
// transform that only scales and moves, the flat parts go as rectangles snapped to device
// pixels and only the four corners as small antialiased paths: antialiasing one large
// rounded outline costs several times more. Other transforms fill one path.
void fillRoundedRect(QPainter& painter, const RoundedRect& shape, const QBrush& brush);
void fillRoundedBorder(QPainter& painter, const RoundedRect& shape, double width, const QBrush& brush);

} // namespace detail
} // namespace velomi
