/*
 * A single-line text field control built on TextInput. It adds a placeholder (plain or
 * attributed), an optional clear button, a rounded border and horizontal scrolling that keeps the
 * caret in view. Focus is governed by an optional delegate, held weakly and locked for each call,
 * which can refuse beginning or ending editing, clearing and Return. Text changes funnel through
 * contentDidChange, which marks the layout stale, scrolls to the caret and updates size, display,
 * accessibility and input-method state. Methods that call out to the delegate or send actions
 * first take a strong reference to the field, so those callbacks cannot destroy it mid-call.
 */
#include "platform/ui/TextField.h"

#include "platform/graphics/Layer.h"
#include "platform/graphics/PainterStateGuard.h"
#include "platform/ui/AccessibilityNotifications.h"
#include "platform/ui/KeyboardCommand.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/Touch.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace velomi {

namespace {

// The X of the clear button's glyph spans this fraction of the button.
constexpr double kClearGlyphFraction = 0.28;

} // namespace

// Built through a shared_ptr so that the shared_from_this calls made later in callbacks have an
// owner to share.
std::shared_ptr<TextField> TextField::create(const TextFieldStyle& style)
{
    auto field = std::shared_ptr<TextField>(new TextField(style));
    field->enableCustomDrawing();
    return field;
}

// The field hands itself to TextInput as the owner, in single-line mode, so line breaks written by
// code become spaces.
TextField::TextField(const TextFieldStyle& style)
    : TextInput(*this, TextLineMode::SingleLine, Font::system(style.fontSize), style.textColor,
        style.caretWidth, style.selectionAlpha)
    , m_style(style)
{
    setIsAccessibilityElement(true);
}

TextField::~TextField() = default;

// --- Content

QString TextField::placeholder() const
{
    // An attributed placeholder wins; m_placeholder still mirrors its string, which draw falls
    // back on.
    return m_attributedPlaceholder ? m_attributedPlaceholder->string() : m_placeholder;
}

