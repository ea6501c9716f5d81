/*
 * A UI test that drives a launched screen through UITestDriver with taps, typed text, a swipe,
 * label taps and key shortcuts sent straight to the host window, then reads the results from the
 * pasteboard and from the screen's own members. TextDriverTest's SetUp launches an app whose root
 * controller, a TextScreen, is kept in screen, so each test reaches its field, text view, switch,
 * table and row model. TextScreen also serves as its table's data source and delegate, and its
 * trailing swipe action deletes a row from both the model and the table.
 */
#include "platform/controllers/ViewController.h"
#include "platform/foundation/Pasteboard.h"
#include "platform/host/HostWindow.h"
#include "platform/host/UITestDriver.h"
#include "platform/host/Window.h"
#include "platform/host/WindowApplicationDelegate.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "tests/support/QtPrinters.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

using namespace velomi;

namespace {

// A screen with a field, a text view, a switch and a list of swipeable rows.
class TextScreen : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    // The constructor is private, so the screen always lives in a shared_ptr, which
    // shared_from_this in viewDidLoad and weak_from_this in the swipe handler both need.
    static std::shared_ptr<TextScreen> create() { return std::shared_ptr<TextScreen>(new TextScreen()); }

    // One count for any section, read from rows, so rows must shrink before the table deletes a
    // row.
    int numberOfRows(TableView&, int) override { return int(rows.size()); }
    std::shared_ptr<TableViewCell> cellForRow(TableView& table, const IndexPath& path) override
    {
        auto cell = table.dequeueReusableCell(QStringLiteral("Row"), path);
        cell->textLabel()->setText(rows[path.row]);
        return cell;
    }
    std::optional<SwipeActionsConfiguration> trailingSwipeActions(TableView&, const IndexPath& path) override
    {
        // The handler holds a weak pointer and the row's index at the time the actions were asked
        // for; once the screen is gone it reports failure through done(false) and touches nothing.
        SwipeAction remove(SwipeActionStyle::Destructive, QStringLiteral("Delete"),
            [weak = weak_from_this(), path](const SwipeAction&, View&, SwipeAction::Completion done) {
                auto self = std::static_pointer_cast<TextScreen>(weak.lock());
                if (!self)
                    return done(false);
                // The model is erased before deleteRows, so numberOfRows already gives the smaller
                // count; removing row 2 of 20 leaves 19, with Row 3 at index 2.
                self->rows.erase(self->rows.begin() + path.row);
                self->table->deleteRows({ path }, TableViewRowAnimation::Automatic);
                done(true);
            });
        return SwipeActionsConfiguration { { remove }, false };
    }

    std::shared_ptr<TextField> field = TextField::create();
    std::shared_ptr<TextView> textView = TextView::create();
    std::shared_ptr<Switch> toggle = Switch::create();
    std::shared_ptr<TableView> table = TableView::create();
    std::vector<QString> rows;
    int fieldChanges = 0;

protected:
    void viewDidLoad() override
    {
        view()->setBackgroundColor(Color::white());
        field->setAccessibilityIdentifier(QStringLiteral("t.field"));
        field->setClearButtonMode(TextFieldViewMode::WhileEditing);
        field->setFrame({ 20, 60, 350, 44 });
        field->addAction(ControlEvent::EditingChanged, [this] { ++fieldChanges; });
        textView->setAccessibilityIdentifier(QStringLiteral("t.view"));
        textView->setFrame({ 20, 120, 350, 96 });
        toggle->setAccessibilityIdentifier(QStringLiteral("t.switch"));
        toggle->setFrame({ 20, 230, 51, 31 });
        table->setAccessibilityIdentifier(QStringLiteral("t.table"));
        table->setFrame({ 0, 280, 390, 520 });
        table->setRowHeight(52);
        table->registerCellClass<TableViewCell>(QStringLiteral("Row"));
        for (int i = 0; i < 20; ++i)
            rows.push_back(QStringLiteral("Row %1").arg(i));
        // shared_from_this gives the base type, so it is cast down to TextScreen and then up to
        // each interface, handing the table the same object in both roles.
        table->setDataSource(std::static_pointer_cast<TableViewDataSource>(
            std::static_pointer_cast<TextScreen>(shared_from_this())));
        table->setDelegate(std::static_pointer_cast<TableViewDelegate>(
            std::static_pointer_cast<TextScreen>(shared_from_this())));
        for (const auto& v : std::initializer_list<std::shared_ptr<View>> { field, textView, toggle, table })
            view()->addSubview(v);
    }

private:
    TextScreen() = default;
};

class TextDriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        driver = std::make_unique<UITestDriver>();
        // The factory stores the controller it makes, and the tests rely on screen being set once
        // launch has run it.
        driver->launch(WindowApplicationDelegate::create([this] {
            screen = TextScreen::create();
            return screen;
        }));
    }

    // Sends press and release straight to the host window, then settles so the copy or paste is
    // applied before the caller checks it.
    void shortcut(int key, Qt::KeyboardModifiers modifiers)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(driver->window()->hostWindow(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QCoreApplication::sendEvent(driver->window()->hostWindow(), &release);
        driver->settle();
    }

    std::unique_ptr<UITestDriver> driver;
    std::shared_ptr<TextScreen> screen;
};

} // namespace

TEST_F(TextDriverTest, TypingSelectingAndPastingIntoAFieldAndATextView)
{
    ASSERT_TRUE(driver->tap(QStringLiteral("t.field")));
    driver->typeText(QStringLiteral("+49 30 1234"));
    EXPECT_EQ(UITestDriver::text(*driver->find(QStringLiteral("t.field"))), QStringLiteral("+49 30 1234"));
    // Four Shift+Left presses from the end select the last four characters of "+49 30 1234", which
    // is the 1234 that Ctrl+C then copies.
    for (int i = 0; i < 4; ++i)
        shortcut(Qt::Key_Left, Qt::ShiftModifier);
    shortcut(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Pasteboard::general().string(), QStringLiteral("1234"));

    ASSERT_TRUE(driver->tap(QStringLiteral("t.view")));
    EXPECT_FALSE(screen->field->isEditing());
    driver->typeText(QStringLiteral("Call me\n"));
    shortcut(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(UITestDriver::text(*driver->find(QStringLiteral("t.view"))), QStringLiteral("Call me\n1234"));
}

TEST_F(TextDriverTest, TheClearButtonSendsTheChangedEvent)
{
    driver->tap(QStringLiteral("t.field"));
    driver->typeText(QStringLiteral("555"));
    // Taken after typing so that only the clear button's own change is counted, and it must be
    // exactly one.
    const int typed = screen->fieldChanges;
    const Rect button = screen->field->clearButtonRect(screen->field->bounds());
    // The clear button's centre, shown because the field is still editing in WhileEditing mode, is
    // converted out of the field's bounds with a null target view before it is tapped.
    driver->tapAt(screen->field->convert(button.center(), nullptr));
    EXPECT_EQ(screen->field->text(), QString());
    EXPECT_EQ(screen->fieldChanges, typed + 1);
}

TEST_F(TextDriverTest, ARowIsSwipedOpenAndDeletedAndTheSwitchToggles)
{
    auto table = screen->table;
    const Rect row = table->convert(table->rectForRow(IndexPath::forRow(2)), nullptr);
    // A leftward drag of 180 points along the row's middle, starting 20 points inside its right
    // edge, opens the trailing actions of row 2.
    driver->swipe({ row.maxX() - 20, row.midY() }, { row.maxX() - 200, row.midY() });
    ASSERT_EQ(table->swipedRow(), IndexPath::forRow(2));
    ASSERT_TRUE(driver->tapLabel(QStringLiteral("Delete")));
    driver->advance(1);
    EXPECT_EQ(table->numberOfRows(0), 19);
    EXPECT_EQ(int(screen->rows.size()), 19);
    EXPECT_EQ(table->cellForRow(IndexPath::forRow(2))->textLabel()->text(), QStringLiteral("Row 3"));

    EXPECT_FALSE(screen->toggle->isOn());
    driver->tap(QStringLiteral("t.switch"));
    EXPECT_TRUE(screen->toggle->isOn());
}
