#pragma once

#include "platform/ui/Animated.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SwipeActionTracker.h"
#include "platform/ui/SwipeActionsConfiguration.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewIndexPath.h"
#include "platform/ui/TableViewRowGeometry.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace velomi {

class TableViewDataSource;
class TableViewDelegate;
class TableViewSwipe;

enum class TableViewStyle { Plain };
enum class TableViewSeparatorStyle { None, SingleLine };
enum class TableViewRowAnimation { None, Fade, Automatic };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };

struct TableViewAppearanceStyle {
    double defaultRowHeight = 44;
    double rowAnimationDuration = 0.3;
    double swipeAnimationDuration = 0.25;
    // A horizontal drag longer than this (and longer than it is tall) swipes a row.
    double swipeSlop = 10;
    Color separatorColor = Color::fromRgb255(60, 60, 67, 0.29);
    double separatorThickness = 0.5;
    double separatorInset = 16;
    SwipeActionTrackerStyle swipe;
};

// A vertical list of rows in a scroll view, made only of the cells on screen: cells are
// registered by reuse identifier, dequeued for the rows that scroll in and kept for reuse when
// they scroll out. Rows have a fixed height, or (rowHeight automaticDimension) the height their
// cell's constraints give at the table's width, with the estimate standing in for rows not yet
// shown. A header view sits above the rows with the height its frame had when it was assigned;
// a background view fills the visible area behind them.
//
// A tap selects a row, a press highlights it; a horizontal drag towards the leading edge reveals
// the row's trailing swipe actions. Deleting rows checks the data source's new counts and
// animates the rows below into place.
//
// The table follows its content offset through the scroll view's onDidScroll, which it assigns
// itself: owners must not replace it.
class TableView : public ScrollView {
public:
    static constexpr double automaticDimension = -1;
    using CellFactory = std::function<std::shared_ptr<TableViewCell>(const QString& reuseIdentifier)>;

    static std::shared_ptr<TableView> create(
        TableViewStyle style = TableViewStyle::Plain, const TableViewAppearanceStyle& metrics = {});
    ~TableView() override;

    [[nodiscard]] TableViewStyle style() const { return m_tableStyle; }
    [[nodiscard]] std::shared_ptr<TableViewDataSource> dataSource() const { return m_dataSource.lock(); }
    void setDataSource(std::weak_ptr<TableViewDataSource> dataSource);
    [[nodiscard]] std::shared_ptr<TableViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<TableViewDelegate> delegate) { m_delegate = std::move(delegate); }

    // --- Cells
    void registerCell(const QString& reuseIdentifier, CellFactory factory);
    // Registers a TableViewCell subclass with a create(style, reuseIdentifier) factory.
    template <class Cell> void registerCellClass(const QString& reuseIdentifier)
    {
        registerCell(reuseIdentifier,
            [](const QString& identifier) { return Cell::create(TableViewCellStyle::Default, identifier); });
    }
    // A cell kept for reuse (after its prepareForReuse()) or a new one. An identifier that was
    // never registered is a programming error; it gets a plain default cell.
    [[nodiscard]] std::shared_ptr<TableViewCell> dequeueReusableCell(
        const QString& reuseIdentifier, const IndexPath& path);

    // --- Rows
    [[nodiscard]] double rowHeight() const { return m_rowHeight; }
    // A height in points, or automaticDimension for self-sizing rows.
    void setRowHeight(double height);
    [[nodiscard]] double estimatedRowHeight() const { return m_estimatedRowHeight; }
    void setEstimatedRowHeight(double height);
    [[nodiscard]] TableViewSeparatorStyle separatorStyle() const { return m_separatorStyle; }
    void setSeparatorStyle(TableViewSeparatorStyle style);

    [[nodiscard]] const std::shared_ptr<View>& tableHeaderView() const { return m_headerView; }
    // The header keeps the height of its frame at this call; assign it again after changing it.
    void setTableHeaderView(const std::shared_ptr<View>& view);
    [[nodiscard]] const std::shared_ptr<View>& backgroundView() const { return m_backgroundView; }
    void setBackgroundView(const std::shared_ptr<View>& view);

    // Asks the data source again for everything; an open swipe closes and the selection goes.
    void reloadData();
    [[nodiscard]] int numberOfSections() const;
    [[nodiscard]] int numberOfRows(int section) const;
    // Deletes rows the data source has already removed. When the data source's new counts do not
    // equal the old ones less the deleted rows, the deletion is logged and the table reloads.
    void deleteRows(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);

    [[nodiscard]] std::shared_ptr<TableViewCell> cellForRow(const IndexPath& path) const;
    [[nodiscard]] std::vector<std::shared_ptr<TableViewCell>> visibleCells() const;
    [[nodiscard]] std::vector<IndexPath> indexPathsForVisibleRows() const;
    [[nodiscard]] std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;
    // `point` in the table's bounds (content) coordinates.
    [[nodiscard]] std::optional<IndexPath> indexPathForRow(Point point) const;
    // Content coordinates; estimated for rows not measured yet.
    [[nodiscard]] Rect rectForRow(const IndexPath& path) const;
    void scrollToRow(const IndexPath& path, TableViewScrollPosition position, Animated animated);

    // --- Selection
    [[nodiscard]] bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool allows) { m_allowsSelection = allows; }
    [[nodiscard]] std::optional<IndexPath> indexPathForSelectedRow() const { return m_selected; }
    // From code: the delegate is not told.
    void selectRow(const IndexPath& path, Animated animated, TableViewScrollPosition position);
    void deselectRow(const IndexPath& path, Animated animated);
    // Selects the cell's row as a tap does (the delegate hears of it); false when the cell is not
    // one of this table's rows or selection is off.
    bool selectRowOfCellByUser(const TableViewCell& cell);

    // --- Swipe actions
    [[nodiscard]] std::optional<IndexPath> swipedRow() const;
    void closeSwipe(Animated animated);
    // The titles of the cell's row's swipe actions, and running one by title as its button would
    // (for assistive technology, which cannot swipe); false when the row has no such action.
    [[nodiscard]] QStringList rowActionTitles(const TableViewCell& cell);
    bool performRowAction(const TableViewCell& cell, const QString& title);

    [[nodiscard]] std::shared_ptr<View> hitTest(Point point) override;
    [[nodiscard]] bool shouldTakeOverTouch(const Touch& touch, Point translation) const override;

    // --- Keyboard
    // A table with rows is one focus stop; Up and Down move its keyboard row (ringed while the
    // table has focus), Page Up/Down and Home/End move it a page or to an end, Return and Space
    // choose it as a tap does, Delete runs its destructive swipe action. Tab then visits the
    // header's controls and the keyboard row's.
    [[nodiscard]] std::optional<IndexPath> keyboardRow() const;
    // Moves the keyboard row and scrolls it into view; ignored for a row that does not exist.
    void setKeyboardRow(const IndexPath& path);
    [[nodiscard]] bool canBecomeFocused() const override;
    [[nodiscard]] std::vector<std::shared_ptr<View>> focusChainSubviews() const override;
    [[nodiscard]] FocusRingShape focusRingShape() const override;
    // The row's swipe actions, for a right-click or the Menu key.
    [[nodiscard]] std::vector<ContextMenuItem> contextMenuItems(Point location) override;
    // A sideways wheel or trackpad step over a row with swipe actions reveals them (towards
    // the leading edge) or closes them, as a drag does. `location` in bounds coordinates;
    // returns whether the step was used.
    bool swipeByWheel(Point delta, Point location);

