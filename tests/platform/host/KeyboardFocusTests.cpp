/*
 * Exercises keyboard handling in a window. The tests cover Tab and Backtab walking a focus chain
 * in reading order, text fields taking and leaving focus, focus observers, Space and Return
 * pressing controls, and the focus ring drawn into the view tree. They also cover alerts and popup
 * menus that hold the keyboard while shown and give focus back afterwards, keyboard handling of
 * table rows, and shortcut keys in navigation and tab bar containers. FocusScreen and ListScreen
 * provide the views, KeyboardFocusTest and ListKeysTest launch one of them per test, and the
 * pressed and chosen lists record which actions fired and in what order.
 */
#include "platform/controllers/AlertController.h"
#include "platform/controllers/NavigationController.h"
#include "platform/controllers/PopupMenuController.h"
#include "platform/controllers/TabBarController.h"
#include "platform/controllers/ViewController.h"
#include "platform/host/HostWindow.h"
#include "platform/host/UITestDriver.h"
#include "platform/host/Window.h"
#include "platform/host/WindowApplicationDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonConfiguration.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/TextField.h"

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace velomi;

namespace {

// Each button appends its identifier to the shared list when tapped, so a test can read the order
// of presses.
std::shared_ptr<Button> makeButton(const QString& identifier, QStringList& pressed)
{
    auto button = Button::create();
    auto configuration = ButtonConfiguration::plain();
    configuration.title = identifier;
    button->setConfiguration(configuration);
    button->setAccessibilityIdentifier(identifier);
    // The identifier is captured by value, but the list is captured by reference, so the list must
    // outlive the button's action.
    button->addAction(ControlEvent::TouchUpInside, [&pressed, identifier] { pressed << identifier; });
    return button;
}

// A screen laid out by frames whose subviews are added out of reading order: a row of two
// buttons, a field, a switch, a disabled and a hidden button that Tab skips, and a last button
// inside a tall scroll view, below what is on screen.
class FocusScreen : public ViewController {
public:
    static std::shared_ptr<FocusScreen> create() { return std::shared_ptr<FocusScreen>(new FocusScreen()); }

    // Declared before the buttons that capture it, so it is constructed before any of them is
    // built.
    QStringList pressed;
    // trailing is created before leading, and the subviews are added in yet another order; the
    // chain test shows that focus order follows the frames, not the creation order or the subview
    // order.
    std::shared_ptr<Button> trailing = makeButton("trailing", pressed);
    std::shared_ptr<Button> leading = makeButton("leading", pressed);
    std::shared_ptr<TextField> field = TextField::create();
    std::shared_ptr<Switch> toggle = Switch::create();
    std::shared_ptr<Button> disabled = makeButton("disabled", pressed);
    std::shared_ptr<Button> hidden = makeButton("hidden", pressed);
    std::shared_ptr<ScrollView> scroll = ScrollView::create();
    std::shared_ptr<Button> deep = makeButton("deep", pressed);

protected:
    void viewDidLoad() override
    {
        view()->setBackgroundColor(Color::white());
        field->setAccessibilityIdentifier("field");
        toggle->setAccessibilityIdentifier("toggle");
        toggle->addAction(ControlEvent::ValueChanged, [this] { pressed << "toggled"; });
        // The chain test shows that disabled and hidden buttons are left out of the focus chain.
        disabled->setEnabled(false);
        hidden->setHidden(true);
        scroll->setContentSize(Size { 390, 2000 });
        scroll->addSubview(deep);
        // Added from scroll through to leading, which is nearly the reverse of reading order, yet
        // the chain starts with leading at (20, 60) and then trailing at (200, 60) on the same
        // row.
        for (auto v : std::initializer_list<std::shared_ptr<View>> {
                 scroll, toggle, field, trailing, hidden, disabled, leading })
            view()->addSubview(v);
    }
    void viewDidLayoutSubviews() override
    {
        leading->setFrame(Rect(20, 60, 150, 44));
        trailing->setFrame(Rect(200, 60, 150, 44));
        field->setFrame(Rect(20, 120, 300, 44));
        toggle->setFrame(Rect(20, 180, 51, 31));
        disabled->setFrame(Rect(20, 230, 150, 44));
        hidden->setFrame(Rect(200, 230, 150, 44));
        scroll->setFrame(Rect(0, 300, 390, 500));
        // deep sits at y 1500 inside 2000 points of content shown through a 500-point-tall scroll
        // view, so it starts well below the visible part.
        deep->setFrame(Rect(20, 1500, 150, 44));
    }
};

class KeyboardFocusTest : public testing::Test {
protected:
    void SetUp() override
    {
        screen = FocusScreen::create();
        driver.launch(WindowApplicationDelegate::create([this] { return screen; }));
    }

