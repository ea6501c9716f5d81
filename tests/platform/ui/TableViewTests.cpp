/*
 * Exercises a TableView end to end on a Screen whose animations run on a test clock. MessageList
 * serves as both data source and delegate over a vector of strings: it logs highlight and
 * selection callbacks, and it records each swipe action it performs. MessageCell counts how often
 * cells are created and reused, in statics that SetUp zeroes. Each test configures the table and
 * list and then calls `show()`, which attaches the source and delegate and lays out. `settle()`
 * advances the clock by one second so swipes and deletions finish animating, then lays out again.
 */
#include "platform/foundation/SystemLog.h"
#include "platform/foundation/TestClock.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Animator.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Label.h"
#include "platform/ui/SwipeActionButton.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/TextField.h"
#include "tests/platform/ui/TextTestSupport.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace velomi;
using namespace velomi::testing_text;

namespace {

// A card-like row: a wrapping label 14 points inside the content view, and a handler the list
// sets per row, dropped on reuse.
class MessageCell : public TableViewCell {
public:
    // The constructor is private, so a MessageCell comes only from here. Each one is set up and
    // counted in `created`.
    static std::shared_ptr<MessageCell> create(TableViewCellStyle style, const QString& identifier)
    {
        auto cell = std::shared_ptr<MessageCell>(new MessageCell(style, identifier));
        cell->setUp();
        ++created;
        return cell;
    }

    // `onUse` is cleared on reuse so a handler set for an old row cannot fire from the cell's new
    // row.
    void prepareForReuse() override
    {
        TableViewCell::prepareForReuse();
        ++reused;
        onUse = nullptr;
    }

    std::shared_ptr<Label> label = Label::create();
    std::function<void()> onUse;
    // These counts are shared by every cell and outlive a test, which is why SetUp resets them.
    static inline int created = 0;
    static inline int reused = 0;

private:
    using TableViewCell::TableViewCell;

    void setUp()
    {
        setSelectionStyle(TableViewCellSelectionStyle::None);
        // Unlimited lines with all four edges pinned make a self-sized row exactly 28 points
        // taller than its label.
        label->setNumberOfLines(0);
        label->setFont(Font::system(15));
        label->setPinnedToFrame(false);
        contentView()->addSubview(label);
        LayoutConstraint::activate({
            label->leadingAnchor().equalTo(contentView()->leadingAnchor(), 22),
            label->trailingAnchor().equalTo(contentView()->trailingAnchor(), -22),
            label->topAnchor().equalTo(contentView()->topAnchor(), 14),
            label->bottomAnchor().equalTo(contentView()->bottomAnchor(), -14),
        });
    }
};

class MessageList : public TableViewDataSource, public TableViewDelegate {
public:
    int numberOfRows(TableView&, int) override { return int(items.size()); }

    // The cast relies on the fixture registering MessageCell under the identifier `Message`.
    std::shared_ptr<TableViewCell> cellForRow(TableView& table, const IndexPath& path) override
    {
        auto cell = std::static_pointer_cast<MessageCell>(
            table.dequeueReusableCell(QStringLiteral("Message"), path));
        cell->label->setText(items[path.row]);
        // The handler captures the row's text by value when the row is configured. It therefore
        // reports that row's text even after the items change.
        cell->onUse = [this, text = items[path.row]] { used.push_back(text); };
        return cell;
    }

    void didHighlightRow(TableView&, const IndexPath& path) override
    {
        log.push_back(QStringLiteral("highlight %1").arg(path.row));
    }
    void didUnhighlightRow(TableView&, const IndexPath& path) override
    {
        log.push_back(QStringLiteral("unhighlight %1").arg(path.row));
    }
    void didSelectRow(TableView& table, const IndexPath& path) override
    {
        log.push_back(QStringLiteral("select %1").arg(path.row));
        // Deselecting right away leaves no selected row after a tap.
        table.deselectRow(path, Animated::Yes);
    }