protected:
    TableView(TableViewStyle style, const TableViewAppearanceStyle& metrics);

    void layoutSubviews() override;
    void touchesBegan(const Touch& touch) override;
    void touchesMoved(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;
    void touchesCancelled(const Touch& touch) override;
    bool pressesBegan(const QKeyEvent& event) override;

private:
    friend class TableViewSwipe;

    void reloadIfNeeded();
    void layoutRows();
    [[nodiscard]] double rowsTop() const;
    [[nodiscard]] Rect rowFrame(int flat) const;
    // The row's cell, asked of the data source when it has none; `measure` sizes a self-sizing row.
    std::shared_ptr<TableViewCell> ensureCell(int flat, bool measure);
    void recycleRowsOutside(std::optional<std::pair<int, int>> range);
    void recycle(const std::shared_ptr<TableViewCell>& cell);
    void detachPooledCells();
    void placeSeparator(TableViewCell& cell) const;
    [[nodiscard]] std::optional<SwipeActionsConfiguration> swipeActions(const IndexPath& path);
    void setPressedRow(std::optional<int> flat);
    void selectByUser(const IndexPath& path);
    void contentOffsetChanged();
    [[nodiscard]] bool isRowAnimating() const { return !m_disappearing.empty(); }
    [[nodiscard]] std::optional<int> keyboardFlatRow() const;
    void moveKeyboardRow(int flat);
    [[nodiscard]] int rowsPerPage() const;
    // Runs the action as its swipe button would, with the row's cell as the source.
    void performRowAction(const IndexPath& path, const SwipeAction& action);
    // The steps of deleteRows: the rows the paths name, whether the data source already dropped
    // them, the table's rows and cells moved past them (returning the deleted rows' cells), and
    // the animated departure of those cells.
    [[nodiscard]] std::set<int> existingFlatRows(const std::vector<IndexPath>& paths) const;
    [[nodiscard]] bool dataSourceAgreesWithDeletion(const std::set<int>& deleted);
    std::vector<std::shared_ptr<TableViewCell>> removeDeletedRows(
        const std::vector<IndexPath>& paths, const std::set<int>& deleted);
    void animateRowDeletion(const std::vector<std::shared_ptr<TableViewCell>>& leaving);

    TableViewStyle m_tableStyle = TableViewStyle::Plain;
    TableViewAppearanceStyle m_metrics;
    std::weak_ptr<TableViewDataSource> m_dataSource;
    std::weak_ptr<TableViewDelegate> m_delegate;
    std::map<QString, CellFactory> m_factories;
    std::map<QString, std::vector<std::shared_ptr<TableViewCell>>> m_reusePool;
    // Cells on screen by flat row index.
    std::map<int, std::shared_ptr<TableViewCell>> m_visible;
    // Cells of deleted rows while they fade out.
    std::vector<std::shared_ptr<TableViewCell>> m_disappearing;
    TableViewRowGeometry m_rows;
    bool m_needsReload = true;
    double m_measuredWidth = -1;
    double m_rowHeight = 44;
    double m_estimatedRowHeight = 44;
    TableViewSeparatorStyle m_separatorStyle = TableViewSeparatorStyle::SingleLine;
    std::shared_ptr<View> m_headerView;
    double m_headerHeight = 0;
    std::shared_ptr<View> m_backgroundView;
    bool m_allowsSelection = true;
    std::optional<IndexPath> m_selected;
    bool m_inLayout = false;

    // Touch tracking.
    std::optional<int> m_pressedRow;
    Point m_touchStart;
    bool m_touchSwallowed = false;
    std::unique_ptr<TableViewSwipe> m_swipe;
    std::optional<int> m_keyboardRow; // flat index
};

} // namespace velomi