    // Collects the accessibility identifiers of the window's focus chain, in chain order.
    QStringList chainIdentifiers()
    {
        QStringList ids;
        for (const auto& view : driver.window()->focusChain())
            ids << view->accessibilityIdentifier();
        return ids;
    }

    // Adds one action per title, each of which appends its title to chosen when picked, and
    // settles so the alert is on screen before the caller acts. styles needs at least as many
    // entries as titles.
    std::shared_ptr<AlertController> presentAlert(
        const QStringList& titles, std::vector<AlertActionStyle> styles)
    {
        auto alert = AlertController::create(
            QStringLiteral("Duplicate message"), std::nullopt, AlertControllerStyle::Alert);
        for (int i = 0; i < titles.size(); ++i)
            alert->addAction(AlertAction::create(titles[i], styles[std::size_t(i)],
                [this](AlertAction& action) { chosen << action.title(); }));
        screen->present(alert, Animated::Yes);
        driver.settle();
        return alert;
    }

    UITestDriver driver;
    std::shared_ptr<FocusScreen> screen;
    QStringList chosen;
};

TEST_F(KeyboardFocusTest, TabVisitsEnabledVisibleStopsInReadingOrderAndWraps)
{
    // Five stops: disabled and hidden are left out, while deep is kept even though it is off
    // screen.
    EXPECT_EQ(chainIdentifiers(), (QStringList { "leading", "trailing", "field", "toggle", "deep" }));
    EXPECT_EQ(driver.focusedView(), nullptr);
    QStringList visited;
    // Six presses over five stops, so the sixth press wraps back to leading.
    for (int i = 0; i < 6; ++i) {
        driver.pressKey(Qt::Key_Tab);
        visited << driver.focusedView()->accessibilityIdentifier();
    }
    EXPECT_EQ(visited, (QStringList { "leading", "trailing", "field", "toggle", "deep", "leading" }));
    // Backtab from leading wraps backwards to the last stop, deep.
    driver.pressKey(Qt::Key_Backtab);
    EXPECT_EQ(driver.focusedView(), screen->deep);
    // Focus scrolled the button below the fold into view.
    EXPECT_GT(screen->scroll->contentOffset().y, 1000);
    // Shift+Tab acts like Backtab and moves from deep to toggle.
    driver.pressKey(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(driver.focusedView(), screen->toggle);
}

TEST_F(KeyboardFocusTest, TextTakesFocusAsItBeginsEditingAndTabLeavesIt)
{
    ASSERT_TRUE(driver.tap(screen->field));
    EXPECT_EQ(driver.focusedView(), screen->field);
    EXPECT_FALSE(driver.window()->isFocusRingVisible()) << "a click shows no ring";
    driver.typeText("ab");
    // Tab leaves the field and moves focus to toggle; this keyboard move makes the ring visible.
    driver.pressKey(Qt::Key_Tab);
    EXPECT_EQ(screen->field->text(), "ab") << "Tab moves on instead of typing";
    EXPECT_EQ(driver.focusedView(), screen->toggle);
    EXPECT_FALSE(screen->field->isEditing());
    EXPECT_TRUE(driver.window()->isFocusRingVisible());

    // Back to the field: typing goes in again; Escape ends editing but keeps focus there.
    driver.pressKey(Qt::Key_Backtab);
    // Coming back to the field by keyboard resumes editing.
    EXPECT_TRUE(screen->field->isEditing());
    driver.pressKey(Qt::Key_Escape);
    EXPECT_FALSE(screen->field->isEditing());
    EXPECT_EQ(driver.focusedView(), screen->field);
}

TEST_F(KeyboardFocusTest, ObserversHearEveryChangeOfTheFocusedView)
{
    QStringList heard;
    // The returned id is what removeFocusObserver takes; a null view is recorded as "none".
    const int id = driver.window()->addFocusObserver([&heard](const std::shared_ptr<View>& view) {
        heard << (view ? view->accessibilityIdentifier() : "none");
    });
    driver.pressKey(Qt::Key_Tab);
    driver.pressKey(Qt::Key_Tab);
    ASSERT_TRUE(driver.tap(screen->field));
    presentAlert({ "OK" }, { AlertActionStyle::Default });
    driver.pressKey(Qt::Key_Escape);
    // Escape dismisses the alert, and advancing the driver lets focus settle back on the field
    // before the list is checked.
    driver.advance(1);
    // Nothing while the alert arrives, then its button (no identifier), then the field again.
    EXPECT_EQ(heard, (QStringList { "leading", "trailing", "field", "none", "", "field" }));
    driver.window()->removeFocusObserver(id);
    driver.pressKey(Qt::Key_Tab);
    // Still six entries: the Tab pressed after removal is not heard.
    EXPECT_EQ(heard.size(), 6);
}

TEST_F(KeyboardFocusTest, SpaceAndReturnPressLikeATapAndSpaceTogglesASwitch)
{
    driver.pressKey(Qt::Key_Tab);
    ASSERT_EQ(driver.focusedView(), screen->leading);
    // Held down: highlighted, nothing sent yet.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QCoreApplication::sendEvent(driver.window()->hostWindow(), &press);
    EXPECT_TRUE(screen->leading->isHighlighted());
    EXPECT_TRUE(screen->pressed.isEmpty());
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
    QCoreApplication::sendEvent(driver.window()->hostWindow(), &release);
    driver.settle();
    EXPECT_FALSE(screen->leading->isHighlighted());
    EXPECT_EQ(screen->pressed, QStringList { "leading" });

    driver.pressKey(Qt::Key_Tab);
    // Return presses the now-focused trailing button at once, and it is recorded after leading.
    driver.pressKey(Qt::Key_Return);
    EXPECT_EQ(screen->pressed, (QStringList { "leading", "trailing" }));

    // Tabs forward from trailing until toggle has focus; ASSERT_TRUE stops the test if that is
    // never reached.
    ASSERT_TRUE(driver.pressKeyUntil(Qt::Key_Tab, [&] { return driver.focusedView() == screen->toggle; }));
    // Space flips the switch and fires its ValueChanged action, which is recorded as "toggled".
    driver.pressKey(Qt::Key_Space);
    EXPECT_TRUE(screen->toggle->isOn());
    EXPECT_EQ(screen->pressed.last(), "toggled");
}

TEST_F(KeyboardFocusTest, TheRingIsALayerOfTheTreeInTheRingColourAroundTheFocusedView)
{
    // Full red and blue with no green, so the checks below pick the ring's pixels out from the
    // white background.
    driver.window()->setFocusRingColor(Color::fromRgb255(255, 0, 255));
    driver.pressKey(Qt::Key_Tab);
    ASSERT_TRUE(driver.window()->isFocusRingVisible());
    const QImage shot = driver.snapshot();
    // Snapshot pixels are scaled by the device pixel ratio, so point coordinates are multiplied by
    // it before sampling.
    const double ratio = shot.devicePixelRatio();
    const auto at
        = [&](double x, double y) { return QColor::fromRgba(shot.pixel(int(x * ratio), int(y * ratio))); };
    // Just outside the leading button's left edge (x 20): the ring; well away from it: white.
    const QColor ring = at(20 - 3, 82);
    // Loose bounds rather than exact channel values.
    EXPECT_GT(ring.red(), 200);
    EXPECT_LT(ring.green(), 80);
    EXPECT_GT(ring.blue(), 200);
    EXPECT_EQ(at(10, 82), QColor(Qt::white));

    // A click hides it.
    ASSERT_TRUE(driver.tap(screen->trailing));
    EXPECT_FALSE(driver.window()->isFocusRingVisible());
    EXPECT_EQ(driver.focusedView(), screen->trailing) << "focus follows a click";
    const QImage after = driver.snapshot();
    // The same spot, 3 points left of the button's edge at x 20, is white again once the click has
    // hidden the ring.
    EXPECT_EQ(QColor::fromRgba(after.pixel(int(17 * ratio), int(82 * ratio))), QColor(Qt::white));
}

TEST_F(KeyboardFocusTest, AnAlertOwnsTheKeyboardAndFocusComesBackWhenItGoes)
{
    ASSERT_TRUE(driver.tap(screen->field));
    driver.typeText("hi");
    presentAlert({ "OK" }, { AlertActionStyle::Default });
    // Typing and Backspace while the alert is up must leave the field's "hi" untouched.
    driver.typeText("xyz");
    driver.pressKey(Qt::Key_Backspace);
    EXPECT_EQ(screen->field->text(), "hi") << "no key reaches the field behind the alert";
    // The alert took focus as it arrived, and Tab stays inside it.
    ASSERT_NE(driver.focusedView(), nullptr);
    EXPECT_EQ(driver.focusedView()->accessibilityLabel(), "OK");
    // The alert's only button has focus, so Tab has nowhere else to go and focus stays on it.
    driver.pressKey(Qt::Key_Tab);
    EXPECT_EQ(driver.focusedView()->accessibilityLabel(), "OK");
    driver.pressKey(Qt::Key_Tab);
    EXPECT_EQ(driver.focusedView()->accessibilityLabel(), "OK");

    // Return picks OK, the alert goes away, and focus returns to the field, where typing resumes.
    driver.pressKey(Qt::Key_Return);
    EXPECT_EQ(chosen, QStringList { "OK" });
    EXPECT_EQ(driver.presentedViewController(), nullptr);
    EXPECT_EQ(driver.focusedView(), screen->field);
    driver.typeText("!");
    EXPECT_EQ(screen->field->text(), "hi!");
}

TEST_F(KeyboardFocusTest, ReturnAndEscapeInAnAlertFollowItsActions)
{
    // One alert per case: the action titles and styles, an optional preferred index, the key to
    // press, and the title expected to be chosen.
    struct Case {
        QStringList titles;
        std::vector<AlertActionStyle> styles;
        int preferred; // -1: none
        int key;
        QString chosen; // empty: the alert stays
    };
    using S = AlertActionStyle;
    // With one Default action, both Return and Escape pick it; with Default and Cancel, Return
    // picks the Default action and Escape picks Cancel; with Default and Destructive only, Escape
    // picks nothing and the alert stays.
    const std::vector<Case> cases {
        { { "OK" }, { S::Default }, -1, Qt::Key_Return, "OK" },
        { { "OK" }, { S::Default }, -1, Qt::Key_Escape, "OK" },
        { { "Download", "Cancel" }, { S::Default, S::Cancel }, -1, Qt::Key_Return, "Download" },
        { { "Download", "Cancel" }, { S::Default, S::Cancel }, -1, Qt::Key_Escape, "Cancel" },
        // No preferred action: focus arrives on the first button, which Return presses.
        { { "Download", "SMS", "Cancel" }, { S::Default, S::Default, S::Cancel }, -1, Qt::Key_Return,
            "Download" },
        { { "Download", "SMS", "Cancel" }, { S::Default, S::Default, S::Cancel }, 1, Qt::Key_Return, "SMS" },
        { { "Keep", "Drop" }, { S::Default, S::Destructive }, -1, Qt::Key_Escape, "" },
    };
    for (const Case& c : cases) {
        chosen.clear();
        auto alert
            = AlertController::create(QStringLiteral("Choose"), std::nullopt, AlertControllerStyle::Alert);
        for (int i = 0; i < c.titles.size(); ++i) {
            auto action = AlertAction::create(
                c.titles[i], c.styles[std::size_t(i)], [this](AlertAction& a) { chosen << a.title(); });
            alert->addAction(action);
            // A preferred value of -1 never matches an index, so no preferred action is set.
            if (i == c.preferred)
                alert->setPreferredAction(action);
        }
        screen->present(alert, Animated::No);
        driver.settle();
        driver.pressKey(c.key);
        // Labels each failure with the case's titles and key code.
        const QString what = c.titles.join(',') + " key " + QString::number(c.key);
        if (c.chosen.isEmpty()) {
            EXPECT_TRUE(chosen.isEmpty()) << what.toStdString();
            EXPECT_EQ(driver.presentedViewController(), alert) << what.toStdString();
            // When nothing was chosen, the alert is dismissed by hand so the next case starts with
            // nothing presented.
            alert->dismiss(Animated::No);
            driver.settle();
        } else {
            EXPECT_EQ(chosen, QStringList { c.chosen }) << what.toStdString();
            EXPECT_EQ(driver.presentedViewController(), nullptr) << what.toStdString();
        }
        // Nothing reached the screen behind.
        EXPECT_TRUE(screen->pressed.isEmpty());
    }
}

TEST_F(KeyboardFocusTest, RightClickInTextOffersEditingChoicesEnabledByState)
{
    ASSERT_TRUE(driver.tap(screen->field));
    driver.typeText("hello");
    // A right click in the field presents a PopupMenuController whose first four items are Cut,
    // Copy, Paste and Select All.
    ASSERT_TRUE(driver.rightClick(screen->field));
    auto menu = std::dynamic_pointer_cast<PopupMenuController>(driver.presentedViewController());
    ASSERT_NE(menu, nullptr);
    QStringList enabled;
    for (const auto& item : menu->items())
        enabled << item.title + (item.enabled ? "+" : "-");
    // Nothing selected: no Cut or Copy.
    EXPECT_EQ(
        enabled.mid(0, 4), (QStringList { "Cut-", "Copy-", "Paste" + enabled[2].right(1), "Select All+" }));
    ASSERT_TRUE(driver.tapLabel("Select All"));
    driver.advance(1);
    EXPECT_EQ(screen->field->editingModel().selectedText(), "hello");

    ASSERT_TRUE(driver.rightClick(screen->field));
    ASSERT_TRUE(driver.tapLabel("Cut"));
    driver.advance(1);
    // Cut empties the field, and Paste then puts "hello" back, so the cut text is what gets
    // pasted.
    EXPECT_EQ(screen->field->text(), "");
    ASSERT_TRUE(driver.rightClick(screen->field));
    ASSERT_TRUE(driver.tapLabel("Paste"));
    driver.advance(1);
    EXPECT_EQ(screen->field->text(), "hello");
}

// The text menu as a desktop shows it: at the pointer, kept inside the window, below the field
// from the Menu key; arrows and Return choose, Escape and a click outside close it.
TEST_F(KeyboardFocusTest, ThePopupMenuOpensWhereAskedAndAnswersKeysAndClicks)
{
    ASSERT_TRUE(driver.tap(screen->field));
    driver.typeText("hello");
    const auto menu
        = [&] { return std::dynamic_pointer_cast<PopupMenuController>(driver.presentedViewController()); };
    // Converts the menu card's bounds into window coordinates.
    const auto menuFrame = [&] {
        const auto card = menu()->menuView();
        return card->convert(card->bounds(), nullptr);
    };

    ASSERT_TRUE(driver.rightClickAt(Point { 60, 130 }));
    ASSERT_NE(menu(), nullptr);
    // The menu's origin lands exactly at the click point, (60, 130).
    EXPECT_EQ(menuFrame().origin, (Point { 60, 130 }));
    // The first choice that can be made has focus; Cut and Copy (nothing selected) are skipped.
    ASSERT_NE(driver.focusedView(), nullptr);
    // Cut and Copy are disabled while nothing is selected, so focus lands on Paste if it is
    // enabled and otherwise on Select All.
    EXPECT_EQ(
        driver.focusedView()->accessibilityLabel(), menu()->items().at(2).enabled ? "Paste" : "Select All");
    // Down moves focus through the items; at most 4 presses are allowed to reach Select All.
    ASSERT_TRUE(driver.pressKeyUntil(
        Qt::Key_Down, [&] { return driver.focusedView()->accessibilityLabel() == "Select All"; }, 4));
    // Return chooses Select All, closes the menu and hands focus back to the field.
    driver.pressKey(Qt::Key_Return);
    EXPECT_EQ(driver.presentedViewController(), nullptr);
    EXPECT_EQ(screen->field->editingModel().selectedText(), "hello");
    EXPECT_EQ(driver.focusedView(), screen->field);

    // Near the window's right and bottom edges it moves inside.
    const Size window = driver.window()->bounds().size;
    // Shrinking the window to 200 points tall and clicking at x 315, y 160 leaves too little room
    // to the right and below, so the menu must shift up and left to stay inside. The original size
    // is kept so it can be restored.
    driver.window()->resize({ window.width, 200 });
    driver.settle();
    ASSERT_TRUE(driver.rightClickAt(Point { 315, 160 }));
    ASSERT_NE(menu(), nullptr);
    const Rect inside = menuFrame();
    EXPECT_LE(inside.maxX(), driver.window()->bounds().width());
    EXPECT_LE(inside.maxY(), driver.window()->bounds().height());
    EXPECT_GE(inside.minY(), 0);
    // It starts left of the click's x 315, so it was moved rather than placed at the pointer.
    EXPECT_LT(inside.minX(), 315);
    // A click outside closes it and reaches nothing behind.
    driver.tapAt(Point { 10, 10 });
    EXPECT_EQ(driver.presentedViewController(), nullptr);
    EXPECT_TRUE(screen->pressed.isEmpty());
    driver.window()->resize(window);
    driver.settle();

    // The Menu key opens it below the focused field; Escape closes it.
    driver.pressKey(Qt::Key_Menu);
    ASSERT_NE(menu(), nullptr);
    const Rect field = screen->field->convert(screen->field->bounds(), nullptr);
    // The menu opens within 4 points of the field's bottom-left corner.
    EXPECT_NEAR(menuFrame().minY(), field.maxY(), 4);
    EXPECT_NEAR(menuFrame().minX(), field.minX(), 4);
    driver.pressKey(Qt::Key_Escape);
    driver.advance(1);
    EXPECT_EQ(driver.presentedViewController(), nullptr);
    // Escape closes the menu without changing the text.
    EXPECT_EQ(screen->field->text(), "hello");
}

// A list with a destructive swipe action on every row.
class ListScreen : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    static std::shared_ptr<ListScreen> create() { return std::shared_ptr<ListScreen>(new ListScreen()); }

    std::shared_ptr<TableView> table = TableView::create();
    // Twenty rows, a to t; the End check expects enough of them that the last row is not in view
    // when the table first appears.
    QStringList rows { "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q",
        "r", "s", "t" };
    QStringList chosen;

    // One section; the section argument is ignored.
    int numberOfRows(TableView&, int) override { return int(rows.size()); }
    std::shared_ptr<TableViewCell> cellForRow(TableView& tableView, const IndexPath& path) override
    {
        auto cell = tableView.dequeueReusableCell("cell", path);
        cell->textLabel()->setText(rows[path.row]);
        return cell;
    }
    void didSelectRow(TableView&, const IndexPath& path) override { chosen << rows[path.row]; }
    // Each row gets two actions, Delete and then Edit, in that order.
    std::optional<SwipeActionsConfiguration> trailingSwipeActions(TableView&, const IndexPath& path) override
    {
        const QString row = rows[path.row];
        // Captures the row's text rather than its index, so the action looks up the row's current
        // index when it runs, after any earlier deletions.
        SwipeAction remove(SwipeActionStyle::Destructive, "Delete",
            [this, row](const SwipeAction&, View&, SwipeAction::Completion done) {
                const int index = int(rows.indexOf(row));
                rows.removeAt(index);
                // The model row is removed before deleteRows, so numberOfRows already reports the
                // new count when the table updates.
                table->deleteRows({ IndexPath { 0, index } }, TableViewRowAnimation::Automatic);
                done(true);
            });
        SwipeAction edit(SwipeActionStyle::Normal, "Edit",
            [this, row](const SwipeAction&, View&, SwipeAction::Completion done) {
                chosen << "edit " + row;
                done(true);
            });
        return SwipeActionsConfiguration { { remove, edit }, false };
    }

protected:
    void viewDidLoad() override
    {
        table->registerCell(
            "cell", [](const QString& id) { return TableViewCell::create(TableViewCellStyle::Default, id); });
        // The screen acts as its own data source and delegate; shared_from_this needs the screen
        // to be owned by a shared_ptr, which create guarantees.
        table->setDataSource(std::static_pointer_cast<ListScreen>(shared_from_this()));
        table->setDelegate(std::static_pointer_cast<ListScreen>(shared_from_this()));
        view()->addSubview(table);
    }
    void viewDidLayoutSubviews() override { table->setFrame(view()->bounds()); }
};

class ListKeysTest : public testing::Test {
protected:
    void SetUp() override
    {
        screen = ListScreen::create();
        driver.launch(WindowApplicationDelegate::create([this] { return screen; }));
    }