    std::optional<SwipeActionsConfiguration> trailingSwipeActions(
        TableView& table, const IndexPath& path) override
    {
        // Without actions the row does not open at all.
        if (!swipes)
            return std::nullopt;
        // The table is held weakly, so the stored action does not keep the table alive.
        std::weak_ptr<TableView> weakTable = table.sharedAs<TableView>();
        SwipeAction remove(SwipeActionStyle::Destructive, QStringLiteral("Delete"),
            [this, weakTable, path](const SwipeAction&, View&, SwipeAction::Completion done) {
                auto table = weakTable.lock();
                // The item is erased before `deleteRows` so the data source already shows the
                // lower count when the table checks it. A mismatch makes the table reload instead.
                items.erase(items.begin() + path.row);
                table->deleteRows({ path }, TableViewRowAnimation::Automatic);
                performed.push_back(QStringLiteral("Delete"));
                done(true);
            });
        remove.setBackgroundColor(Color(1, 0, 0, 1));
        // The image is set only when a system image named `trash` exists.
        if (const auto trash = Image::systemNamed(QStringLiteral("trash")))
            remove.setImage(*trash);
        SwipeAction edit(SwipeActionStyle::Normal, QStringLiteral("Edit"),
            [this](const SwipeAction&, View&, SwipeAction::Completion done) {
                performed.push_back(QStringLiteral("Edit"));
                done(true);
            });
        edit.setBackgroundColor(Color(0, 0, 1, 1));
        // Delete comes first. It is the action a full swipe performs.
        return SwipeActionsConfiguration { { remove, edit }, fullSwipe };
    }

    std::vector<QString> items;
    std::vector<QString> log;
    std::vector<QString> used;
    std::vector<QString> performed;
    bool swipes = true;
    bool fullSwipe = false;
};

class TableViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock is installed before any view exists, so every animation uses it.
        clock = TestClock::create();
        Animator::useTestClock(clock);
        screen = Screen::create();
        table = TableView::create();
        table->setFrame({ 0, 0, 390, 600 });
        table->setSeparatorStyle(TableViewSeparatorStyle::None);
        table->registerCellClass<MessageCell>(QStringLiteral("Message"));
        list = std::make_shared<MessageList>();
        // Forty rows, with the text "Message 0" through "Message 39".
        for (int i = 0; i < 40; ++i)
            list->items.push_back(QStringLiteral("Message %1").arg(i));
        screen->root->addSubview(table);
        // The counts are zeroed after the table is built, so they count only what `show()` and the
        // test do.
        MessageCell::created = 0;
        MessageCell::reused = 0;
    }
    void TearDown() override { Animator::useTestClock(nullptr); }

    void show()
    {
        table->setDataSource(list);
        table->setDelegate(list);
        screen->root->layoutIfNeeded();
    }
    void settle()
    {
        clock->advance(1);
        screen->root->layoutIfNeeded();
    }
    // Returns the row's vertical middle at `x`, converted out of the table into the screen
    // coordinates that tap and drag take.
    Point rowPoint(int row, double x = 200)
    {
        const Rect rect = table->rectForRow(IndexPath::forRow(row));
        return table->convert(Point { x, rect.midY() }, nullptr);
    }
    // Returns the cell for a row on screen. The cast relies on every row using MessageCell.
    std::shared_ptr<MessageCell> cell(int row)
    {
        return std::static_pointer_cast<MessageCell>(table->cellForRow(IndexPath::forRow(row)));
    }

    std::shared_ptr<TestClock> clock;
    std::unique_ptr<Screen> screen;
    std::shared_ptr<TableView> table;
    std::shared_ptr<MessageList> list;
};

} // namespace

