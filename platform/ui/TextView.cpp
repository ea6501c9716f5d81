/*
 * Editable text in a ScrollView whose one content subview, a TextSurface, is sized to the laid-out
 * text and hands its drawing back to the view. Every content change goes through contentDidChange,
 * which drops the text layout and the intrinsic size, marks the surface for display and refreshes
 * the accessibility value; layoutSubviews then sizes the surface and content size from the editing
 * layout. Heights come from sizeThatFits, which reuses the editing layout when the asked width
 * matches the view's own. Touches use m_touchMode: Tap scrolls or starts editing, Select places
 * and extends the selection.
 */
#include "platform/ui/TextView.h"

#include "platform/graphics/PainterStateGuard.h"
#include "platform/ui/AccessibilityNotifications.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/TextViewDelegate.h"
#include "platform/ui/Touch.h"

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
        // The surface holds its owner weakly because the view owns the surface through m_surface,
        // so a strong pointer back would form a cycle.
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
        // Once the view is gone the surface paints nothing.
        if (auto owner = m_owner.lock())
            owner->drawText(painter);
    }

private:
    std::weak_ptr<TextView> m_owner;
};

} // namespace

std::shared_ptr<TextView> TextView::create(const TextViewStyle& style)
{
    // The surface needs a shared_ptr to the view, which the constructor cannot give, so it is made
    // and added only after construction.
    auto view = std::shared_ptr<TextView>(new TextView(style));
    view->m_surface = TextSurface::create(view);
    view->addSubview(view->m_surface);
    return view;
}

TextView::TextView(const TextViewStyle& style)
    : ScrollView(ScrollViewStyle {})
    , TextInput(*this, TextLineMode::MultiLine, Font::system(style.fontSize), style.textColor,
          style.caretWidth, style.selectionAlpha)
    , m_style(style)
    , m_inset(style.textContainerInset)
    , m_padding(style.lineFragmentPadding)
{
    setIsAccessibilityElement(true);
    // The surface is always the view's own width, so there is nothing to scroll sideways.
    setShowsHorizontalScrollIndicator(false);
}

TextView::~TextView() = default;

// --- Content

void TextView::setTextContainerInset(const EdgeInsets& inset)
{
    // Equal values return early, so no accessibility notification, relayout or redisplay follows.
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
    // Turning editing off also ends an editing session in progress.
    if (!editable)
        resignFirstResponder();
}

void TextView::contentDidChange()
{
    AccessibilityNotifications::post(AccessibilityNotification::TextChanged, this);
    invalidateTextLayout();
    // -1 makes intrinsicContentSize fall back to the current bounds width until
    // refreshIntrinsicSizeForSolvedWidth records a solved width.
    m_intrinsicWidth = -1;
    invalidateIntrinsicContentSize();
    setNeedsLayout();
    m_surface->setNeedsDisplay();
    setAccessibilityValue(text());
    KeyboardFocus::inputStateChanged(*this);
}

void TextView::textAlignmentDidChange()
{
    contentDidChange();
}

void TextView::textNeedsDisplay()
{
    m_surface->setNeedsDisplay();
}

// --- Layout

double TextView::textWidth(double viewWidth) const
{
    // Inset and padding on both ends come off the view width, clamped at 0: width 200, no
    // horizontal inset and padding 5 give 190.
    return std::max(0.0, viewWidth - m_inset.horizontal() - 2 * m_padding);
}

double TextView::textLayoutWidth() const
{
    return textWidth(bounds().width());
}

Size TextView::sizeThatFits(Size size) const
{
    const double width = std::max(0.0, size.width);
    // At the view's own width the editing layout answers: a keystroke then lays the text out once.
    if (std::abs(textWidth(width) - textLayoutWidth()) <= kWidthTolerance)
        return { width, m_inset.vertical() + editingLayout().usedSize().height };
    // At any other width a throwaway layout measures the height, leaving the editing layout
    // untouched.
    TextEditingModelLayout measure;
    measure.layout(editingModel(), layoutRequest(textWidth(width)));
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
    // Returns true only when the width solved by layout gives a different height from the one last
    // reported, so layout runs again just when needed.
    if (isScrollEnabled())
        return false;
    const double width = layoutRect().width;
    if (std::abs(width - m_intrinsicWidth) < kWidthTolerance)
        return false;
    // The old height is taken before m_intrinsicWidth changes; with -1 it is measured at width 0,
    // since sizeThatFits clamps.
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
    // The frame is set and a redraw asked for only when the size changes, while the content size
    // is set every time.
    if (m_surface->frame().size != content) {
        m_surface->setFrame({ 0, 0, width, height });
        m_surface->setNeedsDisplay();
    }
    setContentSize(content);
}

Point TextView::textOrigin() const
{
    // Example: left inset 0, padding 5 and top inset 8 put the first line at (5, 8).
    return { m_inset.left + m_padding, m_inset.top };
}

void TextView::drawText(QPainter& painter) const
{
    // The guard restores the painter's state after the editing text is drawn.
    PainterStateGuard guard(painter);
    drawEditingText(painter);
}

