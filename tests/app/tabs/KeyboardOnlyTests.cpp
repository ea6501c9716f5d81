// The app used with the keyboard alone, from launch: every step below is a key press.
#include "app/FloatingTabBar.h"
#include "kit/GradientButton.h"
#include "kit/PressableButton.h"
#include "library/MessageCardCell.h"
#include "library/MessageListTableViewController.h"
#include "library/SavedMessages.h"
#include "platform/controllers/AlertController.h"
#include "platform/controllers/PopupMenuController.h"
#include "platform/foundation/Pasteboard.h"
#include "platform/host/Window.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SearchBarTextField.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"
#include "resources/VelomiResources.h"
#include "send/CountryPickerSheetViewController.h"
#include "send/FormTextField.h"
#include "settings/HowToController.h"
#include "tests/send/screens/SendScreenHarness.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace velomi::test {
namespace {

// Each test runs against the app launched by SendScreenHarness with the send tab showing; the
// helpers read the focused view and move focus with Tab.
class KeyboardOnlyTest : public ::testing::Test {
protected:
    KeyboardOnlyTest() { initResources(); }

    UITestDriver& driver() { return *harness.driver; }

    std::shared_ptr<View> focused() { return driver().focusedView(); }

    bool focusIs(const QString& identifier)
    {
        const auto view = focused();
        // A view matches by its accessibility identifier or by its label, so stops without an
        // identifier can be named by their visible text.
        return view
            && (view->accessibilityIdentifier() == identifier || view->accessibilityLabel() == identifier);
    }

    // Tab until the stop with this identifier or label has focus.
    void tabTo(const QString& identifier)
    {
        // pressKeyUntil presses Tab until the predicate holds or it gives up; an ASSERT failing in
        // this void helper returns only from the helper, not from the test.
        ASSERT_TRUE(driver().pressKeyUntil(Qt::Key_Tab, [&] { return focusIs(identifier); }))
            << "never reached " << identifier.toStdString();
    }

    std::shared_ptr<NavigationController> tab(int index) const
    {
        // at() throws on an index past the last tab, and the cast gives null when the tab isn't a
        // navigation controller.
        return std::dynamic_pointer_cast<NavigationController>(
            harness.shell->viewControllers().at(std::size_t(index)));
    }

    std::shared_ptr<MessageListTableViewController> messageList() const
    {
        // The library is tab 1; this is null until a list has been pushed on top of it.
        return std::dynamic_pointer_cast<MessageListTableViewController>(tab(1)->topViewController());
    }