TEST_F(TableViewTest, FixedHeightRowsUseOnlyTheCellsOnScreenAndReuseThem)
{
    table->setRowHeight(52);
    show();
    EXPECT_EQ(table->numberOfRows(0), 40);
    // 600 / 52 ≈ 11.5, so 12 rows are at least partly visible. Row 3 starts at 3 × 52 = 156.
    EXPECT_EQ(table->visibleCells().size(), 12u); // 600 / 52 rounded up
    EXPECT_EQ(cell(3)->frame(), Rect(0, 156, 390, 52));
    EXPECT_DOUBLE_EQ(table->contentSize().height, 40 * 52);

    cell(0)->onUse();
    // 1000 / 52 ≈ 19.2, so row 19 is the first visible row. Reaching it creates at most one cell
    // beyond the 12 already on screen, and reuses the rest.
    table->setContentOffset({ 0, 1000 });
    screen->root->layoutIfNeeded();
    EXPECT_EQ(table->indexPathsForVisibleRows().front(), IndexPath::forRow(19));
    EXPECT_LE(MessageCell::created, 13);
    EXPECT_GT(MessageCell::reused, 0);
    // A reused cell got the new row's text and handler; the old handler is gone.
    auto reusedCell = cell(25);
    EXPECT_EQ(reusedCell->label->text(), QStringLiteral("Message 25"));
    reusedCell->onUse();
    EXPECT_EQ(
        list->used, (std::vector<QString> { QStringLiteral("Message 0"), QStringLiteral("Message 25") }));
}

TEST_F(TableViewTest, ACellIsReusedWithItsHandlersCleared)
{
    table->setRowHeight(52);
    show();
    auto first = cell(0);
    ASSERT_TRUE(first->onUse);
    // A shorter table far down: fewer rows show than there are cells.
    table->setFrame({ 0, 0, 390, 300 });
    table->setContentOffset({ 0, 1500 });
    screen->root->layoutIfNeeded();
    // Out of sight, the cell waits in the pool; dequeued again it is prepared for reuse first.
    const int reusedBefore = MessageCell::reused;
    // Dequeuing one of the pooled cells calls `prepareForReuse` exactly once, which clears its
    // handler.
    auto again = table->dequeueReusableCell(QStringLiteral("Message"), IndexPath::forRow(0));
    EXPECT_EQ(MessageCell::reused, reusedBefore + 1);
    EXPECT_FALSE(std::static_pointer_cast<MessageCell>(again)->onUse);
}

TEST_F(TableViewTest, SelfSizingRowsTakeTheHeightOfTheirWrappedLabels)
{
    list->items = { QStringLiteral("One line"),
        QStringLiteral(
            "A longer message that certainly wraps over several lines at this narrow width of the list"),
        QStringLiteral("Short") };
    // Rows size themselves from their cells and start at the estimate of 170. At a width of 240,
    // each label gets 240 − 44 = 196 points.
    table->setRowHeight(TableView::automaticDimension);
    table->setEstimatedRowHeight(170);
    table->setFrame({ 0, 0, 240, 600 });
    show();
    const double line = Font::system(15).lineHeight();
    auto one = cell(0);
    auto many = cell(1);
    auto last = cell(2);
    ASSERT_TRUE(one && many && last);
    // The row height is the label height plus the 14-point margin above and below.
    EXPECT_NEAR(one->frame().height(), 28 + one->label->frame().height(), 0.5);
    EXPECT_NEAR(one->label->frame().height(), line, 1);
    EXPECT_GT(many->label->frame().height(), 2.5 * line);
    EXPECT_NEAR(many->frame().height(), 28 + many->label->frame().height(), 0.5);
    // There are no separators, so each row starts exactly where the one above ends.
    EXPECT_DOUBLE_EQ(many->frame().y(), one->frame().maxY());
    EXPECT_DOUBLE_EQ(last->frame().y(), many->frame().maxY());
    EXPECT_NEAR(table->contentSize().height, last->frame().maxY(), 0.01);

    // At a wider width the long message needs fewer lines.
    const double narrow = many->frame().height();
    // Widening the table remeasures the visible rows, and the rows below still follow without a
    // gap.
    table->setFrame({ 0, 0, 390, 600 });
    screen->root->layoutIfNeeded();
    EXPECT_LT(cell(1)->frame().height(), narrow);
    EXPECT_DOUBLE_EQ(cell(2)->frame().y(), cell(1)->frame().maxY());
}

