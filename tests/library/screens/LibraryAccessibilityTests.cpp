/*
 * Checks, through Qt's accessibility interfaces, what a screen reader user moving by keys meets in
 * the library. Each test builds a LibraryHarness with start(), opens a category, then queries the
 * interface tree rooted at the host window. focused() finds the focused node by walking that tree,
 * and focusTable() moves focus onto the message table. The AccessibleEventLog lives for the whole
 * test and records the events fired. Tests clear it just before the action whose announcement they
 * check, so an earlier focus event cannot satisfy the expectation.
 */
#include "LibraryHarness.h"
#include "library/MessageCardCell.h"
#include "platform/host/HostWindow.h"
#include "platform/host/Window.h"
#include "tests/support/AccessibleProbe.h"
#include "tests/support/QtPrinters.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

namespace velomi::test {
namespace {

// The library as a screen reader user goes through it, by keys.
class LibraryAccessibilityTest : public ::testing::Test {
protected:
    // Must run before driver(), root() or focused(), which all dereference harness. saved seeds
    // the stored messages before launch.
    void start(const QStringList& saved = {}) { harness = std::make_unique<LibraryHarness>(saved); }
    UITestDriver& driver() { return *harness->driver; }
    QAccessibleInterface* root()
    {
        // Every search in these tests starts from the host window's interface, so only nodes under
        // that window are found.
        return QAccessible::queryAccessibleInterface(driver().window()->hostWindow());
    }
    QAccessibleInterface* focused()
    {
        // Walks the tree from root() for a node whose state says focused; the tests read a null
        // result as nothing focused.
        return findAccessible(root(), [](QAccessibleInterface* i) { return i->state().focused; });
    }
    // Focus on the list's table, as Tab would put it there.
    QAccessibleInterface* focusTable()
    {
        const auto table = harness->list()->tableView();
        // EXPECT rather than ASSERT, since gtest's fatal assertions only compile in functions
        // returning void. settle() lets the focus change and its events finish before the table's
        // interface is read.
        EXPECT_TRUE(driver().window()->setFocusedView(table));
        driver().settle();
        return AccessibilityBridge::interfaceFor(table);
    }

    // Declared before harness, so it is destroyed after it and outlives the windows whose events
    // it records.
    AccessibleEventLog events;
    std::unique_ptr<LibraryHarness> harness;
};

TEST_F(LibraryAccessibilityTest, TheCurrentRowIsTheFocusAndEachArrowMoveIsTold)
{
    start();
    ASSERT_TRUE(harness->open(QStringLiteral("Marketplace")));
    auto* table = focusTable();
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tableInterface(), nullptr);
    // The sample Marketplace resource holds three keys, so three rows in one column.
    EXPECT_EQ(table->tableInterface()->rowCount(), 3);
    EXPECT_EQ(table->tableInterface()->columnCount(), 1);

    auto* first = focused();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->role(), QAccessible::Row);
    // Pointer equality: the focused node and the table's cell (0, 0) must be the same interface
    // object.
    EXPECT_EQ(first, table->tableInterface()->cellAt(0, 0));
    EXPECT_EQ(first->tableCellInterface()->rowIndex(), 0);
    EXPECT_TRUE(first->state().focusable);

    // Cleared here so the Focus event checked at the end can only come from the Down key.
    events.clear();
    driver().pressKey(Qt::Key_Down);
    auto* second = focused();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->tableCellInterface()->rowIndex(), 1);
    // Named by its own message; its buttons are its only children.
    const auto cell = std::dynamic_pointer_cast<MessageCardCell>(
        harness->list()->tableView()->cellForRow(IndexPath::forRow(1)));
    ASSERT_NE(cell, nullptr);
    // The row's accessible name must match the visible text of the card's label.
    EXPECT_EQ(second->text(QAccessible::Name), cell->messageLabel->text());
    QStringList children;
    // Each child becomes "name:1" when its role is Button and "name:0" otherwise, so one
    // comparison checks names, roles, count and order.
    for (int i = 0; i < second->childCount(); ++i)
        children.append(second->child(i)->text(QAccessible::Name) + QStringLiteral(":")
            + QString::number(second->child(i)->role() == QAccessible::Button));
    EXPECT_EQ(children, QStringList({ "Copy:1", "Use:1" }));
    // The announcement must carry the Row role and the same name the row reports.
    EXPECT_TRUE(events.contains(QAccessible::Focus, QAccessible::Row, second->text(QAccessible::Name)));
}

