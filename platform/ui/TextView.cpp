#include "platform/ui/TextView.h"

#include "platform/graphics/PainterStateGuard.h"
#include "platform/ui/KeyboardEditing.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/TextViewDelegate.h"
#include "platform/ui/Touch.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace velomi {

namespace {

// Widths closer than this lay out the same.
constexpr double kWidthTolerance = 0.01;

// The content the text is painted on: as large as the text, scrolled with the rest of the content.
class TextSurface : public View {
public:
    static std::shared_ptr<TextSurface> create(const std::shared_ptr<TextView>& owner)
    {
        auto surface = std::shared_ptr<TextSurface>(new TextSurface(owner));
        surface->enableCustomDrawing();
        return surface;
    }

protected:
    explicit TextSurface(const std::shared_ptr<TextView>& owner)
        : m_owner(owner)
    {
        // Touches go to the text view itself, which places the caret.
        setUserInteractionEnabled(false);
    }

    void draw(QPainter& painter, const Rect&) const override
    {
        if (auto owner = m_owner.lock())
            owner->drawText(painter);
    }

private:
    std::weak_ptr<TextView> m_owner;
};

} // namespace

std::shared_ptr<TextView> TextView::create(const TextViewStyle& style)
{
    auto view = std::shared_ptr<TextView>(new TextView(style));
    view->m_surface = TextSurface::create(view);
    view->addSubview(view->m_surface);
    return view;
}

TextView::TextView(const TextViewStyle& style)
    : ScrollView(ScrollViewStyle {})
    , m_style(style)
    , m_font(Font::system(style.fontSize))
    , m_textColor(style.textColor)
    , m_inset(style.textContainerInset)
    , m_padding(style.lineFragmentPadding)
{
    setIsAccessibilityElement(true);
    setShowsHorizontalScrollIndicator(false);
}

TextView::~TextView() = default;

// --- Content

void TextView::setText(const QString& text)
{
    if (text == m_model.text() && !m_model.hasMarkedText())
        return;
    m_model.setText(text);
    contentDidChange();
}

void TextView::setFont(const Font& font)
{
    if (m_font == font)
        return;
    m_font = font;
    contentDidChange();
}

void TextView::setTextColor(const Color& color)
{
    if (m_textColor == color)
        return;
    m_textColor = color;
    m_surface->setNeedsDisplay();
}

void TextView::setTextAlignment(TextAlignment alignment)
{
    if (m_alignment == alignment)
        return;
    m_alignment = alignment;
    contentDidChange();
}

void TextView::setTextContainerInset(const EdgeInsets& inset)
{
    if (m_inset == inset)
        return;
    m_inset = inset;
    contentDidChange();
}

void TextView::setLineFragmentPadding(double padding)
{
    if (m_padding == padding)
        return;
    m_padding = padding;
    contentDidChange();
}

void TextView::setEditable(bool editable)
{
    if (m_editable == editable)
        return;
    m_editable = editable;
    if (!editable)
        resignFirstResponder();
}

void TextView::contentDidChange()
{
    m_layoutValid = false;
    m_intrinsicWidth = -1;
    invalidateIntrinsicContentSize();
    setNeedsLayout();
    m_surface->setNeedsDisplay();
    setAccessibilityValue(m_model.text());
    KeyboardFocus::inputStateChanged(*this);
}

// --- Layout

double TextView::textWidth(double viewWidth) const
{
    return std::max(0.0, viewWidth - m_inset.horizontal() - 2 * m_padding);
}

TextEditingLayoutRequest TextView::layoutRequest(double width) const
{
    TextEditingLayoutRequest request { m_font };
    request.width = width;
    request.wrapping = TextWrapping::WordWrap;
    request.alignment = m_alignment;
    request.direction = semanticContentAttribute() == SemanticContentAttribute::ForceLeftToRight
        ? TextDirection::LeftToRight
        : TextDirection::Natural;
    return request;
}

const TextEditingModelLayout& TextView::editingLayout() const
{
    const double width = textWidth(bounds().width());
    if (!m_layoutValid || std::abs(width - m_layoutWidth) > kWidthTolerance) {
        m_layout.layout(m_model, layoutRequest(width));
        m_layoutValid = true;
        m_layoutWidth = width;
    }
    return m_layout;
}

Size TextView::sizeThatFits(Size size) const
{
    const double width = std::max(0.0, size.width);
    TextEditingModelLayout measure;
    measure.layout(m_model, layoutRequest(textWidth(width)));
    return { width, m_inset.vertical() + measure.usedSize().height };
}