TEST_F(TableViewTest, ATapHighlightsThenSelectsAndTheRowIsDeselected)
{
    table->setRowHeight(52);
    show();
    // A tap sends highlight, then unhighlight, then select. The delegate's deselect then leaves
    // nothing selected.
    screen->tap(rowPoint(2));
    EXPECT_EQ(list->log,
        (std::vector<QString> {
            QStringLiteral("highlight 2"), QStringLiteral("unhighlight 2"), QStringLiteral("select 2") }));
    EXPECT_FALSE(table->indexPathForSelectedRow().has_value());

    // A drag scrolls and selects nothing.
    list->log.clear();
    // Dragging from row 8 up to row 2 scrolls the list and selects no row.
    screen->drag(rowPoint(8), rowPoint(2));
    EXPECT_GT(table->contentOffset().y, 0);
    EXPECT_EQ(std::count_if(list->log.begin(), list->log.end(),
                  [](const QString& s) { return s.startsWith("select"); }),
        0);
}

TEST_F(TableViewTest, ARowSwipedOpenRunsItsActionAndIsDeletedWithTheCountKept)
{
    table->setRowHeight(52);
    show();
    // The finger moves 180 points toward the leading edge across row 1. Settling lets the row snap
    // open.
    screen->drag(rowPoint(1, 300), rowPoint(1, 120));
    settle();
    ASSERT_EQ(table->swipedRow(), IndexPath::forRow(1));

    // Delete is the first action, so the outermost (rightmost) button; Edit sits inside it.
    auto row = cell(1);
    std::vector<std::shared_ptr<SwipeActionButton>> buttons;
    // Walks every subview under the cell, so the buttons are found wherever the row places them.
    std::function<void(const std::shared_ptr<View>&)> collect = [&](const std::shared_ptr<View>& view) {
        if (auto button = std::dynamic_pointer_cast<SwipeActionButton>(view))
            buttons.push_back(button);
        for (const auto& child : view->subviews())
            collect(child);
    };
    collect(row);
    ASSERT_EQ(buttons.size(), 2u);
    // The buttons are told apart by title, without relying on their order among the subviews.
    auto remove = buttons[0]->action().title() == QStringLiteral("Delete") ? buttons[0] : buttons[1];
    auto edit = remove == buttons[0] ? buttons[1] : buttons[0];
    const Rect removeFrame = remove->convert(remove->bounds(), nullptr);
    const Rect editFrame = edit->convert(edit->bounds(), nullptr);
    // Delete lies right of Edit, with its right edge at the table's right edge of 390. The content
    // view has slid left to show both.
    EXPECT_GT(removeFrame.minX(), editFrame.minX());
    EXPECT_NEAR(removeFrame.maxX(), 390, 0.5);
    EXPECT_LT(row->contentView()->frame().x(), 0);

    const double thirdRowY = cell(2)->frame().y();
    // Tapping Delete runs the list's handler: the item is erased and the row deleted, so both
    // counts are 39.
    screen->tap(removeFrame.center());
    EXPECT_EQ(list->performed, std::vector<QString> { QStringLiteral("Delete") });
    EXPECT_EQ(table->numberOfRows(0), 39);
    EXPECT_EQ(table->numberOfRows(0), int(list->items.size()));
    settle();
    EXPECT_FALSE(table->swipedRow().has_value());
    // The row that was third is now second, where the deleted row was.
    EXPECT_EQ(cell(1)->label->text(), QStringLiteral("Message 2"));
    // After settling, the old row 2 has moved up by one 52-point row into the deleted row's place.
    EXPECT_DOUBLE_EQ(cell(1)->frame().y(), thirdRowY - 52);
}

TEST_F(TableViewTest, ATapElsewhereOrAReloadClosesAnOpenRow)
{
    table->setRowHeight(52);
    show();
    screen->drag(rowPoint(0, 300), rowPoint(0, 100));
    settle();
    ASSERT_TRUE(table->swipedRow().has_value());
    // The tap closes the open row. The log check passes either when nothing was logged or when the
    // last entry is not a selection of row 5.
    screen->tap(rowPoint(5));
    settle();
    EXPECT_FALSE(table->swipedRow().has_value());
    EXPECT_TRUE(list->log.empty() || list->log.back() != QStringLiteral("select 5"));
    EXPECT_DOUBLE_EQ(cell(0)->contentView()->frame().x(), 0);

    screen->drag(rowPoint(0, 300), rowPoint(0, 100));
    settle();
    ASSERT_TRUE(table->swipedRow().has_value());
    // Reloading the data also closes the open row.
    table->reloadData();
    screen->root->layoutIfNeeded();
    EXPECT_FALSE(table->swipedRow().has_value());
}

