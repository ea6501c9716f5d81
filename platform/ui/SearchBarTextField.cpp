/*
 * Draws the field inside a search bar: a TextField with a rounded background, a clear button while
 * editing, and a magnifying glass at the leading edge. The text, editing and placeholder rects are
 * all the same rect. That rect leaves room for the glass on the leading side and a trailing inset,
 * and it is mirrored for right-to-left layout. create enables custom drawing, and draw paints the
 * glass on top of the base field's drawing.
 */
#include "platform/ui/SearchBarTextField.h"

#include "platform/graphics/Layer.h"
#include "platform/graphics/PainterStateGuard.h"

#include <QPainter>
#include <cmath>

namespace velomi {

std::shared_ptr<SearchBarTextField> SearchBarTextField::create(const SearchBarTextFieldStyle& style)
{
    auto field = std::shared_ptr<SearchBarTextField>(new SearchBarTextField(style));
    field->enableCustomDrawing();
    return field;
}

SearchBarTextField::SearchBarTextField(const SearchBarTextFieldStyle& style)
    : TextField(TextFieldStyle { style.fontSize })
    , m_searchStyle(style)
{
    setBackgroundColor(style.backgroundColor);
    layer()->setCornerRadius(style.cornerRadius);
    setClearButtonMode(TextFieldViewMode::WhileEditing);
    setAccessibilityTraits(AccessibilityTrait::SearchField);
}

Rect SearchBarTextField::textRect(const Rect& bounds) const
{
    const bool rtl = effectiveUserInterfaceLayoutDirection() == LayoutDirection::RightToLeft;
    const double lead = m_searchStyle.glassAreaWidth;
    const double trail = m_searchStyle.trailingInset;
    // In right-to-left layout the glass sits on the right, so the text starts after the trailing
    // inset. For example, width 200 with the defaults gives an x of 30 (6 in right-to-left) and a
    // width of 164, clamped at 0.
    return { bounds.x() + (rtl ? trail : lead), bounds.y(), std::max(0.0, bounds.width() - lead - trail),
        bounds.height() };
}

Rect SearchBarTextField::editingRect(const Rect& bounds) const
{
    // Editing and placeholder text share this rect, so the text does not shift when editing
    // begins.
    return textRect(bounds);
}

Rect SearchBarTextField::placeholderRect(const Rect& bounds) const
{
    return textRect(bounds);
}

Rect SearchBarTextField::glassRect() const
{
    const Rect b = bounds();
    const double d = m_searchStyle.glassDiameter;
    const double area = m_searchStyle.glassAreaWidth;
    const bool rtl = effectiveUserInterfaceLayoutDirection() == LayoutDirection::RightToLeft;
    // This is the centre of the leading square, measured from maxX in right-to-left layout.
    const double centreX = rtl ? b.maxX() - area / 2 : b.minX() + area / 2;
    // For example, a 36-high field at x 0 with the default 30-wide area and diameter 11 gives the
    // ring rect (8.5, 11.5, 11, 11).
    return { centreX - d / 2 - 1, b.midY() - d / 2 - 1, d, d };
}

void SearchBarTextField::draw(QPainter& painter, const Rect& rect) const
{
    // The base drawing comes first so the glass lands over the background; the guard restores the
    // painter's state when draw returns.
    TextField::draw(painter, rect);
    PainterStateGuard guard(painter);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(m_searchStyle.glassColor.toQColor());
    pen.setWidthF(m_searchStyle.glassStroke);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const Rect glass = glassRect();
    painter.drawEllipse(glass.toQRectF());
    // The handle leaves the ring at its lower right, at 45 degrees.
    const double r = glass.width() / 2;
    const QPointF centre = glass.center().toQPointF();
    const double k = std::sqrt(0.5);
    // k is cos 45°, so centre plus r·k lies on the ring. The handle runs another 0.75 r along the
    // diagonal; for example, r 5.5 gives a handle about 5.8 points long.
    painter.drawLine(centre + QPointF(r * k, r * k), centre + QPointF(r * k + r * 0.75, r * k + r * 0.75));
}

} // namespace velomi
