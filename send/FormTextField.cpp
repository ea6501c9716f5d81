/*
 * A text field that insets its text and editing rectangles by a leading and a trailing padding,
 * both zero until set. Each setter asks for a redraw only when the value actually changes. Both
 * rectangle overrides go through paddedRect with the view's effective layout direction, so the
 * leading padding sits on the left in left-to-right layouts and on the right otherwise.
 */
#include "send/FormTextField.h"

namespace velomi {

std::shared_ptr<FormTextField> FormTextField::create()
{
    auto field = std::shared_ptr<FormTextField>(new FormTextField());
    field->enableCustomDrawing();
    return field;
}

FormTextField::FormTextField()
    : TextField(TextFieldStyle {})
{
}

void FormTextField::setPaddingLeading(double padding)
{
    // An equal value returns early, so setting the same padding again causes no redraw.
    if (padding == m_paddingLeading)
        return;
    m_paddingLeading = padding;
    setNeedsDisplay();
}

void FormTextField::setPaddingTrailing(double padding)
{
    if (padding == m_paddingTrailing)
        return;
    m_paddingTrailing = padding;
    setNeedsDisplay();
}

Rect FormTextField::paddedRect(const Rect& bounds, double leading, double trailing, LayoutDirection direction)
{
    Rect rect = bounds;
    // Example: bounds at x 0 with width 300, leading 10 and trailing 20 give x 10 left-to-right
    // and x 20 right-to-left, and a width of 270 either way.
    rect.origin.x += direction == LayoutDirection::RightToLeft ? trailing : leading;
    rect.size.width -= leading + trailing;
    return rect;
}

Rect FormTextField::textRect(const Rect& bounds) const
{
    return paddedRect(bounds, m_paddingLeading, m_paddingTrailing, effectiveUserInterfaceLayoutDirection());
}

Rect FormTextField::editingRect(const Rect& bounds) const
{
    return paddedRect(bounds, m_paddingLeading, m_paddingTrailing, effectiveUserInterfaceLayoutDirection());
}

} // namespace velomi
