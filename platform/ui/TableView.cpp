/*
 * Implements a table that keeps cells only for the rows in view. layoutSubviews applies a pending
 * reload and then runs layoutRows, which asks the row geometry which flat rows lie in the visible
 * area, recycles cells outside that range and gets cells for the rows inside from the data source.
 * Recycled cells go to pools keyed by reuse identifier and stay hidden subviews until the pass
 * ends. m_visible, the selection, the pressed row and the swipe tracker all refer to flat rows, so
 * reloads and deletions must clear or move them together. Touch handlers send each touch to an
 * open swipe, a new swipe, a row highlight or the scroll view.
 */
#include "platform/ui/TableView.h"

#include "platform/foundation/SystemLog.h"
#include "platform/graphics/Layer.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/TableViewSwipe.h"
#include "platform/ui/Touch.h"

#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <set>

namespace velomi {

namespace {

// Self-sizing rows can change which rows are visible once measured; a few rounds settle it.
constexpr int kMaxMeasureRounds = 8;
// A width change of at most this many points keeps the heights already measured for self-sizing
// rows.
constexpr double kWidthTolerance = 0.01;
const QString kSeparatorLayerName = QStringLiteral("tableSeparator");

} // namespace

std::shared_ptr<TableView> TableView::create(TableViewStyle style, const TableViewAppearanceStyle& metrics)
{
    auto table = std::shared_ptr<TableView>(new TableView(style, metrics));
    // The swipe tracker is made only after the table exists, because it takes the table by
    // reference.
    table->m_swipe = std::make_unique<TableViewSwipe>(*table);
    // Rows follow the content offset; the scroll view reports every change here.
    table->onDidScroll = [weak = std::weak_ptr<TableView>(table)] {
        if (auto self = weak.lock())
            self->contentOffsetChanged();
    };
    return table;
}

TableView::TableView(TableViewStyle style, const TableViewAppearanceStyle& metrics)
    : ScrollView(ScrollViewStyle {})
    , m_tableStyle(style)
    , m_metrics(metrics)
    , m_rowHeight(metrics.defaultRowHeight)
    , m_estimatedRowHeight(metrics.defaultRowHeight)
{
    setAlwaysBounceVertical(true);
    setShowsHorizontalScrollIndicator(false);
}

TableView::~TableView() = default;

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource)
{
    m_dataSource = std::move(dataSource);
    // Assigning a data source always reloads, even when the same one is assigned again.
    reloadData();
}

// --- Cells