TEST_F(LibraryAccessibilityTest, TheHeaderReadsBeforeTheTableBesideIt)
{
    start();
    ASSERT_TRUE(harness->open(QStringLiteral("Marketplace")));
    auto* table = AccessibilityBridge::interfaceFor(harness->list()->tableView());
    auto* back = findAccessible(root(), QAccessible::Button, QStringLiteral("Back"));
    ASSERT_NE(back, nullptr);
    auto* heading
        = findAccessible(root(), [](QAccessibleInterface* i) { return i->role() == QAccessible::Heading; });
    ASSERT_NE(heading, nullptr);
    // Back and the heading must each be a sibling of the table, not inside it, and come before it
    // in their parent's child order, the order a screen reader reads them in.
    for (auto* header : { back, heading }) {
        EXPECT_NE(header->parent(), table);
        EXPECT_EQ(header->parent(), table->parent());
        EXPECT_LT(table->parent()->indexOfChild(header), table->parent()->indexOfChild(table));
    }
    // inconsistentNodes runs twice: once for the check, once to list the flagged nodes in the
    // failure message.
    EXPECT_TRUE(inconsistentNodes(root()).isEmpty()) << inconsistentNodes(root()).join(", ").toStdString();
}

TEST_F(LibraryAccessibilityTest, ASavedMessageRowOffersEditAndDeleteBesidePress)
{
    // Two saved messages, so that deleting the first leaves one row whose name can be checked.
    start({ QStringLiteral("First"), QStringLiteral("Second") });
    ASSERT_TRUE(harness->open(QStringLiteral("My Messages")));
    auto* table = AccessibilityBridge::interfaceFor(harness->list()->tableView());
    auto* row = table->tableInterface()->cellAt(0, 0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(QAccessible::Name), QStringLiteral("First"));
    const QStringList actions = row->actionInterface()->actionNames();
    // The exact list in this order: the press action, then Delete, then Edit.
    EXPECT_EQ(actions,
        QStringList(
            { QAccessibleActionInterface::pressAction(), QStringLiteral("Delete"), QStringLiteral("Edit") }));
    row->actionInterface()->doAction(QStringLiteral("Delete"));
    // Row count and names are read only after advance(1), once the deletion has reached the table.
    driver().advance(1);
    EXPECT_EQ(table->tableInterface()->rowCount(), 1);
    EXPECT_EQ(table->tableInterface()->cellAt(0, 0)->text(QAccessible::Name), QStringLiteral("Second"));
}

TEST_F(LibraryAccessibilityTest, AScreenThatArrivesTakesFocusAndSaysSo)
{
    start();
    // Cleared before the push, so the Focus event checked below comes from the screen that
    // arrives.
    events.clear();
    ASSERT_TRUE(harness->open(QStringLiteral("Marketplace")));
    const auto listView = harness->list()->view();
    ASSERT_NE(driver().focusedView(), nullptr) << "a push lands on the new screen";
    EXPECT_TRUE(driver().focusedView()->isDescendant(listView.get()));
    EXPECT_TRUE(events.contains(QAccessible::Focus, focused()->role(), focused()->text(QAccessible::Name)));

    // Back, to another tab and back again: each lands somewhere on the screen that came.
    driver().pressKey(Qt::Key_Left, Qt::AltModifier);
    // Alt+Left goes back; the assertion after it confirms the categories screen is on top again.
    driver().advance(1);
    ASSERT_EQ(harness->libraryNavigation()->topViewController(), harness->categories);
    ASSERT_NE(driver().focusedView(), nullptr);
    EXPECT_TRUE(driver().focusedView()->isDescendant(harness->categories->view().get()));

    // Ctrl+1 then Ctrl+2 leave the library tab and return to it; settle() lets both switches
    // finish before focus is read.
    driver().pressKey(Qt::Key_1, Qt::ControlModifier);
    driver().pressKey(Qt::Key_2, Qt::ControlModifier);
    driver().settle();
    ASSERT_NE(driver().focusedView(), nullptr);
    // The library's navigation still shows the categories, so focus must land inside their view.
    EXPECT_TRUE(driver().focusedView()->isDescendant(harness->categories->view().get()));
}

} // namespace
} // namespace velomi::test