    // Returns the text of the table's keyboard row, or an empty string when there is none.
    QString keyboardRow() const
    {
        const auto path = screen->table->keyboardRow();
        return path ? screen->rows[path->row] : QString();
    }

    UITestDriver driver;
    std::shared_ptr<ListScreen> screen;
};

TEST_F(ListKeysTest, ArrowsPageKeysReturnAndDeleteWorkOnTheKeyboardRow)
{
    // Tab focuses the table, and its keyboard row starts on the first row, "a".
    driver.pressKey(Qt::Key_Tab);
    ASSERT_EQ(driver.focusedView(), screen->table);
    EXPECT_EQ(keyboardRow(), "a");
    // Down, Down, Up goes from a to b to c and back to b.
    driver.pressKey(Qt::Key_Down);
    driver.pressKey(Qt::Key_Down);
    driver.pressKey(Qt::Key_Up);
    EXPECT_EQ(keyboardRow(), "b");
    driver.pressKey(Qt::Key_End);
    EXPECT_EQ(keyboardRow(), "t");
    EXPECT_GT(screen->table->contentOffset().y, 0) << "the last row scrolled into view";
    driver.pressKey(Qt::Key_Home);
    EXPECT_EQ(keyboardRow(), "a");
    driver.pressKey(Qt::Key_PageDown);
    // PageDown jumps by more than five rows.
    EXPECT_GT(screen->table->keyboardRow()->row, 5);
    driver.pressKey(Qt::Key_Home);

    driver.pressKey(Qt::Key_Down);
    // Return selects the keyboard row through didSelectRow.
    driver.pressKey(Qt::Key_Return);
    EXPECT_EQ(screen->chosen, QStringList { "b" });

    // Delete runs the row's destructive swipe action, which removes "b" from the model.
    driver.pressKey(Qt::Key_Delete);
    driver.advance(1);
    EXPECT_FALSE(screen->rows.contains("b"));
    EXPECT_EQ(keyboardRow(), "c") << "the ring moves to the next row";
}

TEST_F(ListKeysTest, TheRowMenuOffersTheSwipeActionsAndASidewaysWheelRevealsThem)
{
    // Row 2 of section 0 holds "c".
    auto cell = screen->table->cellForRow(IndexPath { 0, 2 });
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(driver.rightClick(cell));
    auto menu = std::dynamic_pointer_cast<PopupMenuController>(driver.presentedViewController());
    ASSERT_NE(menu, nullptr);
    QStringList titles;
    for (const auto& item : menu->items())
        titles << item.title;
    // The row menu lists the trailing swipe actions in the same order as the configuration.
    EXPECT_EQ(titles, (QStringList { "Delete", "Edit" }));
    ASSERT_TRUE(driver.tapLabel("Edit"));
    driver.advance(1);
    EXPECT_EQ(screen->chosen, QStringList { "edit c" });

    // The Menu key opens the same choices for the focused row.
    EXPECT_EQ(driver.focusedView(), screen->table);
    driver.pressKey(Qt::Key_Menu);
    ASSERT_NE(std::dynamic_pointer_cast<PopupMenuController>(driver.presentedViewController()), nullptr);
    driver.pressKey(Qt::Key_Escape);
    driver.advance(1);
    EXPECT_EQ(driver.presentedViewController(), nullptr);

    // A sideways trackpad scroll over a row opens it as a drag does, and back closes it.
    const Point at = cell->convert(cell->bounds().center(), nullptr);
    // Sends a horizontal wheel event at the row's centre and settles; wheel(-30) opens the row's
    // swipe actions and wheel(30) closes them again.
    const auto wheel = [&](int dx) {
        QWheelEvent event(at.toQPointF(), at.toQPointF(), QPoint(dx, 0), QPoint(dx * 3, 0), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(driver.window()->hostWindow(), &event);
        driver.settle();
    };
    wheel(-30);
    ASSERT_TRUE(screen->table->swipedRow().has_value());
    EXPECT_EQ(screen->table->swipedRow()->row, 2);
    EXPECT_TRUE(driver.findByLabel("Delete"));
    wheel(30);
    EXPECT_FALSE(screen->table->swipedRow().has_value());
}

// Containers: Alt+Left and Backspace pop a pushed screen, Ctrl+digits and Ctrl+Page keys switch tabs.
TEST(ContainerKeys, NavigationPopsAndTabsSwitch)
{
    auto first = FocusScreen::create();
    auto navigation = NavigationController::create(first);
    auto second = ViewController::create();
    auto third = ViewController::create();
    auto tabs = TabBarController::create();
    UITestDriver driver;
    driver.launch(WindowApplicationDelegate::create([&] {
        // The navigation controller is the first tab, so its pop keys are tested before the tabs
        // are switched.
        tabs->setViewControllers({ navigation, second, third }, Animated::No);
        return tabs;
    }));

    navigation->pushViewController(FocusScreen::create(), Animated::No);
    driver.settle();
    // Alt+Left pops the pushed screen, leaving one controller.
    driver.pressKey(Qt::Key_Left, Qt::AltModifier);
    driver.advance(1);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    navigation->pushViewController(FocusScreen::create(), Animated::No);
    driver.settle();
    driver.pressKey(Qt::Key_Backspace);
    driver.advance(1);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    // Backspace in text deletes; it does not go back.
    auto pushed = FocusScreen::create();
    navigation->pushViewController(pushed, Animated::No);
    driver.settle();
    ASSERT_TRUE(driver.tap(pushed->field));
    driver.typeText("ab");
    driver.pressKey(Qt::Key_Backspace);
    driver.advance(1);
    EXPECT_EQ(pushed->field->text(), "a");
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
    // Popped by hand so the tab tests start with only the root screen.
    navigation->popViewController(Animated::No);
    driver.settle();

    // Ctrl+3 selects the third tab, index 2.
    driver.pressKey(Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(tabs->selectedIndex(), 2);
    driver.pressKey(Qt::Key_PageDown, Qt::ControlModifier);
    // Ctrl+PageDown from the last tab wraps to index 0, and Ctrl+PageUp from index 0 wraps back to
    // 2.
    EXPECT_EQ(tabs->selectedIndex(), 0);
    driver.pressKey(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(tabs->selectedIndex(), 2);
    driver.pressKey(Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(tabs->selectedIndex(), 1);
}

} // namespace
