/*
 * Builds popup menus as a card view holding one row view per item. create wraps the caller's index
 * callback in one shared function and gives each row a closure that captures its index, so every
 * row reports through the same callback. Rows turn touches and Space/Return into a pressed
 * highlight and run their closure on a touch release inside their bounds or on the key's release;
 * disabled rows do neither. The card takes the widest row title, bounded by the style's minimum
 * and maximum widths, and stacks fixed-height rows between vertical padding.
 */
#include "platform/ui/PopupMenuView.h"

#include "platform/graphics/Layer.h"
#include "platform/graphics/PainterStateGuard.h"
#include "platform/ui/TextBlock.h"
#include "platform/ui/Touch.h"

#include <QKeyEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace velomi {

namespace {

bool isActivationKey(const QKeyEvent& event)
{
    // The keypad modifier is masked off so Enter on the numeric keypad counts; any other modifier,
    // such as Shift with Space, does not activate.
    return (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier
        && (event.key() == Qt::Key_Space || event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter);
}

} // namespace

// --- Item

std::shared_ptr<PopupMenuItemView> PopupMenuItemView::create(
    ContextMenuItem item, const PopupMenuStyle& style, std::function<void()> onChoose)
{
    auto view = std::shared_ptr<PopupMenuItemView>(
        new PopupMenuItemView(std::move(item), style, std::move(onChoose)));
    view->enableCustomDrawing();
    return view;
}

PopupMenuItemView::PopupMenuItemView(
    ContextMenuItem item, const PopupMenuStyle& style, std::function<void()> onChoose)
    : m_item(std::move(item))
    , m_style(style)
    , m_onChoose(std::move(onChoose))
{
    setIsAccessibilityElement(true);
    setAccessibilityLabel(m_item.title);
    setAccessibilityTraits(
        m_item.enabled ? AccessibilityTraits() : AccessibilityTraits(AccessibilityTrait::NotEnabled));
}

double PopupMenuItemView::naturalWidth() const
{
    // Laid out with no width limit on one line to get the title's full width: a title 101.3 wide
    // with inset 14 gives 102 + 28 = 130.
    TextBlock block(AttributedText(m_item.title), m_style.font, m_style.text);
    block.layout(0, 1);
    return std::ceil(block.usedSize().width) + 2 * m_style.textInset;
}

FocusRingShape PopupMenuItemView::focusRingShape() const
{
    // Inset horizontally by rowInset, the same shape as the pressed highlight drawn in draw.
    return { bounds().insetBy(m_style.rowInset, 0), m_style.rowCornerRadius };
}

PointerStyle PopupMenuItemView::pointerStyle() const
{
    return m_item.enabled ? PointerStyle::PointingHand : PointerStyle::Automatic;
}

void PopupMenuItemView::draw(QPainter& painter, const Rect& rect) const
{
    PainterStateGuard guard(painter);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_pressed) {
        const Rect row = bounds().insetBy(m_style.rowInset, 0);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_style.pressedFill.toQColor());
        painter.drawRoundedRect(row.toQRectF(), m_style.rowCornerRadius, m_style.rowCornerRadius);
    }
    // The disabled colour wins over the destructive one.
    Color color = m_item.destructive ? m_style.destructiveText : m_style.text;
    if (!m_item.enabled)
        color = m_style.disabledText;
    TextBlock block(AttributedText(m_item.title), m_style.font, color);
    // The title gets the row width less both insets, never negative, and is centred vertically in
    // the row.
    const double width = std::max(0.0, rect.width() - 2 * m_style.textInset);
    block.layout(width, 1);
    const double y = (bounds().height() - block.usedSize().height) / 2;
    block.draw(
        painter, Rect(m_style.textInset, y, width, block.usedSize().height), TextAlignment::Natural, false);
}

void PopupMenuItemView::setPressed(bool pressed)
{
    if (m_pressed == pressed)
        return;
    m_pressed = pressed;
    setNeedsDisplay();
}

void PopupMenuItemView::choose()
{
    if (!m_item.enabled || !m_onChoose)
        return;
    // Holding self and a copy of the function lets the callback remove the menu, and this row with
    // its stored function, while the call is still running.
    auto self = shared_from_this();
    const auto onChoose = m_onChoose;
    onChoose();
}