void TextView::tintColorDidChange()
{
    ScrollView::tintColorDidChange();
    m_surface->setNeedsDisplay();
}

void TextView::scrollToCaret()
{
    if (!isEditing() || !isScrollEnabled() || bounds().isEmpty())
        return;
    // The surface and content size are brought up to date first so a caret on a newly added line
    // can be scrolled to.
    updateSurface();
    // The caret's line stays inside the text area: clear of the top inset and of the whole
    // bottom one, where a screen may lay a button over the text.
    if (const auto caret = caretRect())
        scrollRectToVisible(
            Rect(caret->x(), caret->y() - m_inset.top, caret->width(), caret->height() + m_inset.vertical()),
            Animated::No);
}

// --- Editing

bool TextView::canBecomeFocused() const
{
    return m_editable;
}

bool TextView::pressesBegan(const QKeyEvent& event)
{
    // A key press first gets the chance to start editing; otherwise the scroll view handles it.
    return beginEditingForKey(event) || ScrollView::pressesBegan(event);
}

PointerStyle TextView::pointerStyle() const
{
    return m_editable ? PointerStyle::IBeam : PointerStyle::Automatic;
}

std::vector<ContextMenuItem> TextView::contextMenuItems(Point)
{
    return editingMenuItems();
}

bool TextView::canBecomeFirstResponder() const
{
    if (!m_editable || isHidden())
        return false;
    auto delegate = m_delegate.lock();
    // With no delegate editing may begin; a delegate can veto it.
    return !delegate || delegate->textViewShouldBeginEditing(const_cast<TextView&>(*this));
}

bool TextView::canResignFirstResponder() const
{
    auto delegate = m_delegate.lock();
    return !delegate || delegate->textViewShouldEndEditing(const_cast<TextView&>(*this));
}

void TextView::didBecomeFirstResponder()
{
    // The strong reference keeps the view alive while the delegate runs, even if the delegate
    // drops the last other reference.
    auto self = shared_from_this();
    beginEditingSession();
    m_surface->setNeedsDisplay();
    if (auto delegate = m_delegate.lock())
        delegate->textViewDidBeginEditing(*this);
}

void TextView::didResignFirstResponder()
{
    auto self = shared_from_this();
    // A touch in progress stops selecting once editing ends.
    m_touchMode = TouchMode::None;
    if (endEditingSession())
        contentDidChange();
    m_surface->setNeedsDisplay();
    if (auto delegate = m_delegate.lock())
        delegate->textViewDidEndEditing(*this);
}

void TextView::textDidChangeByUser()
{
    auto self = shared_from_this();
    // The delegate hears of the change only from this path, after the content is refreshed and the
    // caret is scrolled into view.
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
    AccessibilityNotifications::post(AccessibilityNotification::TextChanged, this);
    if (auto delegate = m_delegate.lock())
        delegate->textViewDidChangeSelection(*this);
}

bool TextView::isInputEnabled() const
{
    return m_editable;
}

Qt::InputMethodHints TextView::inputHints() const
{
    // The multi-line hint is always added to the keyboard type's hints.
    return inputMethodHints(keyboardType(), TextContentType::Unspecified) | Qt::ImhMultiLine;
}

// --- Touches: while editing, a press places the caret and a drag selects (the wheel scrolls);
// otherwise a drag scrolls and a tap starts editing where it landed.

void TextView::touchesBegan(const Touch& touch)
{
    if (!isEditing()) {
        // Outside editing the touch is a tap candidate; the scroll view sees it only when
        // scrolling is on.
        m_touchMode = TouchMode::Tap;
        if (isScrollEnabled())
            ScrollView::touchesBegan(touch);
        return;
    }
    m_touchMode = TouchMode::Select;
    selectAtTouch(touch);
}

void TextView::touchesMoved(const Touch& touch)
{
    if (m_touchMode == TouchMode::Select) {
        extendSelectionWithTouch(touch);
        return;
    }
    if (m_touchMode == TouchMode::Tap && isScrollEnabled())
        ScrollView::touchesMoved(touch);
}

void TextView::touchesEnded(const Touch& touch)
{
    auto self = shared_from_this();
    // The mode is reset whatever it was, so a later touch starts clean.
    const TouchMode mode = std::exchange(m_touchMode, TouchMode::None);
    if (mode != TouchMode::Tap)
        return;
    // Read before the scroll view handles the end, so a touch that scrolled the content does not
    // also start editing.
    const bool scrolled = isDragging();
    if (isScrollEnabled())
        ScrollView::touchesEnded(touch);
    const Point point = touch.location(*this);
    // Releasing outside the bounds, or a refusal to become first responder, leaves the caret where
    // it was.
    if (!scrolled && bounds().contains(point) && becomeFirstResponder())
        placeCaretAt(point);
}

void TextView::touchesCancelled(const Touch& touch)
{
    // Only a tap candidate was forwarded to the scroll view, so only it is cancelled there.
    const TouchMode mode = std::exchange(m_touchMode, TouchMode::None);
    if (mode == TouchMode::Tap && isScrollEnabled())
        ScrollView::touchesCancelled(touch);
}

} // namespace velomi
