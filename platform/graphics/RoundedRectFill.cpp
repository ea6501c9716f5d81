/*
 * Fills a rounded rectangle, or the ring of its border, as cheaply as the painter's transform
 * allows. When the device transform only scales and moves, snappedGrid puts the inner edges of the
 * four corner boxes on whole device pixels, and fillPieces paints each corner as a small path from
 * cornerPiece and the flat parts as rectangles through fillRectangle. Under any other transform,
 * or when the snapped corner boxes would cross, the whole outline is filled as one path instead,
 * with the border's hole cut out by the even-odd rule.
 */
#include "platform/graphics/RoundedRectFill.h"

#include "platform/graphics/BezierPath.h"
#include "platform/graphics/RoundedRect.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <optional>

namespace velomi::detail {

namespace {

// Where the corner boxes end, in the painter's coordinates, on whole device pixels.
struct Grid {
    double left = 0; // right edge of the left corner boxes
    double right = 0; // left edge of the right corner boxes
    // lower edge of the top corner boxes
    double top = 0;
    // upper edge of the bottom corner boxes
    double bottom = 0;
};

// Rounds each inner edge outwards to the pixel grid (ceil on the left and top, floor on the right
// and bottom), so a box only ever grows. Example: a scale of 2 with no translation, minX 0 and
// reach 3.3 give device x 6.6, which rounds up to 7, so grid.left is 3.5.
std::optional<Grid> snappedGrid(const QPainter& painter, const RoundedRect& shape, double minimum)
{
    const QTransform device = painter.deviceTransform();
    // Rotation, skew and mirroring are refused; under a negative scale, ceil and floor would move
    // the edges inwards in the painter's coordinates.
    if (device.type() > QTransform::TxScale || device.m11() <= 0 || device.m22() <= 0)
        return std::nullopt;
    const Rect& r = shape.rect;
    const double reach = shape.cornerReach();
    const RectCorners& c = shape.corners;
    // A side that touches no rounded corner still gets `minimum`, so that the border's strips end
    // inside the corner boxes.
    auto extent = [&](bool a, bool b) { return std::max((a || b) ? reach : 0.0, minimum); };
    auto toX = [&](double deviceX) { return (deviceX - device.dx()) / device.m11(); };
    auto toY = [&](double deviceY) { return (deviceY - device.dy()) / device.m22(); };
    auto deviceX = [&](double x) { return x * device.m11() + device.dx(); };
    auto deviceY = [&](double y) { return y * device.m22() + device.dy(); };
    Grid grid;
    grid.left = toX(std::ceil(deviceX(r.minX() + extent(c.topLeft, c.bottomLeft))));
    grid.right = toX(std::floor(deviceX(r.maxX() - extent(c.topRight, c.bottomRight))));
    grid.top = toY(std::ceil(deviceY(r.minY() + extent(c.topLeft, c.topRight))));
    grid.bottom = toY(std::floor(deviceY(r.maxY() - extent(c.bottomLeft, c.bottomRight))));
    // Crossed boxes would leave the middle with a negative size.
    if (grid.left > grid.right || grid.top > grid.bottom)
        return std::nullopt;
    return grid;
}

// One corner box, drawn in the frame of the top-left corner and mirrored into place: the
// outline's curve, and with a width, the inner outline's curve cut out of it.
QPainterPath cornerPiece(QPointF corner, double sx, double sy, double boxWidth, double boxHeight,
    CornerShape outer, double width, CornerShape inner)
{
    // Maps box coordinates into place: u runs along the top edge away from the corner and v runs
    // down the side, and a sign of -1 mirrors the piece into the right or bottom corner.
    auto at = [&](double u, double v) { return QPointF(corner.x() + sx * u, corner.y() + sy * v); };
    QPainterPath path;
    path.moveTo(at(0, boxHeight));
    path.lineTo(at(0, outer.reach));
    if (outer.reach > 0)
        path.cubicTo(at(0, outer.control), at(outer.control, 0), at(outer.reach, 0));
    path.lineTo(at(boxWidth, 0));
    // With no width, the piece is the whole box less the part outside the curve.
    if (width <= 0) {
        path.lineTo(at(boxWidth, boxHeight));
    } else {
        // With a width, the path comes back along the inner edge at depth `width` and goes round
        // the inset shape's corner, whose origin sits at (width, width).
        path.lineTo(at(boxWidth, width));
        path.lineTo(at(width + inner.reach, width));
        if (inner.reach > 0)
            path.cubicTo(at(width + inner.control, width), at(width, width + inner.control),
                at(width, width + inner.reach));
        path.lineTo(at(width, boxHeight));
    }
    path.closeSubpath();
    return path;
}

// The tolerance absorbs rounding from the transform, so a mapped edge at 2.9999999999 still counts
// as whole.
bool isWhole(double value)
{
    return std::abs(value - std::round(value)) < 1e-9;
}

void fillRectangle(QPainter& painter, const QRectF& rect, const QBrush& brush)
{
    // On whole device pixels antialiasing changes nothing, except under a clip, where Qt's
    // antialiased fill leaves the last pixel inside the clip a shade short of full cover: the
    // seam a repaint of a damaged region would leave.
    const QTransform& device = painter.deviceTransform();
    const QRectF pixels = device.mapRect(rect);
    const bool aligned = device.type() <= QTransform::TxScale && isWhole(pixels.left())
        && isWhole(pixels.top()) && isWhole(pixels.right()) && isWhole(pixels.bottom());
    if (!aligned || !painter.testRenderHint(QPainter::Antialiasing)) {
        painter.fillRect(rect, brush);
        return;
    }
    // Only this one hint changes, so it is set back directly after the fill.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(rect, brush);
    painter.setRenderHint(QPainter::Antialiasing, true);
}

void fillPieces(
    QPainter& painter, const RoundedRect& shape, const Grid& grid, double width, const QBrush& brush)
{
    const Rect& r = shape.rect;
    const RectCorners& c = shape.corners;
    const CornerShape round = shape.cornerShape();
    // The inner corners come from the inset shape, so their radius shrinks by the width. Square
    // corners get an empty shape, with zero reach, which cornerPiece draws square.
    const CornerShape innerRound = width > 0 ? shape.insetBy(width).cornerShape() : CornerShape {};
    auto outer = [&](bool rounded) { return rounded ? round : CornerShape {}; };
    auto inner = [&](bool rounded) { return rounded ? innerRound : CornerShape {}; };
    const double leftBox = grid.left - r.minX();
    const double rightBox = r.maxX() - grid.right;
    const double topBox = grid.top - r.minY();
    const double bottomBox = r.maxY() - grid.bottom;
    painter.fillPath(
        cornerPiece({ r.minX(), r.minY() }, 1, 1, leftBox, topBox, outer(c.topLeft), width, inner(c.topLeft)),
        brush);
    painter.fillPath(cornerPiece({ r.maxX(), r.minY() }, -1, 1, rightBox, topBox, outer(c.topRight), width,
                         inner(c.topRight)),
        brush);
    painter.fillPath(cornerPiece({ r.minX(), r.maxY() }, 1, -1, leftBox, bottomBox, outer(c.bottomLeft),
                         width, inner(c.bottomLeft)),
        brush);
    painter.fillPath(cornerPiece({ r.maxX(), r.maxY() }, -1, -1, rightBox, bottomBox, outer(c.bottomRight),
                         width, inner(c.bottomRight)),
        brush);
    const double middleWidth = grid.right - grid.left;
    const double middleHeight = grid.bottom - grid.top;
    // The three bands tile the space between the corners. Example: a rect from 0 to 100 with the
    // grid at 10 and 90 gives a top band x 10–90, y 0–10, a full-width middle band y 10–90, and a
    // bottom band x 10–90, y 90–100.
    if (width <= 0) {
        fillRectangle(painter, QRectF(grid.left, r.minY(), middleWidth, topBox), brush);
        fillRectangle(painter, QRectF(r.minX(), grid.top, r.width(), middleHeight), brush);
        fillRectangle(painter, QRectF(grid.left, grid.bottom, middleWidth, bottomBox), brush);
    } else {
        fillRectangle(painter, QRectF(grid.left, r.minY(), middleWidth, width), brush);
        fillRectangle(painter, QRectF(grid.left, r.maxY() - width, middleWidth, width), brush);
        fillRectangle(painter, QRectF(r.minX(), grid.top, width, middleHeight), brush);
        fillRectangle(painter, QRectF(r.maxX() - width, grid.top, width, middleHeight), brush);
    }
}

} // namespace

void fillRoundedRect(QPainter& painter, const RoundedRect& shape, const QBrush& brush)
{
    if (shape.rect.isEmpty())
        return;
    if (shape.isRectangular()) {
        fillRectangle(painter, shape.rect.toQRectF(), brush);
        return;
    }
    // No minimum: the corner boxes only need to clear the curves.
    if (const auto grid = snappedGrid(painter, shape, 0))
        fillPieces(painter, shape, *grid, 0, brush);
    else
        painter.fillPath(shape.path().toQPainterPath(), brush);
}

void fillRoundedBorder(QPainter& painter, const RoundedRect& shape, double width, const QBrush& brush)
{
    if (shape.rect.isEmpty() || width <= 0)
        return;
    // When the width reaches half of the shorter side, the grid route is skipped and the ring is
    // filled as one path instead.
    const double half = std::min(shape.rect.width(), shape.rect.height()) / 2;
    const RoundedRect inner = shape.insetBy(width);
    // The minimum makes every corner box at least `width` deep, so the strips at 207–210 fit
    // between the boxes.
    const auto grid = width < half ? snappedGrid(painter, shape, width) : std::nullopt;
    if (grid) {
        fillPieces(painter, shape, *grid, width, brush);
        return;
    }
    // The hole lies wholly inside the outline, so even-odd filling cuts it out.
    QPainterPath ring = shape.path().toQPainterPath();
    // When the inset leaves no rectangle, only the outline is filled, which covers the whole
    // shape.
    if (!inner.rect.isEmpty())
        ring.addPath(inner.path().toQPainterPath());
    ring.setFillRule(Qt::OddEvenFill);
    painter.fillPath(ring, brush);
}

} // namespace velomi::detail