void TextField::setPlaceholder(const QString& placeholder)
{
    // Returns early only when no attributed placeholder is set, so setting the same plain string
    // still drops an attributed one.
    if (!m_attributedPlaceholder && m_placeholder == placeholder)
        return;
    m_placeholder = placeholder;
    m_attributedPlaceholder.reset();
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

void TextField::setAttributedPlaceholder(const AttributedText& placeholder)
{
    if (m_attributedPlaceholder == placeholder)
        return;
    m_attributedPlaceholder = placeholder;
    m_placeholder = placeholder.string();
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

void TextField::setClearButtonMode(TextFieldViewMode mode)
{
    if (m_clearButtonMode == mode)
        return;
    m_clearButtonMode = mode;
    // A full content refresh, because a shown or hidden clear button changes the active text rect
    // and with it the scroll and size.
    contentDidChange();
}

void TextField::setBorderStyle(TextFieldBorderStyle style)
{
    if (m_borderStyle == style)
        return;
    m_borderStyle = style;
    const bool rounded = style == TextFieldBorderStyle::RoundedRect;
    // The border colour is set in both styles; with a border width of 0 it is simply not drawn.
    layer()->setCornerRadius(rounded ? m_style.roundedRectCornerRadius : 0);
    layer()->setBorderWidth(rounded ? m_style.roundedRectBorderWidth : 0);
    layer()->setBorderColor(m_style.roundedRectBorderColor);
    contentDidChange();
}

// --- Editing

void TextField::setEnabled(bool enabled)
{
    Control::setEnabled(enabled);
    // A field disabled while editing gives up focus, so no further typing reaches it.
    if (!enabled && isEditing())
        resignFirstResponder();
    setNeedsDisplay();
}

bool TextField::canBecomeFocused() const
{
    return isEnabled();
}

// Not a button: Space and Return begin editing instead of pressing the field.
bool TextField::pressesBegan(const QKeyEvent& event)
{
    // Space and Return try to begin editing first; otherwise the press goes straight to View's
    // handler.
    return beginEditingForKey(event) || View::pressesBegan(event);
}

PointerStyle TextField::pointerStyle() const
{
    return isEnabled() ? PointerStyle::IBeam : PointerStyle::Automatic;
}

std::vector<ContextMenuItem> TextField::contextMenuItems(Point)
{
    return editingMenuItems();
}

bool TextField::canBecomeFirstResponder() const
{
    if (!isEnabled() || isHidden())
        return false;
    auto delegate = m_delegate.lock();
    // The delegate takes a non-const field, hence the const_cast; with no delegate the answer is
    // yes.
    return !delegate || delegate->textFieldShouldBeginEditing(const_cast<TextField&>(*this));
}

bool TextField::canResignFirstResponder() const
{
    auto delegate = m_delegate.lock();
    return !delegate || delegate->textFieldShouldEndEditing(const_cast<TextField&>(*this));
}

void TextField::didBecomeFirstResponder()
{
    // Holds the field alive while the delegate and action targets run, since any of them may drop
    // the last other owner.
    auto self = shared_from_this();
    beginEditingSession();
    contentDidChange();
    if (auto delegate = m_delegate.lock())
        delegate->textFieldDidBeginEditing(*this);
    sendActions(ControlEvent::EditingDidBegin);
}

void TextField::didResignFirstResponder()
{
    auto self = shared_from_this();
    endEditingSession();
    // Ends any drag and returns the text to its unscrolled start, which is how a field that is not
    // being edited is shown.
    m_touchMode = TouchMode::None;
    m_scrollX = 0;
    contentDidChange();
    if (auto delegate = m_delegate.lock())
        delegate->textFieldDidEndEditing(*this);
    sendActions(ControlEvent::EditingDidEnd);
}

void TextField::textDidChangeByUser()
{
    auto self = shared_from_this();
    contentDidChange();
    sendActions(ControlEvent::EditingChanged);
    // The caret moved with the edit, so the delegate also hears of a selection change.
    if (auto delegate = m_delegate.lock())
        delegate->textFieldDidChangeSelection(*this);
}

void TextField::selectionDidChange()
{
    // The caret may now be outside the visible width, so the scroll is recomputed before
    // repainting.
    scrollToCaret();
    setNeedsDisplay();
    KeyboardFocus::inputStateChanged(*this);
    AccessibilityNotifications::post(AccessibilityNotification::TextChanged, this);
    if (auto delegate = m_delegate.lock())
        delegate->textFieldDidChangeSelection(*this);
}

void TextField::contentDidChange()
{
    AccessibilityNotifications::post(AccessibilityNotification::TextChanged, this);
    invalidateTextLayout();
    scrollToCaret();
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
    // The accessibility value follows the text after every content change.
    setAccessibilityValue(text());
    KeyboardFocus::inputStateChanged(*this);
}

void TextField::textAlignmentDidChange()
{
    setNeedsDisplay();
}

void TextField::textNeedsDisplay()
{
    setNeedsDisplay();
}

QString TextField::accessibilityLabel() const
{
    const QString own = Control::accessibilityLabel();
    // Without a label of its own the field is announced by its placeholder.
    return own.isEmpty() ? placeholder() : own;
}

// --- Geometry

bool TextField::isClearButtonVisible() const
{
    // An empty field never shows the clear button, whatever the mode.
    if (!hasText())
        return false;
    switch (m_clearButtonMode) {
    case TextFieldViewMode::Never:
        return false;
    case TextFieldViewMode::WhileEditing:
        return isEditing();
    case TextFieldViewMode::UnlessEditing:
        return !isEditing();
    case TextFieldViewMode::Always:
        return true;
    }
    return false;
}

Rect TextField::textRect(const Rect& bounds) const
{
    if (m_borderStyle == TextFieldBorderStyle::RoundedRect)
        return bounds.insetBy(m_style.roundedRectInset, 0);
    return bounds;
}

Rect TextField::editingRect(const Rect& bounds) const
{
    return textRect(bounds);
}

Rect TextField::placeholderRect(const Rect& bounds) const
{
    return textRect(bounds);
}

Rect TextField::clearButtonRect(const Rect& bounds) const
{
    const double d = m_style.clearButtonDiameter;
    const bool rtl = effectiveUserInterfaceLayoutDirection() == LayoutDirection::RightToLeft;
    // Example: bounds 0 to 200 wide, margin 6, diameter 16, left to right: x = 200 - 6 - 16 = 178,
    // centred vertically.
    const double x
        = rtl ? bounds.minX() + m_style.clearButtonMargin : bounds.maxX() - m_style.clearButtonMargin - d;
    return { x, bounds.midY() - d / 2, d, d };
}

Rect TextField::activeTextRect() const
{
    Rect rect = isEditing() ? editingRect(bounds()) : textRect(bounds());
    if (!isClearButtonVisible())
        return rect;
    // Keep the text clear of the button, whatever an override returned.
    const Rect button = clearButtonRect(bounds());
    const double gap = m_style.clearButtonMargin;
    // Example: rect x 8 and width 184 (maxX 192), button minX 178, gap 6: width = min(192, 172) -
    // 8 = 164. A button on the left moves the rect's left edge instead.
    if (button.midX() >= rect.midX())
        rect.size.width = std::max(0.0, std::min(rect.maxX(), button.minX() - gap) - rect.x());
    else {
        const double left = std::max(rect.minX(), button.maxX() + gap);
        rect.size.width = std::max(0.0, rect.maxX() - left);
        rect.origin.x = left;
    }
    return rect;
}

double TextField::textLayoutWidth() const
{
    return activeTextRect().width();
}

Point TextField::textOrigin() const
{
    const Rect rect = activeTextRect();
    const double height = editingLayout().usedSize().height;
    // The text is centred vertically by its laid-out height and shifted left by the horizontal
    // scroll.
    return { rect.x() - m_scrollX, rect.y() + (rect.height() - height) / 2 };
}

void TextField::scrollToCaret()
{
    invalidateTextLayout();
    // Only the field being edited scrolls; the others need no layout for it (a field being built
    // would otherwise lay its text out for every property set).
    if (!isEditing()) {
        m_scrollX = 0;
        return;
    }
    const Rect rect = activeTextRect();
    const auto& layout = editingLayout();
    // Text no wider than the rect never scrolls.
    const double overflow = layout.usedSize().width - rect.width();
    if (overflow <= 0) {
        m_scrollX = 0;
        return;
    }
    // Example: rect width 100, text width 300 (overflow 200), caret maxX 250 at scroll 0: 250
    // exceeds 100, so the scroll becomes 150, within the left-to-right range 0 to 200.
    const Rect caret = layout.caretRect(caretDisplayIndex(), m_style.caretWidth);
    if (caret.minX() - m_scrollX < 0)
        m_scrollX = caret.minX();
    else if (caret.maxX() - m_scrollX > rect.width())
        m_scrollX = caret.maxX() - rect.width();
    // A right-to-left text scrolls from the right edge; keep the scroll inside the text.
    const double start = layout.isRightToLeft() ? layout.usedSize().width - rect.width() : 0;
    m_scrollX = std::clamp(m_scrollX, std::min(0.0, start), std::max(overflow, 0.0));
}

Size TextField::sizeThatFits(Size) const
{
    // Measures in a separate layout, so the editing layout and its chunks are untouched; with no
    // text the placeholder sets the width.
    TextEditingModelLayout measure;
    measure.layout(hasText() ? editingModel().displayText() : placeholder(), layoutRequest(0));
    double width = measure.usedSize().width;
    // The height comes from the font's line height, so an empty field and a filled one report the
    // same height.
    double height = font().lineHeight();
    if (m_borderStyle == TextFieldBorderStyle::RoundedRect) {
        width += 2 * m_style.roundedRectInset;
        height += 2 * m_style.roundedRectInset;
    }
    if (isClearButtonVisible())
        width += m_style.clearButtonDiameter + 2 * m_style.clearButtonMargin;
    // Rounded up to whole units, so a fractional text width is never cut.
    return { std::ceil(width), std::ceil(height) };
}

LayoutSize TextField::intrinsicContentSize() const
{
    const Size size = sizeThatFits({});
    return { size.width, size.height };
}

// --- Drawing

void TextField::draw(QPainter& painter, const Rect&) const
{
    PainterStateGuard guard(painter);
    const Rect rect = activeTextRect();
    // Display text includes marked text, so a composition in progress also hides the placeholder.
    if (editingModel().displayText().isEmpty()) {
        if (!placeholder().isEmpty()) {
            const Rect area = placeholderRect(bounds());
            AttributedText text = m_attributedPlaceholder.value_or(AttributedText(m_placeholder));
            TextBlock block(text, font(), m_style.placeholderColor);
            block.layout(area.width(), 1);
            // The placeholder reads right to left unless the field forces left to right, when
            // either the interface direction or the placeholder's own text is right to left.
            const bool rtl = !(semanticContentAttribute() == SemanticContentAttribute::ForceLeftToRight)
                && (effectiveUserInterfaceLayoutDirection() == LayoutDirection::RightToLeft
                    || text.string().isRightToLeft());
            block.draw(painter, area, textAlignment(), rtl);
        }
    }
    {
        // Clipped to the active rect, so scrolled text never paints under the padding or the clear
        // button.
        PainterStateGuard clip(painter);
        painter.setClipRect(rect.toQRectF());
        drawEditingText(painter);
    }
    if (isClearButtonVisible())
        drawClearButton(painter, clearButtonRect(bounds()));
}

void TextField::drawClearButton(QPainter& painter, const Rect& rect) const
{
    PainterStateGuard guard(painter);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_style.clearButtonColor.toQColor());
    painter.drawEllipse(rect.toQRectF());
    QPen pen(m_style.clearButtonGlyphColor.toQColor());
    // Example: a 20-wide button gets a 2-wide stroke; each end of the X lies 20 * 0.28 / 2 = 2.8
    // from the centre on both axes, since the sqrt(2) factors cancel.
    pen.setWidthF(rect.width() * 0.1);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const double arm = rect.width() * kClearGlyphFraction / 2 * std::sqrt(2.0);
    const QPointF c = rect.center().toQPointF();
    painter.drawLine(c + QPointF(-arm, -arm) / std::sqrt(2.0), c + QPointF(arm, arm) / std::sqrt(2.0));
    painter.drawLine(c + QPointF(-arm, arm) / std::sqrt(2.0), c + QPointF(arm, -arm) / std::sqrt(2.0));
}

void TextField::tintColorDidChange()
{
    Control::tintColorDidChange();
    setNeedsDisplay();
}

void TextField::userInterfaceLayoutDirectionDidChange()
{
    Control::userInterfaceLayoutDirectionDidChange();
    // A direction change can move the clear button to the other side and flip natural alignment.
    contentDidChange();
}

void TextField::boundsSizeDidChange(Size oldSize)
{
    Control::boundsSizeDidChange(oldSize);
    // A new width changes the active rect and thus how far the text must scroll to show the caret.
    invalidateTextLayout();
    scrollToCaret();
    setNeedsDisplay();
}

// --- Touches: a tap focuses and places the caret; a drag while editing selects; double and triple
// taps select a word and everything.

void TextField::touchesBegan(const Touch& touch)
{
    if (!isEnabled())
        return;
    const Point point = touch.location(*this);
    // A negative inset grows the rect, so touches within the slop around the button still count.
    const Rect clear
        = clearButtonRect(bounds()).insetBy(-m_style.clearButtonTouchSlop, -m_style.clearButtonTouchSlop);
    if (isClearButtonVisible() && clear.contains(point)) {
        m_touchMode = TouchMode::Clear;
        return;
    }
    // A field that is not editing takes focus only when the touch ends inside it, not on touch
    // down.
    if (!isEditing()) {
        m_touchMode = TouchMode::Tap;
        return;
    }
    m_touchMode = TouchMode::Select;
    selectAtTouch(touch);
}

void TextField::touchesMoved(const Touch& touch)
{
    if (m_touchMode == TouchMode::Select)
        extendSelectionWithTouch(touch);
}

void TextField::touchesEnded(const Touch& touch)
{
    auto self = shared_from_this();
    // The mode is reset on every path out, so a later touch starts clean.
    const TouchMode mode = std::exchange(m_touchMode, TouchMode::None);
    const Point point = touch.location(*this);
    if (mode == TouchMode::Clear) {
        const Rect clear
            = clearButtonRect(bounds()).insetBy(-m_style.clearButtonTouchSlop, -m_style.clearButtonTouchSlop);
        // Clears only if the touch lifts within the button's slop area; dragging off cancels.
        if (clear.contains(point))
            clearByUser();
        return;
    }
    if (mode == TouchMode::Tap && bounds().contains(point) && becomeFirstResponder())
        placeCaretAt(point);
}

void TextField::touchesCancelled(const Touch&)
{
    m_touchMode = TouchMode::None;
}

void TextField::clearByUser()
{
    auto self = shared_from_this();
    if (auto delegate = m_delegate.lock(); delegate && !delegate->textFieldShouldClear(*this))
        return;
    // Clearing goes through the editing path, so a field not yet editing must first become first
    // responder, which the delegate may refuse.
    if (!isEditing() && !becomeFirstResponder())
        return;
    // The composition is dropped first, so it is not committed later onto the emptied text.
    model().discardMarkedText();
    // Replace records the clear for undo and returns false when the text was already empty, which
    // then sends no change notifications.
    if (model().replace(0, int(text().size()), {}))
        textDidChangeByUser();
}

// --- Keys and input method

void TextField::returnPressed()
{
    auto self = shared_from_this();
    if (auto delegate = m_delegate.lock(); delegate && !delegate->textFieldShouldReturn(*this))
        return;
    sendActions(ControlEvent::PrimaryActionTriggered);
    // As on the platform: Return ends editing only when someone listens for that.
    if (actionCount(ControlEvent::EditingDidEndOnExit) > 0) {
        sendActions(ControlEvent::EditingDidEndOnExit);
        resignFirstResponder();
    }
}

bool TextField::performOwnCommand(const KeyboardCommand& command)
{
    // Only Return is taken here; false leaves every other command to other handlers.
    if (command.kind != KeyboardCommandKind::InsertNewline)
        return false;
    returnPressed();
    return true;
}

bool TextField::isInputEnabled() const
{
    return isEnabled();
}

Qt::InputMethodHints TextField::inputHints() const
{
    return inputMethodHints(keyboardType(), m_contentType);
}

} // namespace velomi
