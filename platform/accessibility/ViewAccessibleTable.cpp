/*
 * Exposes a table view to accessibility as a single-column table whose rows run through every
 * section in order, and reports a table cell's own selection state and flat row index. flatIndex
 * and pathAt convert between a section/row path and that flat row number, and each method that
 * takes or returns a row goes through one of them. Table methods start from tableView() and cell
 * methods from cell(); each gives empty, null, zero, false or -1 when the view is not of that
 * kind.
 */
#include "platform/accessibility/AccessibilityBridge.h"
#include "platform/accessibility/AccessibleTree.h"
#include "platform/accessibility/ViewAccessible.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace velomi {

namespace {

// Rows are counted through every section, as the one column a person moves along.
int flatIndex(const TableView& table, const IndexPath& path)
{
    // With sections of 3 and 2 rows, section 1 row 1 adds the 3 rows of section 0 to its own row
    // and gives 4.
    int flat = path.row;
    for (int section = 0; section < path.section; ++section)
        flat += table.numberOfRows(section);
    return flat;
}

// Inverse of flatIndex: it subtracts each section's row count until the remainder fits. With
// sections of 3 and 2 rows, 4 gives section 1 row 1, while a negative number or anything from 5 up
// gives nullopt.
std::optional<IndexPath> pathAt(const TableView& table, int flat)
{
    if (flat < 0)
        return std::nullopt;
    for (int section = 0; section < table.numberOfSections(); ++section) {
        const int rows = table.numberOfRows(section);
        if (flat < rows)
            return IndexPath { section, flat };
        flat -= rows;
    }
    return std::nullopt;
}

} // namespace

std::shared_ptr<TableView> ViewAccessible::tableView() const
{
    return std::dynamic_pointer_cast<TableView>(view());
}

std::shared_ptr<TableViewCell> ViewAccessible::cell() const
{
    return std::dynamic_pointer_cast<TableViewCell>(view());
}

// Only column 0 exists, so any other column, a row out of range or a view that is not a table
// yields nullptr.
QAccessibleInterface* ViewAccessible::cellAt(int row, int column) const
{
    const auto t = tableView();
    const auto path = t && column == 0 ? pathAt(*t, row) : std::nullopt;
    if (!path)
        return nullptr;
    // A row scrolled away has no cell to offer.
    const auto rowCell = t->cellForRow(*path);
    return rowCell ? AccessibilityBridge::interfaceFor(rowCell) : nullptr;
}

// Holds at most one row, since only indexPathForSelectedRow is consulted; it is converted to its
// flat number.
QList<int> ViewAccessible::selectedRows() const
{
    const auto t = tableView();
    const auto selected = t ? t->indexPathForSelectedRow() : std::nullopt;
    return selected ? QList<int> { flatIndex(*t, *selected) } : QList<int>();
}

int ViewAccessible::selectedRowCount() const
{
    return int(selectedRows().size());
}

int ViewAccessible::selectedCellCount() const
{
    return int(selectedCells().size());
}

// A selected row whose cell is scrolled away is left out, so this list can be shorter than
// selectedRows.
QList<QAccessibleInterface*> ViewAccessible::selectedCells() const
{
    QList<QAccessibleInterface*> cells;
    for (const int row : selectedRows())
        if (auto* iface = cellAt(row, 0))
            cells.append(iface);
    return cells;
}

int ViewAccessible::columnCount() const
{
    return tableView() ? 1 : 0;
}

int ViewAccessible::rowCount() const
{
    const auto t = tableView();
    int rows = 0;
    for (int section = 0; t && section < t->numberOfSections(); ++section)
        rows += t->numberOfRows(section);
    return rows;
}

bool ViewAccessible::isRowSelected(int row) const
{
    return selectedRows().contains(row);
}

// Selects without animation or scrolling. It returns false only when the view is not a table or
// the row is out of range; unselectRow follows the same rule.
bool ViewAccessible::selectRow(int row)
{
    const auto t = tableView();
    const auto path = t ? pathAt(*t, row) : std::nullopt;
    if (!path)
        return false;
    t->selectRow(*path, Animated::No, TableViewScrollPosition::None);
    return true;
}

bool ViewAccessible::unselectRow(int row)
{
    const auto t = tableView();
    const auto path = t ? pathAt(*t, row) : std::nullopt;
    if (!path)
        return false;
    t->deselectRow(*path, Animated::No);
    return true;
}

bool ViewAccessible::isSelected() const
{
    const auto c = cell();
    return c && c->isSelected();
}

// Returns -1 when the view is not a cell, AccessibleTree finds no table for it, or that table has
// no index path for it.
int ViewAccessible::rowIndex() const
{
    const auto c = cell();
    const auto t = c ? AccessibleTree::tableOf(*c) : nullptr;
    const auto path = t ? t->indexPathForCell(*c) : std::nullopt;
    return path ? flatIndex(*t, *path) : -1;
}

QAccessibleInterface* ViewAccessible::table() const
{
    const auto c = cell();
    return c ? AccessibilityBridge::interfaceFor(AccessibleTree::tableOf(*c)) : nullptr;
}

} // namespace velomi
