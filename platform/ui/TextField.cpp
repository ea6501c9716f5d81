#include "platform/ui/TextField.h"

#include "platform/graphics/Layer.h"
#include "platform/graphics/PainterStateGuard.h"
#include "platform/ui/KeyboardEditing.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/Touch.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace velomi {

namespace {

// The X of the clear button's glyph spans this fraction of the button.
constexpr double kClearGlyphFraction = 0.28;

} // namespace

std::shared_ptr<TextField> TextField::create(const TextFieldStyle& style)
{
    auto field = std::shared_ptr<TextField>(new TextField(style));
    field->enableCustomDrawing();
    return field;
}

TextField::TextField(const TextFieldStyle& style)
    : m_style(style)
    , m_font(Font::system(style.fontSize))
    , m_textColor(style.textColor)
{
    setIsAccessibilityElement(true);
}

TextField::~TextField() = default;

// --- Content

void TextField::setText(const QString& text)
{
    if (text == m_model.text() && !m_model.hasMarkedText())
        return;
    m_model.setText(text);
    contentDidChange();
}

void TextField::setFont(const Font& font)
{
    if (m_font == font)
        return;
    m_font = font;
    contentDidChange();
}

void TextField::setTextColor(const Color& color)
{
    if (m_textColor == color)
        return;
    m_textColor = color;
    setNeedsDisplay();
}

void TextField::setTextAlignment(TextAlignment alignment)
{
    if (m_alignment == alignment)
        return;
    m_alignment = alignment;
    m_layoutValid = false;
    setNeedsDisplay();
}

QString TextField::placeholder() const
{
    return m_attributedPlaceholder ? m_attributedPlaceholder->string() : m_placeholder;
}

void TextField::setPlaceholder(const QString& placeholder)
{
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
    contentDidChange();
}

void TextField::setBorderStyle(TextFieldBorderStyle style)
{
    if (m_borderStyle == style)
        return;
    m_borderStyle = style;
    const bool rounded = style == TextFieldBorderStyle::RoundedRect;
    layer()->setCornerRadius(rounded ? m_style.roundedRectCornerRadius : 0);
    layer()->setBorderWidth(rounded ? m_style.roundedRectBorderWidth : 0);
    layer()->setBorderColor(m_style.roundedRectBorderColor);
    contentDidChange();
}

// --- Editing

void TextField::setEnabled(bool enabled)
{
    Control::setEnabled(enabled);
    if (!enabled && m_editing)
        resignFirstResponder();
    setNeedsDisplay();
}

bool TextField::becomeFirstResponder() { return KeyboardFocus::makeFirstResponder(shared_from_this()); }

bool TextField::resignFirstResponder() { return KeyboardFocus::resignFirstResponder(this); }

bool TextField::isFirstResponder() const { return KeyboardFocus::isFirstResponder(this); }

bool TextField::canBecomeFirstResponder() const
{
    if (!isEnabled() || isHidden())
        return false;
    auto delegate = m_delegate.lock();
    return !delegate || delegate->textFieldShouldBeginEditing(const_cast<TextField&>(*this));
}

bool TextField::canResignFirstResponder() const
{
    auto delegate = m_delegate.lock();
    return !delegate || delegate->textFieldShouldEndEditing(const_cast<TextField&>(*this));
}

void TextField::didBecomeFirstResponder()
{
    auto self = shared_from_this();
    m_editing = true;
    m_model.breakUndoCoalescing();
    m_model.setCursorPosition(int(m_model.text().size()));
    contentDidChange();
    if (auto delegate = m_delegate.lock())
        delegate->textFieldDidBeginEditing(*this);
    sendActions(ControlEvent::EditingDidBegin);
}

void TextField::didResignFirstResponder()
{
    auto self = shared_from_this();
    m_editing = false;
    m_touchMode = TouchMode::None;
    m_model.discardMarkedText();
    m_model.setCursorPosition(m_model.cursorPosition());
    m_scrollX = 0;
    contentDidChange();
    if (auto delegate = m_delegate.lock())
        delegate->textFieldDidEndEditing(*this);
    sendActions(ControlEvent::EditingDidEnd);
}

void TextField::setSelectedRange(int start, int end)
{
    m_model.setSelection(start, end);
    selectionDidChange();
}

void TextField::selectAll()
{
    m_model.selectAll();
    selectionDidChange();
}

void TextField::copy() { KeyboardEditing::copy(m_model); }

void TextField::cut()
{
    if (KeyboardEditing::cut(m_model))
        textDidChangeByUser();
}

void TextField::paste()
{
    if (KeyboardEditing::paste(m_model))
        textDidChangeByUser();
}

void TextField::textDidChangeByUser()
{
    auto self = shared_from_this();
    contentDidChange();
    sendActions(ControlEvent::EditingChanged);
    if (auto delegate = m_delegate.lock())
        delegate->textFieldDidChangeSelection(*this);
}

void TextField::selectionDidChange()
{
    scrollToCaret();
    setNeedsDisplay();
    KeyboardFocus::inputStateChanged(*this);
    if (auto delegate = m_delegate.lock())
        delegate->textFieldDidChangeSelection(*this);
}