TEST_F(TableViewTest, FullSwipePerformsTheFirstActionOnlyWhenSwitchedOn)
{
    table->setRowHeight(52);
    show();
    // A 360-point drag across the 390-point row only opens it while full swipe is off, and
    // performs nothing.
    screen->drag(rowPoint(3, 380), rowPoint(3, 20));
    settle();
    EXPECT_TRUE(list->performed.empty());
    EXPECT_EQ(table->swipedRow(), IndexPath::forRow(3));
    table->closeSwipe(Animated::No);

    list->fullSwipe = true;
    // With full swipe on, the same drag performs the first action, Delete, and the row count
    // drops.
    screen->drag(rowPoint(3, 380), rowPoint(3, 20));
    settle();
    EXPECT_EQ(list->performed, std::vector<QString> { QStringLiteral("Delete") });
    EXPECT_EQ(table->numberOfRows(0), 39);
}

TEST_F(TableViewTest, RowsWithoutActionsDoNotSwipe)
{
    list->swipes = false;
    table->setRowHeight(52);
    show();
    // With no actions from the delegate, the drag leaves the row closed and its content at x = 0.
    screen->drag(rowPoint(1, 300), rowPoint(1, 100));
    settle();
    EXPECT_FALSE(table->swipedRow().has_value());
    EXPECT_DOUBLE_EQ(cell(1)->contentView()->frame().x(), 0);
}

TEST_F(TableViewTest, ADeletionThatDisagreesWithTheDataSourceReloadsInstead)
{
    table->setRowHeight(52);
    show();
    // The capture holds the log lines written during the test.
    SystemLogCapture log;
    // Deleting one row while the data source still has 40 disagrees with the expected 39. The
    // table logs one line and reloads to 40.
    table->deleteRows({ IndexPath::forRow(0) }, TableViewRowAnimation::Automatic); // items unchanged
    EXPECT_EQ(table->numberOfRows(0), 40);
    EXPECT_EQ(log.lines().size(), 1);
    list->items.erase(list->items.begin(), list->items.begin() + 2);
    // Two items were removed but only one row was named. The table reloads to the data source's
    // 38, so row 0 shows "Message 2".
    table->deleteRows({ IndexPath::forRow(0) }, TableViewRowAnimation::Automatic); // two removed, one named
    EXPECT_EQ(table->numberOfRows(0), 38);
    screen->root->layoutIfNeeded();
    EXPECT_EQ(cell(0)->label->text(), QStringLiteral("Message 2"));
}

TEST_F(TableViewTest, HeaderHeightComesFromItsFrameWhenAssigned)
{
    table->setRowHeight(52);
    auto header = View::create();
    // The header keeps its frame height of 80 but is stretched to the table's width, and rows
    // start below it.
    header->setFrame({ 0, 0, 10, 80 });
    table->setTableHeaderView(header);
    show();
    EXPECT_EQ(header->frame(), Rect(0, 0, 390, 80));
    EXPECT_DOUBLE_EQ(cell(0)->frame().y(), 80);

    // Changing the header's frame alone does not move the rows. Assigning the header again reads
    // the new 120, giving a content height of 120 + 40 × 52.
    header->setFrame({ 0, 0, 390, 120 });
    screen->root->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(cell(0)->frame().y(), 80);
    table->setTableHeaderView(header);
    screen->root->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(cell(0)->frame().y(), 120);
    EXPECT_DOUBLE_EQ(table->contentSize().height, 120 + 40 * 52);
}