LayoutSize TextView::intrinsicContentSize() const
{
    if (isScrollEnabled())
        return { kNoIntrinsicMetric, kNoIntrinsicMetric };
    const double width = m_intrinsicWidth >= 0 ? m_intrinsicWidth : bounds().width();
    return { kNoIntrinsicMetric, sizeThatFits({ width, 0 }).height };
}

bool TextView::refreshIntrinsicSizeForSolvedWidth()
{
    if (isScrollEnabled())
        return false;
    const double width = layoutRect().width;
    if (std::abs(width - m_intrinsicWidth) < kWidthTolerance)
        return false;
    const double before = sizeThatFits({ m_intrinsicWidth, 0 }).height;
    m_intrinsicWidth = width;
    if (std::abs(sizeThatFits({ width, 0 }).height - before) < kWidthTolerance)
        return false;
    invalidateIntrinsicContentSize();
    return true;
}

void TextView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    updateSurface();
}

void TextView::updateSurface()
{
    const double width = bounds().width();
    const double height = m_inset.vertical() + editingLayout().usedSize().height;
    const Size content { width, height };
    if (m_surface->frame().size != content) {
        m_surface->setFrame({ 0, 0, width, height });
        m_surface->setNeedsDisplay();
    }
    setContentSize(content);
}

Point TextView::textOrigin() const { return { m_inset.left + m_padding, m_inset.top }; }

int TextView::caretDisplayIndex() const
{
    return m_model.displayIndex(m_model.cursorPosition()) + m_model.markedCursor();
}

std::optional<Rect> TextView::caretRect() const
{
    if (!m_editing)
        return std::nullopt;
    const Point origin = textOrigin();
    return editingLayout().caretRect(caretDisplayIndex(), m_style.caretWidth).translated(origin.x, origin.y);
}

void TextView::drawText(QPainter& painter) const
{
    PainterStateGuard guard(painter);
    TextEditingPaint paint;
    paint.textColor = m_textColor;
    if (m_editing) {
        const Color tint = tintColor();
        paint.selectionColor = tint.withAlpha(tint.alpha() * m_style.selectionAlpha);
        if (!m_model.hasSelection())
            paint.caretColor = tint;
        paint.caretWidth = m_style.caretWidth;
    }
    const std::optional<int> caret = m_editing ? std::optional<int>(caretDisplayIndex()) : std::nullopt;
    editingLayout().draw(painter, textOrigin(), paint, m_model.displayIndex(m_model.selectionStart()),
        m_model.displayIndex(m_model.selectionEnd()), caret);
}

void TextView::tintColorDidChange()
{
    ScrollView::tintColorDidChange();
    m_surface->setNeedsDisplay();
}

void TextView::scrollToCaret()
{
    if (!m_editing || !isScrollEnabled() || bounds().isEmpty())
        return;
    updateSurface();
    if (const auto caret = caretRect())
        scrollRectToVisible(caret->insetBy(0, -m_inset.bottom / 2), false);
}

// --- Editing

bool TextView::becomeFirstResponder() { return KeyboardFocus::makeFirstResponder(shared_from_this()); }

bool TextView::resignFirstResponder() { return KeyboardFocus::resignFirstResponder(this); }

bool TextView::isFirstResponder() const { return KeyboardFocus::isFirstResponder(this); }

bool TextView::canBecomeFirstResponder() const
{
    if (!m_editable || isHidden())
        return false;
    auto delegate = m_delegate.lock();
    return !delegate || delegate->textViewShouldBeginEditing(const_cast<TextView&>(*this));
}

bool TextView::canResignFirstResponder() const
{
    auto delegate = m_delegate.lock();
    return !delegate || delegate->textViewShouldEndEditing(const_cast<TextView&>(*this));
}

void TextView::didBecomeFirstResponder()
{
    auto self = shared_from_this();
    m_editing = true;
    m_model.breakUndoCoalescing();
    m_model.setCursorPosition(int(m_model.text().size()));
    m_surface->setNeedsDisplay();
    if (auto delegate = m_delegate.lock())
        delegate->textViewDidBeginEditing(*this);
}