    SendScreenHarness harness;
};

TEST_F(KeyboardOnlyTest, SendsFromLaunchToTheOpenedLinkWithKeysAlone)
{
    // The calling code: the first stop opens the picker, whose search has focus; Return picks
    // the first match.
    driver().pressKey(Qt::Key_Tab);
    driver().pressKey(Qt::Key_Return);
    ASSERT_NE(std::dynamic_pointer_cast<CountryPickerSheetViewController>(driver().presentedViewController()),
        nullptr);
    driver().typeText(QStringLiteral("germ"));
    // After the picker closes, the code field shows the chosen country's calling code.
    driver().pressKey(Qt::Key_Return);
    driver().advance(1);
    ASSERT_EQ(driver().presentedViewController(), nullptr);
    EXPECT_EQ(harness.sendScreen()->codeField()->text(), "+49");

    tabTo(QStringLiteral("main.phoneField"));
    driver().typeText(QStringLiteral("030 1234 567"));
    // A single Tab moves from the phone field straight to the message view.
    driver().pressKey(Qt::Key_Tab);
    ASSERT_TRUE(focusIs(QStringLiteral("main.messageTextView")));
    driver().typeText(QStringLiteral("Hi there"));
    tabTo(QStringLiteral("main.sendWAButton"));
    EXPECT_TRUE(driver().window()->isFocusRingVisible());
    driver().pressKey(Qt::Key_Return);
    // The opened link holds the calling code, the number's digits without their leading zero, and
    // the message percent-encoded.
    EXPECT_EQ(harness.openedLinks(), QStringList { "https://wa.me/49301234567?text=Hi%20there" });
}

TEST_F(KeyboardOnlyTest, EscapeEndsTheSearchFirstAndThenClosesThePicker)
{
    driver().pressKey(Qt::Key_Tab);
    // Space opens the picker just as Return does in the previous test.
    driver().pressKey(Qt::Key_Space);
    const auto picker
        = std::dynamic_pointer_cast<CountryPickerSheetViewController>(driver().presentedViewController());
    ASSERT_NE(picker, nullptr);
    // The first Escape only ends editing in the search field; the sheet stays presented.
    driver().pressKey(Qt::Key_Escape);
    driver().advance(1);
    EXPECT_EQ(driver().presentedViewController(), picker);
    EXPECT_FALSE(picker->searchBar->searchTextField()->isEditing());
    driver().pressKey(Qt::Key_Escape);
    driver().advance(1);
    EXPECT_EQ(driver().presentedViewController(), nullptr);
    // Closing without a pick leaves the default +1 code.
    EXPECT_EQ(harness.sendScreen()->codeField()->text(), "+1");
}

TEST_F(KeyboardOnlyTest, OpensACategoryWithArrowsAndCopiesATemplate)
{
    // Ctrl+2 selects the second tab, index 1.
    driver().pressKey(Qt::Key_2, Qt::ControlModifier);
    ASSERT_EQ(harness.shell->selectedIndex(), 1);
    driver().pressKey(Qt::Key_Tab);
    driver().pressKey(Qt::Key_Down);
    driver().pressKey(Qt::Key_Down);
    // The arrow keys move through the categories, and Return pushes the list of the one reached.
    driver().pressKey(Qt::Key_Return);
    driver().advance(1);
    const auto list = messageList();
    ASSERT_NE(list, nullptr);
    // Two controllers on the stack show that the list was pushed.
    ASSERT_EQ(tab(1)->viewControllers().size(), 2u);

    // Tab reaches the list (its rows), then the first card's buttons.
    const auto table = list->tableView();
    tabTo(QStringLiteral("messages.listTable"));
    // keyboardRow is dereferenced, so the table must have a keyboard row once it holds focus.
    const auto card = std::dynamic_pointer_cast<MessageCardCell>(table->cellForRow(*table->keyboardRow()));
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(
        driver().pressKeyUntil(Qt::Key_Tab, [&] { return focused().get() == card->copyButton.get(); }));
    // The pasteboard is emptied first, so a matching string can only come from the copy.
    Pasteboard::general().setString(QString());
    driver().pressKey(Qt::Key_Space);
    EXPECT_EQ(Pasteboard::general().string(), card->messageLabel->text());
    EXPECT_FALSE(card->messageLabel->text().isEmpty());

    // Alt+Left leaves the list.
    driver().pressKey(Qt::Key_Left, Qt::AltModifier);
    driver().advance(1);
    // Only the categories are left on the stack.
    EXPECT_EQ(tab(1)->viewControllers().size(), 1u);
}

TEST_F(KeyboardOnlyTest, AddsASavedMessageAndDeletesItWithTheDeleteKey)
{
    // The library takes focus on its first stop, the saved messages' row.
    driver().pressKey(Qt::Key_2, Qt::ControlModifier);
    driver().pressKey(Qt::Key_Return);
    driver().advance(1);
    ASSERT_NE(messageList(), nullptr);
    // The empty list's call to action is a stop too.
    tabTo(QStringLiteral("Create first message"));
    tabTo(QStringLiteral("messages.addButton"));
    driver().pressKey(Qt::Key_Return);
    driver().advance(1);
    // The sheet's editor takes focus by itself.
    ASSERT_TRUE(focusIs(QStringLiteral("messages.editorTextView")));
    driver().typeText(QStringLiteral("See you at eight"));
    tabTo(QStringLiteral("messages.saveButton"));
    driver().pressKey(Qt::Key_Return);
    driver().advance(2);
    ASSERT_EQ(driver().presentedViewController(), nullptr);
    // Saved messages are stored in the driver's preferences, which read checks.
    EXPECT_EQ(SavedMessages::read(driver().preferences()), QStringList { "See you at eight" });

    tabTo(QStringLiteral("messages.listTable"));
    // The Menu key offers what a swipe reveals; Escape closes the menu.
    driver().pressKey(Qt::Key_Menu);
    const auto menu = std::dynamic_pointer_cast<PopupMenuController>(driver().presentedViewController());
    ASSERT_NE(menu, nullptr);
    QStringList choices;
    for (const auto& item : menu->items())
        choices << item.title;
    // On failure the joined titles show what the menu did offer.
    EXPECT_TRUE(choices.contains("Edit") && choices.contains("Delete")) << choices.join(',').toStdString();
    driver().pressKey(Qt::Key_Escape);
    driver().advance(1);
    ASSERT_EQ(driver().presentedViewController(), nullptr);
    // Escape hands focus back to the table, so Delete acts on its current row.
    EXPECT_TRUE(focusIs(QStringLiteral("messages.listTable")));
    driver().pressKey(Qt::Key_Delete);
    driver().advance(2);
    // Delete on the table removes the message of its keyboard row.
    EXPECT_TRUE(SavedMessages::read(driver().preferences()).isEmpty());
}

TEST_F(KeyboardOnlyTest, NoKeyReachesTheEditorBehindTheDuplicateAlert)
{
    // "Twice" is stored first, so saving the same text brings up the duplicate alert.
    SavedMessages::write({ QStringLiteral("Twice") }, driver().preferences());
    // The library takes focus on its first stop, the saved messages' row.
    driver().pressKey(Qt::Key_2, Qt::ControlModifier);
    driver().pressKey(Qt::Key_Return);
    driver().advance(1);
    tabTo(QStringLiteral("messages.addButton"));
    driver().pressKey(Qt::Key_Return);
    driver().advance(1);
    // The editor has focus as soon as the sheet opens; it is kept to check later that no key
    // reached it.
    const auto editor = std::dynamic_pointer_cast<TextView>(focused());
    ASSERT_NE(editor, nullptr);
    driver().typeText(QStringLiteral("Twice"));
    tabTo(QStringLiteral("messages.saveButton"));
    driver().pressKey(Qt::Key_Return);
    driver().advance(1);
    auto alert = std::dynamic_pointer_cast<AlertController>(driver().presentedViewController());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->alertTitle(), "Duplicate message");

