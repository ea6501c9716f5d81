// The table's keyboard and pointer extras: the keyboard row, its keys, the row's context menu and
// sideways wheel swipes.
#include "platform/ui/AccessibilityNotifications.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/TableViewSwipe.h"

#include <QKeyEvent>
#include <algorithm>
#include <cmath>

namespace velomi {

// Picks the keyboard row in this order: the explicit keyboard row, else the selected row if it
// still exists, else the first visible row, else row 0. An empty table has none.
std::optional<int> TableView::keyboardFlatRow() const
{
    const int count = m_rows.totalRowCount();
    if (count == 0)
        return std::nullopt;
    if (m_keyboardRow)
        return std::clamp(*m_keyboardRow, 0, count - 1);
    if (m_selected && m_rows.contains(*m_selected))
        return m_rows.flatIndex(*m_selected);
    // Before any key: the first row on screen.
    const auto rows = indexPathsForVisibleRows();
    return rows.empty() ? 0 : m_rows.flatIndex(rows.front());
}

std::optional<IndexPath> TableView::keyboardRow() const
{
    const auto flat = keyboardFlatRow();
    return flat ? std::optional<IndexPath>(m_rows.indexPath(*flat)) : std::nullopt;
}

void TableView::setKeyboardRow(const IndexPath& path)
{
    reloadIfNeeded();
    if (m_rows.contains(path))
        moveKeyboardRow(m_rows.flatIndex(path));
}

void TableView::moveKeyboardRow(int flat)
{
    const int count = m_rows.totalRowCount();
    if (count == 0)
        return;
    const int previous = m_keyboardRow.value_or(-1);
    // Example: on flat row 8 of 10, PageDown with a page of 4 asks for 12 and lands on 9.
    m_keyboardRow = std::clamp(flat, 0, count - 1);
    // Scrolls only as far as needed to bring the row into view. Layout then runs at once, so the
    // redraw and focus ring see the scrolled rows.
    scrollToRow(m_rows.indexPath(*m_keyboardRow), TableViewScrollPosition::None, Animated::No);
    layoutIfNeeded();
    setNeedsDisplay();
    // A screen reader follows the current row as the focus (ignored unless the table has focus).
    if (previous != *m_keyboardRow)
        AccessibilityNotifications::post(AccessibilityNotification::FocusChanged, this);
}

int TableView::rowsPerPage() const
{
    const auto rows = indexPathsForVisibleRows();
    // One less than the visible row count, and never below 1, so a page key always moves. Example:
    // 8 visible rows give a step of 7.
    return std::max(1, int(rows.size()) - 1);
}

bool TableView::canBecomeFocused() const
{
    // Takes focus only when there is a row that the keyboard could select.
    return m_allowsSelection && m_rows.totalRowCount() > 0;
}

std::vector<std::shared_ptr<View>> TableView::focusChainSubviews() const
{
    std::vector<std::shared_ptr<View>> views;
    if (m_headerView)
        views.push_back(m_headerView);
    // What stands in for missing rows (an empty list's call to action).
    if (m_backgroundView)
        views.push_back(m_backgroundView);
    // The current row's cell joins the chain only while it is on screen.
    if (const auto flat = keyboardFlatRow(); flat && m_visible.contains(*flat))
        views.push_back(m_visible.at(*flat));
    return views;
}

FocusRingShape TableView::focusRingShape() const
{
    const auto path = keyboardRow();
    if (!path)
        return ScrollView::focusRingShape();
    // Uses the cell's own ring shape, converted into table coordinates. A row with no cell falls
    // back to its rectangle with square corners.
    if (const auto cell = cellForRow(*path)) {
        const FocusRingShape shape = cell->focusRingShape();
        return { cell->convert(shape.rect, this), shape.cornerRadius };
    }
    return { rectForRow(*path), 0 };
}

void TableView::performRowAction(const IndexPath& path, const SwipeAction& action)
{
    // Keeps the table alive while the handler runs, since the handler may change or release it.
    auto self = shared_from_this();
    const auto handler = action.handler();
    if (!handler)
        return;
    // The handler gets the row's cell as its source view, or the table itself when the row has no
    // cell.
    std::shared_ptr<View> source = cellForRow(path);
    if (!source)
        source = self;
    // The completion's result is ignored.
    handler(action, *source, [](bool) {});
}

QStringList TableView::rowActionTitles(const TableViewCell& cell)
{
    QStringList titles;
    const auto path = indexPathForCell(cell);
    const auto configuration = path ? swipeActions(*path) : std::nullopt;
    // A cell outside the table, or a row without swipe actions, gives an empty list.
    for (const SwipeAction& action : configuration ? configuration->actions : std::vector<SwipeAction>())
        titles.append(action.title());
    return titles;
}

bool TableView::performRowAction(const TableViewCell& cell, const QString& title)
{
    const auto path = indexPathForCell(cell);
    const auto configuration = path ? swipeActions(*path) : std::nullopt;
    if (!configuration)
        return false;
    for (const SwipeAction& action : configuration->actions) {
        if (action.title() != title)
            continue;
        // The acted-on row becomes the keyboard row before its action runs.
        m_keyboardRow = m_rows.flatIndex(*path);
        performRowAction(*path, action);
        return true;
    }
    return false;
}

std::vector<ContextMenuItem> TableView::contextMenuItems(Point location)
{
    auto path = indexPathForRow(location);
    if (!path)
        return ScrollView::contextMenuItems(location);
    auto configuration = swipeActions(*path);
    if (!configuration)
        return ScrollView::contextMenuItems(location);
    // Opening a menu on a row that has actions makes it the keyboard row.
    m_keyboardRow = m_rows.flatIndex(*path);
    std::vector<ContextMenuItem> items;
    for (const SwipeAction& action : configuration->actions) {
        items.push_back({ action.title(),
            [weak = weakAs<TableView>(), path = *path, action] {
                if (auto self = weak.lock(); self && self->m_rows.contains(path))
                    self->performRowAction(path, action);
            },
            true, action.style() == SwipeActionStyle::Destructive });
    }
    return items;
}

bool TableView::swipeByWheel(Point delta, Point location)
{
    // Mostly vertical steps scroll; a small sideways jitter must not open a row.
    if (std::abs(delta.x) <= std::abs(delta.y) || std::abs(delta.x) < 1)
        return false;
    const bool rtl = effectiveUserInterfaceLayoutDirection() == LayoutDirection::RightToLeft;
    // Revealing means moving towards the leading edge: positive x left to right, negative right to
    // left. The other direction only closes an open swipe; with none open, the event is left to
    // scrolling.
    const bool reveal = rtl ? delta.x < 0 : delta.x > 0;
    if (!reveal) {
        if (!m_swipe->isActive())
            return false;
        m_swipe->close(Animated::Yes);
        return true;
    }
    const auto path = indexPathForRow(location);
    if (!path)
        return false;
    const int flat = m_rows.flatIndex(*path);
    // Further reveal steps on the row that is already open are consumed without starting it again.
    if (m_swipe->row() == flat)
        return true;
    auto configuration = swipeActions(*path);
    // A row without actions never swipes, and a row with actions still needs a cell before it can.
    auto cell = configuration ? ensureCell(flat, false) : nullptr;
    if (!cell)
        return false;
    setPressedRow(std::nullopt);
    m_swipe->begin(flat, cell, std::move(*configuration));
    m_swipe->open();
    return true;
}

bool TableView::pressesBegan(const QKeyEvent& event)
{
    const auto flat = keyboardFlatRow();
    // The keypad modifier is masked out, so keypad arrows and Enter count as plain keys. Any other
    // modifier leaves the key to the scroll view.
    const auto modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (!flat || modifiers != Qt::NoModifier)
        return ScrollView::pressesBegan(event);
    // Keeps the table alive, since selection and row actions call out to delegate code.
    auto self = shared_from_this();
    const int count = m_rows.totalRowCount();
    switch (event.key()) {
    case Qt::Key_Up:
        moveKeyboardRow(*flat - 1);
        return true;
    case Qt::Key_Down:
        moveKeyboardRow(*flat + 1);
        return true;
    case Qt::Key_PageUp:
        moveKeyboardRow(*flat - rowsPerPage());
        return true;
    case Qt::Key_PageDown:
        moveKeyboardRow(*flat + rowsPerPage());
        return true;
    case Qt::Key_Home:
        moveKeyboardRow(0);
        return true;
    case Qt::Key_End:
        moveKeyboardRow(count - 1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // A held key is consumed but does not select again.
        if (event.isAutoRepeat())
            return true;
        // Stores the row explicitly, so the keyboard row stays here whatever the selection
        // becomes.
        m_keyboardRow = flat;
        selectByUser(m_rows.indexPath(*flat));
        return true;
    // Delete runs the row's first destructive swipe action. A row with none passes the key on to
    // the scroll view.
    case Qt::Key_Delete: {
        const IndexPath path = m_rows.indexPath(*flat);
        const auto configuration = swipeActions(path);
        if (!configuration)
            break;
        const auto destructive = std::find_if(configuration->actions.begin(), configuration->actions.end(),
            [](const SwipeAction& action) { return action.style() == SwipeActionStyle::Destructive; });
        if (destructive == configuration->actions.end())
            break;
        m_keyboardRow = flat;
        performRowAction(path, *destructive);
        return true;
    }
    default:
        break;
    }
    return ScrollView::pressesBegan(event);
}

} // namespace velomi