TEST_F(TableViewTest, BackgroundViewStaysPutAndTakesTouchesOnlyWhenAllowed)
{
    // With no rows, the background fills the table's 390×600 bounds. The tap at (150, 122) falls
    // inside the button at (100, 100, 100, 44).
    list->items.clear();
    auto background = View::create();
    auto button = Control::create();
    button->setFrame({ 100, 100, 100, 44 });
    background->addSubview(button);
    int taps = 0;
    button->addAction(ControlEvent::TouchUpInside, [&] { ++taps; });
    table->setBackgroundView(background);
    show();
    EXPECT_EQ(background->frame(), Rect(0, 0, 390, 600));

    // The tap reaches the button only while the background accepts interaction.
    background->setUserInteractionEnabled(false);
    screen->tap(table->convert(Point { 150, 122 }, nullptr));
    EXPECT_EQ(taps, 0);
    background->setUserInteractionEnabled(true);
    screen->tap(table->convert(Point { 150, 122 }, nullptr));
    EXPECT_EQ(taps, 1);
}

TEST_F(TableViewTest, ScrollingToARowAndInsets)
{
    table->setRowHeight(52);
    show();
    // Row 10 at the top means an offset of 10 × 52 = 520. Row 39 cannot reach the top, so the
    // offset stops at the maximum 2080 − 600 = 1480.
    table->scrollToRow(IndexPath::forRow(10), TableViewScrollPosition::Top, Animated::No);
    EXPECT_DOUBLE_EQ(table->contentOffset().y, 520);
    screen->root->layoutIfNeeded();
    EXPECT_EQ(table->indexPathsForVisibleRows().front(), IndexPath::forRow(10));
    table->scrollToRow(IndexPath::forRow(39), TableViewScrollPosition::Top, Animated::No);
    EXPECT_DOUBLE_EQ(table->contentOffset().y, 40 * 52 - 600);

    table->setContentInset({ 0, 0, 100, 0 });
    // With a 100-point bottom inset, the last row's bottom sits 100 above the frame's bottom: 2080
    // − (600 − 100) = 1580.
    table->scrollToRow(IndexPath::forRow(39), TableViewScrollPosition::Bottom, Animated::No);
    EXPECT_DOUBLE_EQ(table->contentOffset().y, 40 * 52 - 500);
}

TEST_F(TableViewTest, DraggingTheListDismissesTheKeyboard)
{
    table->setRowHeight(52);
    // In this mode a tap on a row leaves editing alone, and only a drag of the list ends it.
    table->setKeyboardDismissMode(KeyboardDismissMode::OnDrag);
    auto search = TextField::create();
    search->setFrame({ 0, 700, 390, 40 });
    screen->root->addSubview(search);
    show();
    ASSERT_TRUE(search->becomeFirstResponder());
    screen->tap(rowPoint(1));
    EXPECT_TRUE(search->isEditing());
    screen->drag(rowPoint(8), rowPoint(2));
    EXPECT_FALSE(search->isEditing());
}

TEST_F(TableViewTest, OpenButtonsShowTheirColoursAndRightToLeftRowsSwipeTheOtherWay)
{
    table->setRowHeight(52);
    show();
    screen->drag(rowPoint(1, 300), rowPoint(1, 120));
    settle();
    ASSERT_EQ(table->swipedRow(), IndexPath::forRow(1));
    // The pixel 3 points in from the row's right edge and 3 down from its top must be the Delete
    // button's red.
    const QImage open = screen->render(1);
    const Rect row = table->convert(table->rectForRow(IndexPath::forRow(1)), nullptr);
    EXPECT_EQ(QColor(open.pixel(int(row.maxX()) - 3, int(row.minY()) + 3)), QColor(Qt::red));
    table->closeSwipe(Animated::No);

    // Right to left reverses the swipe: dragging left opens nothing, and dragging right opens the
    // row. The content view moves right, and the red button shows at the left edge, at x = 3.
    screen->root->setSemanticContentAttribute(SemanticContentAttribute::ForceRightToLeft);
    screen->drag(rowPoint(1, 300), rowPoint(1, 120)); // towards the trailing edge: nothing opens
    settle();
    EXPECT_FALSE(table->swipedRow().has_value());
    screen->drag(rowPoint(1, 90), rowPoint(1, 270));
    settle();
    EXPECT_EQ(table->swipedRow(), IndexPath::forRow(1));
    EXPECT_GT(cell(1)->contentView()->frame().x(), 0);
    const QImage mirrored = screen->render(1);
    EXPECT_EQ(QColor(mirrored.pixel(3, int(row.minY()) + 3)), QColor(Qt::red));
}