void TextView::didResignFirstResponder()
{
    auto self = shared_from_this();
    m_editing = false;
    m_touchMode = TouchMode::None;
    if (m_model.hasMarkedText()) {
        m_model.discardMarkedText();
        contentDidChange();
    }
    m_model.setCursorPosition(m_model.cursorPosition());
    m_surface->setNeedsDisplay();
    if (auto delegate = m_delegate.lock())
        delegate->textViewDidEndEditing(*this);
}

void TextView::textDidChangeByUser()
{
    auto self = shared_from_this();
    contentDidChange();
    scrollToCaret();
    if (auto delegate = m_delegate.lock())
        delegate->textViewDidChange(*this);
}

void TextView::selectionDidChange()
{
    m_surface->setNeedsDisplay();
    scrollToCaret();
    KeyboardFocus::inputStateChanged(*this);
    if (auto delegate = m_delegate.lock())
        delegate->textViewDidChangeSelection(*this);
}

void TextView::setSelectedRange(int start, int end)
{
    m_model.setSelection(start, end);
    selectionDidChange();
}

void TextView::selectAll()
{
    m_model.selectAll();
    selectionDidChange();
}

void TextView::copy() { KeyboardEditing::copy(m_model); }

void TextView::cut()
{
    if (KeyboardEditing::cut(m_model))
        textDidChangeByUser();
}

void TextView::paste()
{
    if (KeyboardEditing::paste(m_model))
        textDidChangeByUser();
}

bool TextView::keyPressed(const QKeyEvent& event)
{
    if (!m_editing)
        return false;
    auto self = shared_from_this();
    const KeyboardEditResult result
        = KeyboardEditing::perform(KeyboardCommand::from(event), m_model, editingLayout(), m_goalX);
    if (result.textChanged)
        textDidChangeByUser();
    else if (result.selectionChanged)
        selectionDidChange();
    return result.handled;
}

void TextView::inputMethodEvent(const QInputMethodEvent& event)
{
    if (!m_editing)
        return;
    const QString before = m_model.displayText();
    if (m_model.applyInputMethodEvent(event))
        textDidChangeByUser();
    else if (m_model.displayText() != before)
        contentDidChange();
    else
        selectionDidChange();
}

QVariant TextView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        return m_editable;
    case Qt::ImHints:
        return int(inputMethodHints(m_keyboardType, TextContentType::Unspecified) | Qt::ImhMultiLine);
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

// --- Touches: while editing, a press places the caret and a drag selects (the wheel scrolls);
// otherwise a drag scrolls and a tap starts editing where it landed.

int TextView::modelPositionAt(Point contentPoint) const
{
    const Point origin = textOrigin();
    return m_model.modelPosition(editingLayout().indexAt({ contentPoint.x - origin.x, contentPoint.y - origin.y }));
}

void TextView::touchesBegan(const Touch& touch)
{
    if (!m_editing) {
        m_touchMode = TouchMode::Tap;
        if (isScrollEnabled())
            ScrollView::touchesBegan(touch);
        return;
    }
    m_touchMode = TouchMode::Select;
    const int position = modelPositionAt(touch.location(*this));
    if (touch.tapCount == 2)
        m_model.selectWordAt(position);
    else if (touch.tapCount >= 3)
        m_model.selectAll();
    else
        m_model.setCursorPosition(position);
    m_goalX.reset();
    selectionDidChange();
}

void TextView::touchesMoved(const Touch& touch)
{
    if (m_touchMode == TouchMode::Select) {
        if (touch.tapCount > 1)
            return;
        m_model.setCursorPosition(modelPositionAt(touch.location(*this)), SelectionChange::Extend);
        selectionDidChange();
        return;
    }
    if (m_touchMode == TouchMode::Tap && isScrollEnabled())
        ScrollView::touchesMoved(touch);
}

void TextView::touchesEnded(const Touch& touch)
{
    auto self = shared_from_this();
    const TouchMode mode = std::exchange(m_touchMode, TouchMode::None);
    if (mode != TouchMode::Tap)
        return;
    const bool scrolled = isDragging();
    if (isScrollEnabled())
        ScrollView::touchesEnded(touch);
    const Point point = touch.location(*this);
    if (!scrolled && bounds().contains(point) && becomeFirstResponder()) {
        m_model.setCursorPosition(modelPositionAt(point));
        selectionDidChange();
    }
}

void TextView::touchesCancelled(const Touch& touch)
{
    const TouchMode mode = std::exchange(m_touchMode, TouchMode::None);
    if (mode == TouchMode::Tap && isScrollEnabled())
        ScrollView::touchesCancelled(touch);
}

} // namespace velomi