void TableView::registerCell(const QString& reuseIdentifier, CellFactory factory)
{
    m_factories[reuseIdentifier] = std::move(factory);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(
    const QString& reuseIdentifier, const IndexPath&)
{
    // operator[] creates an empty pool the first time an identifier is seen.
    auto& pool = m_reusePool[reuseIdentifier];
    if (!pool.empty()) {
        auto cell = std::move(pool.back());
        pool.pop_back();
        // prepareForReuse runs only on cells taken from the pool, never on new cells.
        cell->prepareForReuse();
        return cell;
    }
    const auto factory = m_factories.find(reuseIdentifier);
    // Q_ASSERT_X stops debug builds; in other builds the check below hands out a plain default
    // cell instead.
    Q_ASSERT_X(factory != m_factories.end(), "TableView", "dequeue of an unregistered reuse identifier");
    if (factory == m_factories.end())
        return TableViewCell::create(TableViewCellStyle::Default, reuseIdentifier);
    return factory->second(reuseIdentifier);
}

void TableView::recycle(const std::shared_ptr<TableViewCell>& cell)
{
    // The cell stays a (hidden) subview until the layout pass ends: a row scrolling in usually
    // takes it at once, and moving a cell out of the tree and back costs more than the rest of a
    // frame.
    cell->setHidden(true);
    cell->setHighlighted(false, Animated::No);
    // A cell goes into the pool of its own reuse identifier, whatever row it showed.
    m_reusePool[cell->reuseIdentifier()].push_back(cell);
}

void TableView::detachPooledCells()
{
    for (auto& [identifier, pool] : m_reusePool) {
        for (const auto& cell : pool) {
            // Only pooled cells still inside this table are removed; a pooled cell with another
            // superview stays where it is.
            if (cell->superview().get() == this)
                cell->removeFromSuperview();
        }
    }
}

// --- Rows

void TableView::setRowHeight(double height)
{
    if (m_rowHeight == height)
        return;
    m_rowHeight = height;
    // Any change to the row height rebuilds the row geometry through a full reload.
    reloadData();
}

void TableView::setEstimatedRowHeight(double height)
{
    if (m_estimatedRowHeight == height)
        return;
    m_estimatedRowHeight = height;
    // The estimate matters only for self-sizing rows, so with fixed heights no reload runs.
    if (m_rowHeight == automaticDimension)
        reloadData();
}

void TableView::setSeparatorStyle(TableViewSeparatorStyle style)
{
    if (m_separatorStyle == style)
        return;
    m_separatorStyle = style;
    // Only visible cells need updating here; cells placed later get their separator from
    // layoutRows.
    for (const auto& [flat, cell] : m_visible)
        placeSeparator(*cell);
}

void TableView::setTableHeaderView(const std::shared_ptr<View>& view)
{
    if (m_headerView && m_headerView != view)
        m_headerView->removeFromSuperview();
    m_headerView = view;
    // A negative frame height counts as zero. Later changes to the header's frame are not
    // followed.
    m_headerHeight = view ? std::max(0.0, view->frame().height()) : 0;
    if (view && view->superview().get() != this)
        insertSubview(view, m_backgroundView ? 1 : 0);
    setNeedsLayout();
}

void TableView::setBackgroundView(const std::shared_ptr<View>& view)
{
    if (m_backgroundView && m_backgroundView != view)
        m_backgroundView->removeFromSuperview();
    m_backgroundView = view;
    if (view)
        insertSubview(view, 0);
    setNeedsLayout();
}

void TableView::reloadData()
{
    // The swipe, selection, keyboard row and pressed row are all flat indices into the old rows,
    // so each one is cleared before the counts change.
    m_swipe->reset();
    m_selected.reset();
    m_keyboardRow.reset();
    setPressedRow(std::nullopt);
    m_needsReload = true;
    // The reload runs at once; the flag lets layoutSubviews and the other callers skip it when
    // nothing is pending.
    reloadIfNeeded();
}

void TableView::reloadIfNeeded()
{
    if (!m_needsReload)
        return;
    m_needsReload = false;
    std::vector<int> counts;
    if (auto source = m_dataSource.lock()) {
        // Negative counts from the data source are treated as zero.
        const int sections = std::max(0, source->numberOfSections(*this));
        for (int s = 0; s < sections; ++s)
            counts.push_back(std::max(0, source->numberOfRows(*this, s)));
    }
    // Last row first: the pool hands cells out from its end, so each row gets back the cell it
    // had, and a row whose content did not change is not laid out again.
    for (auto it = m_visible.rbegin(); it != m_visible.rend(); ++it)
        recycle(it->second);
    m_visible.clear();
    // A rowHeight of automaticDimension (-1) selects self-sizing. Rows then start at the estimate,
    // or at the default row height when the estimate is not positive; for example, an estimate of
    // 0 with the default metrics gives 44-point rows until they are measured.
    const bool fixed = m_rowHeight != automaticDimension;
    const double estimate = m_estimatedRowHeight > 0 ? m_estimatedRowHeight : m_metrics.defaultRowHeight;
    m_rows.reset(counts, fixed ? std::max(0.0, m_rowHeight) : estimate, fixed);
    // Recording the width here keeps the next layoutRows from taking its width-change path for
    // rows that were just reset.
    m_measuredWidth = bounds().width();
    setNeedsLayout();
}

int TableView::numberOfSections() const
{
    return m_rows.sectionCount();
}

int TableView::numberOfRows(int section) const
{
    return m_rows.rowCount(section);
}

double TableView::rowsTop() const
{
    return m_headerView ? m_headerHeight : 0;
}

Rect TableView::rowFrame(int flat) const
{
    // Rows span the table's full width and sit below the header.
    return { 0, rowsTop() + m_rows.offset(flat), bounds().width(), m_rows.height(flat) };
}

Rect TableView::rectForRow(const IndexPath& path) const
{
    if (!m_rows.contains(path))
        return {};
    return rowFrame(m_rows.flatIndex(path));
}

std::optional<IndexPath> TableView::indexPathForRow(Point point) const
{
    // Points left or right of the bounds match no row.
    if (point.x < 0 || point.x >= bounds().width())
        return std::nullopt;
    // The geometry works in row coordinates, so the header height is subtracted first.
    const auto flat = m_rows.rowAt(point.y - rowsTop());
    if (!flat)
        return std::nullopt;
    return m_rows.indexPath(*flat);
}

std::shared_ptr<TableViewCell> TableView::cellForRow(const IndexPath& path) const
{
    if (!m_rows.contains(path))
        return nullptr;
    // Rows without a cell on screen give null, even when the path exists.
    const auto it = m_visible.find(m_rows.flatIndex(path));
    return it == m_visible.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() const
{
    std::vector<std::shared_ptr<TableViewCell>> cells;
    for (const auto& [flat, cell] : m_visible)
        cells.push_back(cell);
    return cells;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const
{
    std::vector<IndexPath> paths;
    for (const auto& [flat, cell] : m_visible)
        paths.push_back(m_rows.indexPath(flat));
    return paths;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const
{
    // The lookup is a linear search by identity over the visible cells, so a pooled cell matches
    // no row.
    for (const auto& [flat, visible] : m_visible) {
        if (visible.get() == &cell)
            return m_rows.indexPath(flat);
    }
    return std::nullopt;
}

// --- Layout

void TableView::contentOffsetChanged()
{
    // A scroll only marks the table for layout; rows are placed in the next layout pass.
    setNeedsLayout();
}

void TableView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    // layoutRows sets frames and adds subviews, which can request layout again; the flag keeps it
    // from running inside itself.
    if (m_inLayout)
        return;
    m_inLayout = true;
    reloadIfNeeded();
    layoutRows();
    m_inLayout = false;
}

std::shared_ptr<TableViewCell> TableView::ensureCell(int flat, bool measure)
{
    // A row that already has a cell gets it back unchanged and is not measured again.
    if (const auto it = m_visible.find(flat); it != m_visible.end())
        return it->second;
    auto source = m_dataSource.lock();
    if (!source)
        return nullptr;
    const IndexPath path = m_rows.indexPath(flat);
    auto cell = source->cellForRow(*this, path);
    // When the data source returns no cell, a plain default cell fills the row.
    if (!cell)
        cell = TableViewCell::create(TableViewCellStyle::Default, {});
    // Measured off the table: inside the table's layout pass a fitting cannot solve the cell's
    // own constraints.
    if (measure) {
        if (cell->superview().get() == this)
            cell->removeFromSuperview();
        // The height is measured at the table's current width, and the stored height moves every
        // row below this one.
        m_rows.setMeasuredHeight(flat, cell->fittingHeight(bounds().width()));
    }
    // The frame is set without animation, so a reused cell jumps to its row instead of sliding
    // from its old place.
    View::performWithoutAnimation([&] { cell->setFrame(rowFrame(flat)); });
    cell->setHidden(false);
    if (cell->superview().get() != this)
        addSubview(cell);
    // The selected state is set every time, because a pooled cell still holds whatever state its
    // last row gave it.
    cell->setSelected(m_selected == path, Animated::No);
    m_visible[flat] = cell;
    if (auto delegate = m_delegate.lock())
        delegate->willDisplayCell(*this, *cell, path);
    return cell;
}

void TableView::recycleRowsOutside(std::optional<std::pair<int, int>> range)
{
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        // A null range recycles every visible cell.
        if (range && it->first >= range->first && it->first <= range->second) {
            ++it;
            continue;
        }
        // When the swiped row's cell is recycled, the swipe is reset first.
        if (m_swipe->row() == it->first)
            m_swipe->reset();
        recycle(it->second);
        it = m_visible.erase(it);
    }
}

void TableView::layoutRows()
{
    const double width = bounds().width();
    const bool selfSizing = m_rowHeight == automaticDimension;
    // Heights measured at the old width no longer hold, so every row is marked unmeasured.
    if (selfSizing && std::abs(width - m_measuredWidth) > kWidthTolerance) {
        m_rows.markAllUnmeasured();
        m_measuredWidth = width;
        // Cells are measured off the table; take them all off to measure them at the new width.
        m_swipe->reset();
        recycleRowsOutside(std::nullopt);
    }
    if (m_backgroundView)
        m_backgroundView->setFrame(bounds());
    if (m_headerView)
        m_headerView->setFrame({ 0, 0, width, m_headerHeight });

    // top and bottom give the visible area in row coordinates. For example, an offset of 100, a
    // header of 60 and a height of 500 cover rows 40 to 540.
    const double top = contentOffset().y - rowsTop();
    const double bottom = top + bounds().height();
    std::optional<std::pair<int, int>> range;
    // Each round measures the rows that enter the range. New heights can move the range, so the
    // loop repeats until no row needed measuring, the range stays the same, or kMaxMeasureRounds
    // is reached.
    for (int round = 0; round < kMaxMeasureRounds; ++round) {
        range = m_rows.rowsBetween(top, bottom);
        recycleRowsOutside(range);
        if (!range)
            break;
        bool measured = false;
        for (int flat = range->first; flat <= range->second; ++flat) {
            const bool needsMeasure = selfSizing && !m_rows.isMeasured(flat);
            ensureCell(flat, needsMeasure);
            measured = measured || needsMeasure;
        }
        // New heights move the rows below; look again at which rows are on screen.
        if (!measured || m_rows.rowsBetween(top, bottom) == range)
            break;
    }
    recycleRowsOutside(range);
    // Cells still in a pool when the pass ends leave the view tree; cells reused during the pass
    // were taken out of the pool and stay.
    detachPooledCells();
    for (const auto& [flat, cell] : m_visible) {
        // Frames are checked again because heights measured later in the pass can move rows that
        // were placed earlier.
        const Rect frame = rowFrame(flat);
        if (cell->frame() != frame)
            cell->setFrame(frame);
        placeSeparator(*cell);
    }
    // The content height includes the estimates for rows never measured.
    setContentSize({ width, rowsTop() + m_rows.totalHeight() });
    // The swipe tracker lays out last, after every visible cell has its final frame.
    m_swipe->layout();
}

void TableView::placeSeparator(TableViewCell& cell) const
{
    // The separator is a named sublayer that is looked up on each call, so a reused cell keeps its
    // own separator and moves it.
    auto separator = cell.layer()->sublayerNamed(kSeparatorLayerName);
    if (m_separatorStyle == TableViewSeparatorStyle::None) {
        if (separator)
            separator->setHidden(true);
        return;
    }
    if (!separator) {
        separator = Layer::create();
        separator->setName(kSeparatorLayerName);
        separator->setBackgroundColor(m_metrics.separatorColor);
        cell.layer()->addSublayer(separator);
    }
    const Rect b = cell.bounds();
    const double inset = m_metrics.separatorInset;
    const bool rtl = effectiveUserInterfaceLayoutDirection() == LayoutDirection::RightToLeft;
    separator->setHidden(false);
    // In right-to-left layout the inset moves to the other end. With an inset of 16 on a 320-point
    // cell, the line covers 0 to 304 instead of 16 to 320.
    separator->setFrame({ rtl ? 0 : inset, b.height() - m_metrics.separatorThickness,
        std::max(0.0, b.width() - inset), m_metrics.separatorThickness });
}

// --- Deletion

namespace {

// Where a row lands once the `deleted` rows are gone; none for a deleted row.
std::optional<int> indexAfterDeletion(const std::set<int>& deleted, int flat)
{
    if (deleted.count(flat))
        return std::nullopt;
    // The distance counts the deleted rows before flat. With deleted {2, 5}, row 7 lands at 5 and
    // row 3 lands at 2.
    return flat - int(std::distance(deleted.begin(), deleted.lower_bound(flat)));
}

} // namespace

void TableView::deleteRows(const std::vector<IndexPath>& paths, TableViewRowAnimation animation)
{
    // Held through the deletion: the data source's answers may drop every other reference.
    const auto self = sharedAs<TableView>();
    // A pending reload is applied first, so the geometry holds the counts that are checked
    // against.
    reloadIfNeeded();
    const std::set<int> deleted = existingFlatRows(paths);
    // Paths that name no existing row, or that repeat one, leave the set smaller than the path
    // list and fail this check.
    if (!dataSourceAgreesWithDeletion(deleted) || deleted.size() != paths.size()) {
        systemLog(QStringLiteral(
            "Invalid row deletion: the data source's row counts do not match; reloading instead"));
        reloadData();
        return;
    }
    if (deleted.empty())
        return;

    // Layout is brought up to date so that m_visible holds the cells on screen before they are
    // moved.
    layoutIfNeeded();
    setPressedRow(std::nullopt);
    const auto leaving = removeDeletedRows(paths, deleted);
    // Without animation, the cells of the deleted rows go straight to the pool and the next layout
    // moves the remaining rows.
    if (animation == TableViewRowAnimation::None) {
        for (const auto& cell : leaving)
            recycle(cell);
        setNeedsLayout();
        return;
    }
    animateRowDeletion(leaving);
    // The content size shrinks at once while the rows animate.
    setContentSize({ bounds().width(), rowsTop() + m_rows.totalHeight() });
    setNeedsLayout();
}

std::set<int> TableView::existingFlatRows(const std::vector<IndexPath>& paths) const
{
    std::set<int> rows;
    for (const auto& path : paths) {
        if (m_rows.contains(path))
            rows.insert(m_rows.flatIndex(path));
    }
    return rows;
}

bool TableView::dataSourceAgreesWithDeletion(const std::set<int>& deleted)
{
    // The data source must already have removed exactly these rows.
    std::vector<int> expected;
    // The expected count for each section is its old count less the deleted rows in it. For
    // example, old counts {3, 4} with one row deleted from section 1 expect {3, 3}.
    for (int s = 0; s < m_rows.sectionCount(); ++s) {
        int removed = 0;
        for (int flat : deleted)
            removed += m_rows.indexPath(flat).section == s ? 1 : 0;
        expected.push_back(m_rows.rowCount(s) - removed);
    }
    std::vector<int> actual;
    // Without a data source the list stays empty, which matches only a table that had no sections.
    if (auto source = m_dataSource.lock()) {
        const int sections = std::max(0, source->numberOfSections(*this));
        for (int s = 0; s < sections; ++s)
            actual.push_back(std::max(0, source->numberOfRows(*this, s)));
    }
    return actual == expected;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::removeDeletedRows(
    const std::vector<IndexPath>& paths, const std::set<int>& deleted)
{
    const auto newIndex = [&deleted](int flat) { return indexAfterDeletion(deleted, flat); };
    // The swiped row and the selected row are mapped with the old geometry before it changes; a
    // deleted row loses its swipe or selection.
    m_swipe->rowMoved(m_swipe->row() ? newIndex(*m_swipe->row()) : std::nullopt);
    const std::optional<int> selectedRow
        = m_selected ? newIndex(m_rows.flatIndex(*m_selected)) : std::nullopt;

    std::map<int, std::shared_ptr<TableViewCell>> remaining;
    std::vector<std::shared_ptr<TableViewCell>> leaving;
    // Visible cells are keyed again by their new flat index; the cells of deleted rows are
    // collected for the caller.
    for (auto& [flat, cell] : m_visible) {
        if (const auto moved = newIndex(flat))
            remaining[*moved] = cell;
        else
            leaving.push_back(cell);
    }
    m_visible = std::move(remaining);
    std::vector<IndexPath> sorted(paths.begin(), paths.end());
    m_rows.removeRows(sorted);
    // The selected path is rebuilt from its new flat index using the updated geometry.
    m_selected = selectedRow ? std::optional<IndexPath>(m_rows.indexPath(*selectedRow)) : std::nullopt;
    return leaving;
}

void TableView::animateRowDeletion(const std::vector<std::shared_ptr<TableViewCell>>& leaving)
{
    // Fading cells are kept in m_disappearing until the animation ends.
    for (const auto& cell : leaving)
        m_disappearing.push_back(cell);
    View::animate(
        m_metrics.rowAnimationDuration,
        [&] {
            for (const auto& cell : leaving)
                cell->setAlpha(0);
            for (const auto& [flat, cell] : m_visible)
                cell->setFrame(rowFrame(flat));
        },
        [weak = weakAs<TableView>(), leaving](bool) {
            auto table = weak.lock();
            if (!table)
                return;
            for (const auto& cell : leaving) {
                std::erase(table->m_disappearing, cell);
                // Alpha returns to 1 without animation, so a reused cell does not appear faded.
                View::performWithoutAnimation([&] { cell->setAlpha(1); });
                table->recycle(cell);
            }
            table->setNeedsLayout();
        });
}

// --- Scrolling

void TableView::scrollToRow(const IndexPath& path, TableViewScrollPosition position, Animated animated)
{
    reloadIfNeeded();
    if (!m_rows.contains(path))
        return;
    // The content size is set first, so the clamp below uses the current content height.
    setContentSize({ bounds().width(), rowsTop() + m_rows.totalHeight() });
    const Rect row = rectForRow(path);
    const EdgeInsets inset = adjustedContentInset();
    const double visible = bounds().height() - inset.vertical();
    double y = contentOffset().y;
    // With a row covering 440 to 484, an inset top of 0 and a visible height of 400, Top gives
    // 440, Middle gives 462 - 200 = 262 and Bottom gives 84.
    switch (position) {
    case TableViewScrollPosition::Top:
        y = row.minY() - inset.top;
        break;
    case TableViewScrollPosition::Middle:
        y = row.midY() - inset.top - visible / 2;
        break;
    case TableViewScrollPosition::Bottom:
        y = row.maxY() - inset.top - visible;
        break;
    case TableViewScrollPosition::None:
        scrollRectToVisible(row, animated);
        return;
    }
    // The inner max keeps the upper bound from falling below the lower one when the content is
    // shorter than the view.
    y = std::clamp(y, minimumContentOffset().y, std::max(minimumContentOffset().y, maximumContentOffset().y));
    setContentOffset({ contentOffset().x, y }, animated);
}

// --- Selection and highlight

void TableView::selectRow(const IndexPath& path, Animated animated, TableViewScrollPosition position)
{
    reloadIfNeeded();
    if (!m_rows.contains(path))
        return;
    // Only one row can be selected, so a different selected row is deselected first.
    if (m_selected && *m_selected != path)
        deselectRow(*m_selected, animated);
    m_selected = path;
    if (auto cell = cellForRow(path))
        cell->setSelected(true, animated);
    if (position != TableViewScrollPosition::None)
        scrollToRow(path, position, animated);
}

void TableView::deselectRow(const IndexPath& path, Animated animated)
{
    // Paths other than the selected one are ignored.
    if (m_selected != path)
        return;
    m_selected.reset();
    if (auto cell = cellForRow(path))
        cell->setSelected(false, animated);
}

bool TableView::selectRowOfCellByUser(const TableViewCell& cell)
{
    const auto path = indexPathForCell(cell);
    if (!path || !m_allowsSelection)
        return false;
    selectByUser(*path);
    return true;
}

void TableView::selectByUser(const IndexPath& path)
{
    // Keeps the table alive while delegate callbacks run, even if they drop every other reference.
    auto self = shared_from_this();
    auto delegate = m_delegate.lock();
    // The delegate hears of the deselection before it hears of the new selection.
    if (m_selected && *m_selected != path) {
        const IndexPath previous = *m_selected;
        deselectRow(previous, Animated::No);
        if (delegate)
            delegate->didDeselectRow(*this, previous);
    }
    m_selected = path;
    if (auto cell = cellForRow(path))
        cell->setSelected(true, Animated::No);
    if (delegate)
        delegate->didSelectRow(*this, path);
}

void TableView::setPressedRow(std::optional<int> flat)
{
    if (m_pressedRow == flat)
        return;
    auto delegate = m_delegate.lock();
    if (m_pressedRow) {
        const int old = *m_pressedRow;
        m_pressedRow.reset();
        if (const auto it = m_visible.find(old); it != m_visible.end())
            it->second->setHighlighted(false, Animated::Yes);
        // The old row can be gone after a deletion, so the delegate is told only when its index is
        // still in range.
        if (delegate && old < m_rows.totalRowCount())
            delegate->didUnhighlightRow(*this, m_rows.indexPath(old));
    }
    if (!flat)
        return;
    m_pressedRow = flat;
    // A highlight turns on without animation; setting the pressed row again turns the old one off
    // with animation.
    if (const auto it = m_visible.find(*flat); it != m_visible.end())
        it->second->setHighlighted(true, Animated::No);
    if (delegate)
        delegate->didHighlightRow(*this, m_rows.indexPath(*flat));
}

// --- Swipe

std::optional<IndexPath> TableView::swipedRow() const
{
    const auto row = m_swipe->row();
    // A swipe row beyond the last row gives none.
    if (!row || *row >= m_rows.totalRowCount())
        return std::nullopt;
    return m_rows.indexPath(*row);
}

void TableView::closeSwipe(Animated animated)
{
    m_swipe->close(animated);
}

std::optional<SwipeActionsConfiguration> TableView::swipeActions(const IndexPath& path)
{
    auto delegate = m_delegate.lock();
    if (!delegate || !m_rows.contains(path))
        return std::nullopt;
    auto configuration = delegate->trailingSwipeActions(*this, path);
    // A configuration with no actions counts as none, so such a row cannot be swiped.
    if (!configuration || configuration->actions.empty())
        return std::nullopt;
    return configuration;
}

std::shared_ptr<View> TableView::hitTest(Point point)
{
    auto hit = ScrollView::hitTest(point);
    if (!m_swipe->isActive() || !hit)
        return hit;
    // While a row is open, only its buttons take touches; any other touch closes it.
    const auto& container = m_swipe->container();
    if (container && (hit == container || hit->isDescendant(container.get())))
        return hit;
    // Any other hit goes to the table itself, so touchesBegan can close the open row.
    return shared_from_this();
}

bool TableView::shouldTakeOverTouch(const Touch& touch, Point translation) const
{
    if (ScrollView::shouldTakeOverTouch(touch, translation))
        return true;
    // The same test that touchesMoved uses: with a slop of 10, a drag of (12, 5) qualifies and a
    // drag of (12, 15) does not.
    if (std::abs(translation.x) <= m_metrics.swipeSlop || std::abs(translation.x) <= std::abs(translation.y))
        return false;
    // The touch's start is its current root location less the translation, converted to table
    // coordinates.
    const Point start = convertFrom(touch.rootLocation - translation, nullptr);
    const auto path = indexPathForRow(start);
    return path && const_cast<TableView*>(this)->swipeActions(*path).has_value();
}

// --- Touches

void TableView::touchesBegan(const Touch& touch)
{
    auto self = shared_from_this();
    m_touchStart = touch.rootLocation;
    m_touchSwallowed = false;
    // A touch while a row is open only closes the row; the rest of that touch is swallowed.
    if (m_swipe->isActive()) {
        m_swipe->close(Animated::Yes);
        m_touchSwallowed = true;
        return;
    }
    // Rows are not highlighted while the scroll view is still decelerating.
    if (m_allowsSelection && !isDecelerating()) {
        if (const auto path = indexPathForRow(touch.location(*this))) {
            auto delegate = m_delegate.lock();
            if (!delegate || delegate->shouldHighlightRow(*this, *path))
                setPressedRow(m_rows.flatIndex(*path));
        }
    }
    ScrollView::touchesBegan(touch);
}

void TableView::touchesMoved(const Touch& touch)
{
    auto self = shared_from_this();
    if (m_touchSwallowed)
        return;
    const bool rtl = effectiveUserInterfaceLayoutDirection() == LayoutDirection::RightToLeft;
    const Point moved = touch.rootLocation - m_touchStart;
    // travel is positive towards the leading edge: leftwards in left-to-right layout and
    // rightwards in right-to-left.
    const double travel = rtl ? moved.x : -moved.x;
    if (m_swipe->isTracking()) {
        m_swipe->track(travel, touch.timestamp);
        return;
    }
    if (!isDragging() && std::abs(moved.x) > m_metrics.swipeSlop && std::abs(moved.x) > std::abs(moved.y)) {
        const Point start = convertFrom(m_touchStart, nullptr);
        if (const auto path = indexPathForRow(start)) {
            if (auto configuration = swipeActions(*path)) {
                const int flat = m_rows.flatIndex(*path);
                if (auto cell = ensureCell(flat, false)) {
                    // Starting a swipe clears the row's highlight.
                    setPressedRow(std::nullopt);
                    m_swipe->begin(flat, cell, std::move(*configuration));
                    m_swipe->track(travel, touch.timestamp);
                    return;
                }
            }
        }
    }
    ScrollView::touchesMoved(touch);
    // Once the scroll view is dragging, the press is cancelled.
    if (isDragging())
        setPressedRow(std::nullopt);
}

void TableView::touchesEnded(const Touch& touch)
{
    auto self = shared_from_this();
    // A swallowed touch ends here and clears the flag for the next touch.
    if (std::exchange(m_touchSwallowed, false))
        return;
    if (m_swipe->isTracking()) {
        m_swipe->end();
        return;
    }
    // The drag state is read before ScrollView::touchesEnded handles the end of the touch.
    const bool wasDragging = isDragging();
    ScrollView::touchesEnded(touch);
    const std::optional<int> pressed = m_pressedRow;
    setPressedRow(std::nullopt);
    // A tap selects a row only when there was no drag and the touch ends on the row it pressed.
    if (!wasDragging && pressed && m_allowsSelection) {
        const auto path = indexPathForRow(touch.location(*this));
        if (path && m_rows.flatIndex(*path) == *pressed)
            selectByUser(*path);
    }
}

void TableView::touchesCancelled(const Touch& touch)
{
    auto self = shared_from_this();
    m_touchSwallowed = false;
    if (m_swipe->isTracking())
        m_swipe->end();
    setPressedRow(std::nullopt);
    ScrollView::touchesCancelled(touch);
}

} // namespace velomi