    // While the alert is up, typing, Backspace, Alt+Left and Ctrl+3 must all be swallowed: the
    // text, the selected tab and the presented alert stay as they were.
    driver().typeText(QStringLiteral("abc"));
    driver().pressKey(Qt::Key_Backspace);
    driver().pressKey(Qt::Key_Left, Qt::AltModifier);
    driver().pressKey(Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), "Twice");
    EXPECT_EQ(harness.shell->selectedIndex(), 1);
    EXPECT_EQ(driver().presentedViewController(), alert);

    // Return answers the one-button alert; focus is back on Save, where it was.
    driver().pressKey(Qt::Key_Return);
    driver().advance(1);
    EXPECT_NE(driver().presentedViewController(), alert);
    EXPECT_TRUE(focusIs(QStringLiteral("messages.saveButton")));
    // Backtab walks focus back from Save to the editor, which then takes typing again.
    ASSERT_TRUE(driver().pressKeyUntil(Qt::Key_Backtab, [&] { return focused() == editor; }));
    driver().typeText(QStringLiteral("!"));
    EXPECT_EQ(editor->text(), "Twice!");
}

// Delete pressed on a card's button leaves focus on the card that takes its place (the next, else
// the previous), then on the empty list's call to action, so Tab goes on from there.
TEST_F(KeyboardOnlyTest, FocusStaysInTheListAfterDeletingFromACardsButton)
{
    // Three cards let the test delete the first, then the last, then the only one left.
    SavedMessages::write({ QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third") },
        driver().preferences());
    driver().pressKey(Qt::Key_2, Qt::ControlModifier);
    driver().pressKey(Qt::Key_Return);
    driver().advance(1);
    ASSERT_NE(messageList(), nullptr);
    const auto table = messageList()->tableView();
    // Cells are looked up again on each call, since deleting changes which cell holds a row.
    const auto cardAt = [&](int row) {
        return std::dynamic_pointer_cast<MessageCardCell>(table->cellForRow(IndexPath::forRow(row)));
    };
    // The card's buttons and the table's own stop (its current card) are all "in the card".
    const auto focusedCardText = [&]() -> QString {
        const auto view = focused();
        // When the table itself has focus, the card is the one at its keyboard row.
        if (view == table) {
            const auto card = cardAt(table->keyboardRow()->row);
            return card ? card->messageLabel->text() : QString();
        }
        // Otherwise the card is the first MessageCardCell found walking up from the focused view.
        for (auto v = view; v; v = v->superview())
            if (auto card = std::dynamic_pointer_cast<MessageCardCell>(v))
                return card->messageLabel->text();
        return QString();
    };

    tabTo(QStringLiteral("messages.listTable"));
    // Stops once focus reaches the first card's Copy button.
    ASSERT_TRUE(driver().pressKeyUntil(Qt::Key_Tab, [&] { return focused() == cardAt(0)->copyButton; }));
    driver().pressKey(Qt::Key_Delete);
    driver().advance(2);
    EXPECT_EQ(SavedMessages::read(driver().preferences()), QStringList({ "Second", "Third" }));
    EXPECT_EQ(focusedCardText(), "Second");
    driver().pressKey(Qt::Key_Tab);
    EXPECT_EQ(focusedCardText(), "Second") << "Tab left the list";

    // The last card: focus goes back to the one before it.
    driver().pressKey(Qt::Key_End);
    ASSERT_TRUE(
        driver().pressKeyUntil(Qt::Key_Tab, [&] { return cardAt(1) && focused() == cardAt(1)->useButton; }));
    driver().pressKey(Qt::Key_Delete);
    driver().advance(2);
    EXPECT_EQ(SavedMessages::read(driver().preferences()), QStringList({ "Second" }));
    EXPECT_EQ(focusedCardText(), "Second");

    ASSERT_TRUE(driver().pressKeyUntil(Qt::Key_Tab, [&] { return focused() == cardAt(0)->copyButton; }));
    driver().pressKey(Qt::Key_Delete);
    driver().advance(2);
    EXPECT_TRUE(SavedMessages::read(driver().preferences()).isEmpty());
    // With no cards left, focus goes to the empty list's call to action.
    EXPECT_TRUE(focusIs(QStringLiteral("Create first message")));
}

TEST_F(KeyboardOnlyTest, LeavesTheHowToScreenWithAltLeft)
{
    // Ctrl+3 selects index 2, the settings tab.
    driver().pressKey(Qt::Key_3, Qt::ControlModifier);
    ASSERT_EQ(harness.shell->selectedIndex(), 2);
    tabTo(QStringLiteral("settings.howToCell"));
    driver().pressKey(Qt::Key_Return);
    driver().advance(1);
    ASSERT_NE(std::dynamic_pointer_cast<HowToViewController>(tab(2)->topViewController()), nullptr);
    // Alt+Left pops the How-to screen off the settings stack.
    driver().pressKey(Qt::Key_Left, Qt::AltModifier);
    driver().advance(1);
    EXPECT_EQ(tab(2)->viewControllers().size(), 1u);
    // Focus is on the settings screen again, and the tabs still switch.
    driver().pressKey(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(harness.shell->selectedIndex(), 1);
}

TEST_F(KeyboardOnlyTest, TheWheelOverTheFloatingTabBarScrollsTheSelectedTabsContent)
{
    driver().pressKey(Qt::Key_2, Qt::ControlModifier);
    const auto scroll
        = std::dynamic_pointer_cast<ScrollView>(driver().find(QStringLiteral("categories.table")));
    ASSERT_NE(scroll, nullptr);
    const double before = scroll->contentOffset().y;
    // A wheel delta of 120 over the bar scrolls the selected tab's table.
    driver().scroll(harness.shell->floatingTabBar, 120);
    EXPECT_GT(scroll->contentOffset().y, before);
    // Over a tab item the pointer is a hand; over the phone field of the send tab, an I-beam.
    const auto item = driver().findByLabel(QStringLiteral("Settings"));
    ASSERT_NE(item, nullptr);
    // Converting to nullptr gives the item's centre in window coordinates.
    EXPECT_EQ(driver().window()->pointerStyleAt(item->convert(item->bounds().center(), nullptr)),
        PointerStyle::PointingHand);
    driver().pressKey(Qt::Key_1, Qt::ControlModifier);
    const auto phone = driver().find(QStringLiteral("main.phoneField"));
    EXPECT_EQ(driver().window()->pointerStyleAt(phone->convert(phone->bounds().center(), nullptr)),
        PointerStyle::IBeam);
    // Point (2, 2), near the window corner, is over no item or field and gives the default arrow.
    EXPECT_EQ(driver().window()->pointerStyleAt(Point { 2, 2 }), PointerStyle::Arrow);
}

} // namespace
} // namespace velomi::test