void TextField::contentDidChange()
{
    m_layoutValid = false;
    scrollToCaret();
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
    setAccessibilityValue(m_model.text());
    KeyboardFocus::inputStateChanged(*this);
}

QString TextField::accessibilityLabel() const
{
    const QString own = Control::accessibilityLabel();
    return own.isEmpty() ? placeholder() : own;
}

// --- Geometry

bool TextField::isClearButtonVisible() const
{
    if (!hasText())
        return false;
    switch (m_clearButtonMode) {
    case TextFieldViewMode::Never:
        return false;
    case TextFieldViewMode::WhileEditing:
        return m_editing;
    case TextFieldViewMode::UnlessEditing:
        return !m_editing;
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

Rect TextField::editingRect(const Rect& bounds) const { return textRect(bounds); }

Rect TextField::placeholderRect(const Rect& bounds) const { return textRect(bounds); }

Rect TextField::clearButtonRect(const Rect& bounds) const
{
    const double d = m_style.clearButtonDiameter;
    const bool rtl = effectiveUserInterfaceLayoutDirection() == LayoutDirection::RightToLeft;
    const double x = rtl ? bounds.minX() + m_style.clearButtonMargin : bounds.maxX() - m_style.clearButtonMargin - d;
    return { x, bounds.midY() - d / 2, d, d };
}

Rect TextField::activeTextRect() const
{
    Rect rect = m_editing ? editingRect(bounds()) : textRect(bounds());
    if (!isClearButtonVisible())
        return rect;
    // Keep the text clear of the button, whatever an override returned.
    const Rect button = clearButtonRect(bounds());
    const double gap = m_style.clearButtonMargin;
    if (button.midX() >= rect.midX())
        rect.size.width = std::max(0.0, std::min(rect.maxX(), button.minX() - gap) - rect.x());
    else {
        const double left = std::max(rect.minX(), button.maxX() + gap);
        rect.size.width = std::max(0.0, rect.maxX() - left);
        rect.origin.x = left;
    }
    return rect;
}

TextEditingLayoutRequest TextField::layoutRequest(double width) const
{
    TextEditingLayoutRequest request { m_font };
    request.width = width;
    request.wrapping = TextWrapping::None;
    request.alignment = m_alignment;
    request.direction = semanticContentAttribute() == SemanticContentAttribute::ForceLeftToRight
        ? TextDirection::LeftToRight
        : TextDirection::Natural;
    return request;
}

const TextEditingModelLayout& TextField::editingLayout() const
{
    if (!m_layoutValid) {
        m_layout.layout(m_model, layoutRequest(activeTextRect().width()));
        m_layoutValid = true;
    }
    return m_layout;
}

Point TextField::textOrigin() const
{
    const Rect rect = activeTextRect();
    const double height = editingLayout().usedSize().height;
    return { rect.x() - m_scrollX, rect.y() + (rect.height() - height) / 2 };
}

std::optional<Rect> TextField::caretRect() const
{
    if (!m_editing)
        return std::nullopt;
    const Point origin = textOrigin();
    const int index = m_model.displayIndex(m_model.cursorPosition()) + m_model.markedCursor();
    return editingLayout().caretRect(index, m_style.caretWidth).translated(origin.x, origin.y);
}

void TextField::scrollToCaret()
{
    m_layoutValid = false;
    const Rect rect = activeTextRect();
    const auto& layout = editingLayout();
    const double overflow = layout.usedSize().width - rect.width();
    if (!m_editing || overflow <= 0) {
        m_scrollX = 0;
        return;
    }
    const int index = m_model.displayIndex(m_model.cursorPosition()) + m_model.markedCursor();
    const Rect caret = layout.caretRect(index, m_style.caretWidth);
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
    TextEditingModelLayout measure;
    measure.layout(hasText() ? m_model.displayText() : placeholder(), layoutRequest(0));
    double width = measure.usedSize().width;
    double height = m_font.lineHeight();
    if (m_borderStyle == TextFieldBorderStyle::RoundedRect) {
        width += 2 * m_style.roundedRectInset;
        height += 2 * m_style.roundedRectInset;
    }
    if (isClearButtonVisible())
        width += m_style.clearButtonDiameter + 2 * m_style.clearButtonMargin;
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
    if (m_model.displayText().isEmpty()) {
        if (!placeholder().isEmpty()) {
            const Rect area = placeholderRect(bounds());
            AttributedText text = m_attributedPlaceholder.value_or(AttributedText(m_placeholder));
            TextBlock block(text, m_font, m_style.placeholderColor);
            block.layout(area.width(), 1);
            const bool rtl = !(semanticContentAttribute() == SemanticContentAttribute::ForceLeftToRight)
                && (effectiveUserInterfaceLayoutDirection() == LayoutDirection::RightToLeft
                    || text.string().isRightToLeft());
            block.draw(painter, area, m_alignment, rtl);
        }
    }
    {
        PainterStateGuard clip(painter);
        painter.setClipRect(rect.toQRectF());
        TextEditingPaint paint;
        paint.textColor = m_textColor;
        if (m_editing) {
            const Color tint = tintColor();
            paint.selectionColor = tint.withAlpha(tint.alpha() * m_style.selectionAlpha);
            paint.caretColor = m_model.hasSelection() ? std::nullopt : std::optional<Color>(tint);
            paint.caretWidth = m_style.caretWidth;
        }
        const int selectionStart = m_model.displayIndex(m_model.selectionStart());
        const int selectionEnd = m_model.displayIndex(m_model.selectionEnd());
        const std::optional<int> caret = m_editing
            ? std::optional<int>(m_model.displayIndex(m_model.cursorPosition()) + m_model.markedCursor())
            : std::nullopt;
        editingLayout().draw(painter, textOrigin(), paint, selectionStart, selectionEnd, caret);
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
    contentDidChange();
}

void TextField::boundsSizeDidChange(Size oldSize)
{
    Control::boundsSizeDidChange(oldSize);
    m_layoutValid = false;
    scrollToCaret();
    setNeedsDisplay();
}

// --- Touches: a tap focuses and places the caret; a drag while editing selects; double and triple
// taps select a word and everything.

int TextField::modelPositionAt(Point point) const
{
    const Point origin = textOrigin();
    const int index = editingLayout().indexAt({ point.x - origin.x, point.y - origin.y });
    return m_model.modelPosition(index);
}

void TextField::touchesBegan(const Touch& touch)
{
    if (!isEnabled())
        return;
    const Point point = touch.location(*this);
    const Rect clear = clearButtonRect(bounds()).insetBy(-m_style.clearButtonTouchSlop, -m_style.clearButtonTouchSlop);
    if (isClearButtonVisible() && clear.contains(point)) {
        m_touchMode = TouchMode::Clear;
        return;
    }
    if (!m_editing) {
        m_touchMode = TouchMode::Tap;
        return;
    }
    m_touchMode = TouchMode::Select;
    const int position = modelPositionAt(point);
    if (touch.tapCount == 2)
        m_model.selectWordAt(position);
    else if (touch.tapCount >= 3)
        m_model.selectAll();
    else
        m_model.setCursorPosition(position);
    m_goalX.reset();
    selectionDidChange();
}

void TextField::touchesMoved(const Touch& touch)
{
    if (m_touchMode != TouchMode::Select || touch.tapCount > 1)
        return;
    m_model.setCursorPosition(modelPositionAt(touch.location(*this)), SelectionChange::Extend);
    selectionDidChange();
}

void TextField::touchesEnded(const Touch& touch)
{
    auto self = shared_from_this();
    const TouchMode mode = std::exchange(m_touchMode, TouchMode::None);
    const Point point = touch.location(*this);
    if (mode == TouchMode::Clear) {
        const Rect clear = clearButtonRect(bounds()).insetBy(-m_style.clearButtonTouchSlop, -m_style.clearButtonTouchSlop);
        if (clear.contains(point))
            clearByUser();
        return;
    }
    if (mode == TouchMode::Tap && bounds().contains(point) && becomeFirstResponder()) {
        m_model.setCursorPosition(modelPositionAt(point));
        selectionDidChange();
    }
}

void TextField::touchesCancelled(const Touch&) { m_touchMode = TouchMode::None; }

void TextField::clearByUser()
{
    auto self = shared_from_this();
    if (auto delegate = m_delegate.lock(); delegate && !delegate->textFieldShouldClear(*this))
        return;
    if (!m_editing && !becomeFirstResponder())
        return;
    m_model.discardMarkedText();
    if (m_model.replace(0, int(m_model.text().size()), {}))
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

bool TextField::keyPressed(const QKeyEvent& event)
{
    if (!m_editing)
        return false;
    auto self = shared_from_this();
    const KeyboardCommand command = KeyboardCommand::from(event);
    if (command.kind == KeyboardCommandKind::InsertNewline) {
        returnPressed();
        return true;
    }
    const KeyboardEditResult result = KeyboardEditing::perform(command, m_model, editingLayout(), m_goalX);
    if (result.textChanged)
        textDidChangeByUser();
    else if (result.selectionChanged)
        selectionDidChange();
    return result.handled;
}

void TextField::inputMethodEvent(const QInputMethodEvent& event)
{
    if (!m_editing)
        return;
    const QString before = m_model.displayText();
    const bool changed = m_model.applyInputMethodEvent(event);
    if (changed) {
        textDidChangeByUser();
    } else if (m_model.displayText() != before) {
        contentDidChange();
    } else {
        selectionDidChange();
    }
}

QVariant TextField::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        return isEnabled();
    case Qt::ImHints:
        return int(inputMethodHints(m_keyboardType, m_contentType));
    case Qt::ImCursorRectangle:
        if (const auto caret = caretRect())
            return convert(*caret, nullptr).toQRectF();
        return QRectF();
    case Qt::ImFont:
        return m_font.toQFont();
    case Qt::ImCursorPosition:
        return m_model.cursorPosition();
    case Qt::ImAnchorPosition:
        return m_model.anchor();
    case Qt::ImSurroundingText:
        return m_model.text();
    case Qt::ImCurrentSelection:
        return m_model.selectedText();
    default:
        return {};
    }
}

} // namespace velomi