bool PopupMenuItemView::accessibilityActivate()
{
    if (!m_item.enabled)
        return false;
    choose();
    return true;
}

void PopupMenuItemView::touchesBegan(const Touch&)
{
    // A disabled row never shows as pressed.
    setPressed(m_item.enabled);
}

void PopupMenuItemView::touchesMoved(const Touch& touch)
{
    // Dragging out of the row clears the highlight; dragging back in restores it.
    setPressed(m_item.enabled && bounds().contains(touch.location(*this)));
}

void PopupMenuItemView::touchesEnded(const Touch& touch)
{
    // Read before the highlight clears; a release outside the row chooses nothing.
    const bool inside = bounds().contains(touch.location(*this));
    setPressed(false);
    if (inside)
        choose();
}

void PopupMenuItemView::touchesCancelled(const Touch&)
{
    setPressed(false);
}

// Space and Return press the row while the key is down and choose it on release.
bool PopupMenuItemView::pressesBegan(const QKeyEvent& event)
{
    if (!isActivationKey(event) || !m_item.enabled)
        return View::pressesBegan(event);
    // Repeats keep the highlight on without changing which key's release chooses.
    if (!event.isAutoRepeat())
        m_pressingKey = event.key();
    setPressed(true);
    return true;
}

bool PopupMenuItemView::pressesEnded(const QKeyEvent& event)
{
    // Only the non-repeat release of the key that started the press chooses; any other release
    // goes to View.
    if (m_pressingKey == 0 || event.key() != m_pressingKey || event.isAutoRepeat())
        return View::pressesEnded(event);
    m_pressingKey = 0;
    setPressed(false);
    choose();
    return true;
}

// --- Menu

std::shared_ptr<PopupMenuView> PopupMenuView::create(std::vector<ContextMenuItem> items,
    std::function<void(std::size_t)> onChoose, const PopupMenuStyle& style)
{
    auto menu = std::shared_ptr<PopupMenuView>(new PopupMenuView(style));
    // One callback shared by every row; each closure copies it when run, so it survives the menu
    // being taken away.
    const auto shared = std::make_shared<std::function<void(std::size_t)>>(std::move(onChoose));
    for (std::size_t index = 0; index < items.size(); ++index) {
        auto row = PopupMenuItemView::create(std::move(items[index]), style, [shared, index] {
            // A copy: choosing may take the menu, and this closure, away.
            const auto onChoose = *shared;
            if (onChoose)
                onChoose(index);
        });
        menu->addSubview(row);
        menu->m_items.push_back(row);
    }
    return menu;
}

PopupMenuView::PopupMenuView(const PopupMenuStyle& style)
    : m_style(style)
{
    setBackgroundColor(style.background);
    layer()->setCornerRadius(style.cornerRadius);
    layer()->setBorderWidth(style.borderWidth);
    layer()->setBorderColor(style.border);
    layer()->setShadowColor(Color::black());
    layer()->setShadowOpacity(style.shadowOpacity);
    layer()->setShadowRadius(style.shadowRadius);
    layer()->setShadowOffset({ 0, style.shadowOffsetY });
}

Size PopupMenuView::sizeThatFits(Size) const
{
    // With defaults, a title needing 130 gives 160 (the minimum), one needing 400 is capped at
    // 320, and three rows give 2 × 5 + 3 × 30 = 100 high.
    double width = m_style.minimumWidth;
    for (const auto& item : m_items)
        width = std::max(width, item->naturalWidth());
    return { std::min(width, m_style.maximumWidth),
        2 * m_style.verticalPadding + m_style.rowHeight * double(m_items.size()) };
}

void PopupMenuView::layoutSubviews()
{
    View::layoutSubviews();
    double y = m_style.verticalPadding;
    for (const auto& item : m_items) {
        // Each row spans the full width; the first starts below the top padding and each next one
        // a row height lower.
        item->setFrame(Rect(0, y, bounds().width(), m_style.rowHeight));
        y += m_style.rowHeight;
    }
}

} // namespace velomi
