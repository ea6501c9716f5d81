/*
 * Drives the send screen the way a screen reader meets it, starting from the host window's
 * accessible interface and searching the tree by role, name or state. Each test acts through the
 * UI driver or through an object's accessible actions, then checks roles, names, states,
 * rectangles and the events that `AccessibleEventLog` recorded. Modal sheets, alerts and toasts
 * are reached as children of the root, so those checks depend on where each one sits among the
 * root's children. The harness is built fresh for every test, so each test starts from a new
 * launch.
 */
#include "SendScreenHarness.h"
#include "kit/PreferenceKeys.h"
#include "kit/Toast.h"
#include "platform/foundation/Preferences.h"
#include "platform/host/HostWindow.h"
#include "platform/host/Window.h"
#include "send/CountryPickerSheetViewController.h"
#include "send/FormTextField.h"
#include "tests/support/AccessibleProbe.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace velomi::test {
namespace {

// Identifiers the driver finds views by; of() turns each found view into its accessible interface.
const QString kPhoneField = QStringLiteral("main.phoneField");
const QString kWhatsapp = QStringLiteral("main.sendWAButton");
const QString kCodeField = QStringLiteral("main.countryCodeField");

// The send screen as a screen reader reaches it: through the host window's accessible object,
// as Qt's AT-SPI bridge does.
class SendScreenAccessibilityTest : public ::testing::Test {
protected:
    UITestDriver& driver() { return *harness.driver; }

    // Queried again on every call, so each search starts from whatever the window holds at that
    // moment, such as a dialog presented in the meantime.
    QAccessibleInterface* root()
    {
        return QAccessible::queryAccessibleInterface(driver().window()->hostWindow());
    }
    QAccessibleInterface* of(const QString& identifier)
    {
        return AccessibilityBridge::interfaceFor(driver().find(identifier));
    }
    // Searches below the root, so it returns null when a modal sheet covers the matching control,
    // which the covered-screen checks rely on.
    QAccessibleInterface* find(QAccessible::Role role, const QString& name)
    {
        return findAccessible(root(), role, name);
    }

    void typeNumber()
    {
        // An ASSERT inside a void helper returns only from the helper, so a failed tap lets the
        // calling test go on without a typed number.
        ASSERT_TRUE(driver().tap(kPhoneField));
        driver().typeText(QStringLiteral("2025550123"));
    }

    // Declared before the harness, so the log is built before the app launches and is destroyed
    // only after the harness.
    AccessibleEventLog events;
    SendScreenHarness harness;
};

TEST_F(SendScreenAccessibilityTest, TheScreenIsATreeOfNamedRoledObjects)
{
    ASSERT_NE(root(), nullptr);
    EXPECT_EQ(root()->role(), QAccessible::Window);
    EXPECT_EQ(root()->parent(), QAccessible::queryAccessibleInterface(qApp));
    // On failure the names of the inconsistent nodes are printed, joined by commas.
    EXPECT_TRUE(inconsistentNodes(root()).isEmpty()) << inconsistentNodes(root()).join(", ").toStdString();

    struct Case {
        QAccessible::Role role;
        const char* name;
    };
    // Every one of these four controls must be found, have a non-empty rectangle and lie wholly
    // inside the window's rectangle.
    for (const Case& c : { Case { QAccessible::Button, "WhatsApp" }, Case { QAccessible::Button, "SMS" },
             Case { QAccessible::PageTab, "Send" }, Case { QAccessible::PageTab, "Settings" } }) {
        auto* found = find(c.role, QString::fromUtf8(c.name));
        ASSERT_NE(found, nullptr) << c.name;
        EXPECT_FALSE(found->rect().isEmpty()) << c.name;
        EXPECT_TRUE(root()->rect().contains(found->rect())) << c.name;
    }
    EXPECT_NE(
        findAccessible(root(), [](QAccessibleInterface* i) { return i->role() == QAccessible::Heading; }),
        nullptr);
    EXPECT_NE(
        findAccessible(root(), [](QAccessibleInterface* i) { return i->role() == QAccessible::PageTabList; }),
        nullptr);

    // A tile's title and icon are inside its name, not objects of their own.
    auto* tile = of(kWhatsapp);
    ASSERT_NE(tile, nullptr);
    // The interface reached through the view's identifier must be the same object a search by role
    // and name finds.
    EXPECT_EQ(tile, find(QAccessible::Button, QStringLiteral("WhatsApp")));
    EXPECT_EQ(tile->childCount(), 0);
    // A hit test at the tile's centre must land on some object, so the tile can be reached by
    // pointing as well as by searching.
    EXPECT_EQ(root()->childAt(tile->rect().center().x(), tile->rect().center().y()) != nullptr, true);

    auto* phone = of(kPhoneField);
    ASSERT_NE(phone, nullptr);
    EXPECT_EQ(phone->role(), QAccessible::EditableText);
    // The field has no label of its own, so this only checks that some name reached it.
    EXPECT_FALSE(phone->text(QAccessible::Name).isEmpty()) << "named after its placeholder";
    EXPECT_TRUE(phone->state().editable);
    EXPECT_TRUE(phone->state().focusable);
    // Only the tab of the screen being shown is selected.
    EXPECT_TRUE(find(QAccessible::PageTab, QStringLiteral("Send"))->state().selected);
    EXPECT_FALSE(find(QAccessible::PageTab, QStringLiteral("Settings"))->state().selected);
}

TEST_F(SendScreenAccessibilityTest, TilesAreDisabledUntilANumberThenPressingOpensTheChat)
{
    auto* tile = of(kWhatsapp);
    ASSERT_NE(tile, nullptr);
    // With no number typed, the tile is disabled and offers no actions, although it still has an
    // action interface.
    EXPECT_TRUE(tile->state().disabled);
    ASSERT_NE(tile->actionInterface(), nullptr);
    EXPECT_TRUE(tile->actionInterface()->actionNames().isEmpty());

    typeNumber();
    auto* phone = of(kPhoneField);
    // Tapping the field in typeNumber gave it focus.
    EXPECT_TRUE(phone->state().focused);
    EXPECT_EQ(phone->text(QAccessible::Value), "2025550123");
    ASSERT_NE(phone->textInterface(), nullptr);
    // Offsets 0 to -1 ask for the whole text; the cursor at 10 is the end of the ten digits.
    EXPECT_EQ(phone->textInterface()->text(0, -1), "2025550123");
    EXPECT_EQ(phone->textInterface()->cursorPosition(), 10);
    // Typing must be reported as insertions into the editable text and never as value changes.
    EXPECT_TRUE(events.contains(QAccessible::TextInserted, QAccessible::EditableText));
    EXPECT_FALSE(events.contains(QAccessible::ValueChanged, QAccessible::EditableText))
        << "editable text tells its changes as text events";
    EXPECT_EQ(tile->textInterface(), nullptr) << "only fields have text to read";
    EXPECT_TRUE(events.contains(QAccessible::Focus, QAccessible::EditableText));
    // Enabling the tile must raise a state change on the button named WhatsApp.
    EXPECT_TRUE(events.contains(QAccessible::StateChanged, QAccessible::Button, QStringLiteral("WhatsApp")))
        << "the tile's enabling is told";

    EXPECT_FALSE(tile->state().disabled);
    ASSERT_EQ(
        tile->actionInterface()->actionNames(), QStringList { QAccessibleActionInterface::pressAction() });
    // Pressing through the accessible action, with no tap, must open the same chat link. The link
    // puts the default code 1 before the typed digits, giving 12025550123.
    tile->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    driver().settle();
    EXPECT_EQ(harness.openedLinks(), QStringList { "https://wa.me/12025550123" });
}

TEST_F(SendScreenAccessibilityTest, ThePickerIsAModalDialogOfRowsThatPressToPick)
{
    ASSERT_TRUE(driver().tap(kCodeField));
    // Advancing one second lets the sheet's presentation finish before the tree is read.
    driver().advance(1);
    ASSERT_NE(std::dynamic_pointer_cast<CountryPickerSheetViewController>(driver().presentedViewController()),
        nullptr);

    // The presented sheet is the root's first child.
    auto* dialog = root()->child(0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->role(), QAccessible::Dialog);
    EXPECT_TRUE(dialog->state().modal);
    EXPECT_TRUE(events.contains(QAccessible::DialogStart, QAccessible::Dialog));
    // The tile is missing from the search, so the sheet hides the screen below it from assistive
    // technology as well as from sight.
    EXPECT_EQ(find(QAccessible::Button, QStringLiteral("WhatsApp")), nullptr)
        << "the screen below is covered";
    EXPECT_TRUE(inconsistentNodes(root()).isEmpty()) << inconsistentNodes(root()).join(", ").toStdString();

    auto* table
        = findAccessible(dialog, [](QAccessibleInterface* i) { return i->role() == QAccessible::Table; });
    ASSERT_NE(table, nullptr);
    // The search field is found by its search-edit state, not by its name.
    auto* search = findAccessible(dialog, [](QAccessibleInterface* i) { return i->state().searchEdit; });
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->role(), QAccessible::EditableText);

    // Rows carry the country's name and code; the rows of the current code (+1) are selected.
    auto* plusOne = findAccessible(table, QAccessible::Row, QStringLiteral("American Samoa, +1"));
    ASSERT_NE(plusOne, nullptr);
    // The harness runs in the US region, so +1 is the current code, and every +1 row is selected,
    // this one included.
    EXPECT_TRUE(plusOne->state().selected);
    auto* row = findAccessible(table, QAccessible::Row, QStringLiteral("Afghanistan, +93"));
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->state().selectable);
    EXPECT_FALSE(row->state().selected);
    ASSERT_EQ(
        row->actionInterface()->actionNames(), QStringList { QAccessibleActionInterface::pressAction() });
    // Pressing a row closes the sheet and writes that row's code into the field.
    row->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    driver().advance(1);
    EXPECT_EQ(driver().presentedViewController(), nullptr);
    EXPECT_EQ(harness.sendScreen()->codeField()->text(), "+93");
    EXPECT_NE(find(QAccessible::Button, QStringLiteral("WhatsApp")), nullptr) << "the screen is back";
}

TEST_F(SendScreenAccessibilityTest, AnAlertIsModalAndItsButtonsPress)
{
    // No program for WhatsApp Business links: its tile gets the alert.
    harness.opener->setOpenableSchemes({});
    // Turns the Business tile on; it only appears after the trip to Settings and back.
    driver().preferences().setBool(QString::fromLatin1(PreferenceKeys::addWhatsappBusiness), true);
    ASSERT_TRUE(driver().tapLabel(QStringLiteral("Settings")));
    ASSERT_TRUE(driver().tapLabel(QStringLiteral("Send")));
    typeNumber();
    // Clearing the log means the Alert event checked below can only come from this press.
    events.clear();
    of(QStringLiteral("main.sendWABusinessButton"))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    driver().advance(1);

    auto* alert = root()->child(0);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->role(), QAccessible::AlertMessage);
    EXPECT_TRUE(alert->state().modal);
    EXPECT_EQ(alert->text(QAccessible::Name), QString::fromUtf8("WhatsApp isn’t installed"))
        << "named by its title, not by every text and button inside";
    EXPECT_FALSE(alert->text(QAccessible::Description).isEmpty()) << "described by its message";
    EXPECT_TRUE(events.contains(QAccessible::Alert, QAccessible::AlertMessage));
    // The alert covers the screen, so the Business tile can't be found while it shows.
    EXPECT_EQ(find(QAccessible::Button, QStringLiteral("WhatsApp Business")), nullptr);

    auto* cancel = findAccessible(alert, QAccessible::Button, QStringLiteral("Cancel"));
    ASSERT_NE(cancel, nullptr);
    // Cancel closes the alert and opens no link.
    cancel->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    driver().advance(1);
    EXPECT_EQ(driver().presentedViewController(), nullptr);
    EXPECT_TRUE(harness.openedLinks().isEmpty());
}

TEST_F(SendScreenAccessibilityTest, AToastIsAnnouncedPolitelyKeepingOnlyTheLatestText)
{
    typeNumber();
    auto* phone = of(kPhoneField);
    // Two toasts shown one after the other; each must become the root's last child and be
    // announced through a name change, while focus stays in the phone field.
    for (const QString& text : { QStringLiteral("Copied to clipboard"), QStringLiteral("Message added") }) {
        Toast::show(text);
        driver().settle();
        auto* note = root()->child(root()->childCount() - 1);
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->role(), QAccessible::Notification);
        EXPECT_EQ(note->text(QAccessible::Name), text);
        EXPECT_EQ(note->parent(), root());
        EXPECT_TRUE(events.contains(QAccessible::NameChanged, QAccessible::Notification, text));
        EXPECT_TRUE(phone->state().focused) << "focus stays where it was";
    }
    // Exactly one notification remains, so the second toast took the place of the first and did
    // not stack on it.
    const int notifications = [&] {
        int n = 0;
        for (int i = 0; i < root()->childCount(); ++i)
            n += root()->child(i)->role() == QAccessible::Notification;
        return n;
    }();
    EXPECT_EQ(notifications, 1);

    // Once read, nothing of it stays on the screen.
    driver().advance(5);
    for (int i = 0; i < root()->childCount(); ++i)
        EXPECT_NE(root()->child(i)->role(), QAccessible::Notification);
    EXPECT_TRUE(events.contains(QAccessible::ObjectHide, QAccessible::Notification));
}

TEST_F(SendScreenAccessibilityTest, ControlsAreNamedAsAPersonWouldSayThem)
{
    auto* code = find(QAccessible::Button, QStringLiteral("Calling code +1, United States"));
    ASSERT_NE(code, nullptr) << "the flag alone says nothing";
    EXPECT_EQ(code->childCount(), 0);
    // The message view is found by its multi-line state, and its name must come from its
    // placeholder text.
    auto* message = findAccessible(root(), [](QAccessibleInterface* i) { return i->state().multiLine; });
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(QAccessible::Name), QStringLiteral("Message (optional)"));
    EXPECT_TRUE(code->state().focusable);
    // Plain containers have no invented name made of what they hold.
    for (auto* group
         = findAccessible(root(), [](QAccessibleInterface* i) { return i->role() == QAccessible::Grouping; });
         group; group = nullptr)
        EXPECT_TRUE(group->text(QAccessible::Name).isEmpty()) << group->text(QAccessible::Name).toStdString();
}

TEST_F(SendScreenAccessibilityTest, TypingMovingAndSelectingAreToldAsTextEvents)
{
    typeNumber();
    events.clear();
    driver().pressKey(Qt::Key_Backspace);
    driver().pressKey(Qt::Key_Home);
    driver().pressKey(Qt::Key_End, Qt::ShiftModifier);
    driver().typeText(QStringLiteral("7"));
    driver().settle();
    // Expected in order: the removal from backspace, the caret going home, the Shift+End
    // selection, then the typed 7 replacing the selection as one removal and one insertion.
    EXPECT_EQ(events.textEvents(),
        QStringList({ "-3@9", "caret@0", "selection@9", "caret@9", "-202555012@1", "+7@1", "selection@1" }));

    // The clear button is a button of the field while it shows, and pressing it clears.
    auto* phone = of(kPhoneField);
    // The clear button is searched for below the field, not the root, so it must be the field's
    // own child and sit inside the field's rectangle.
    auto* clear = findAccessible(phone, QAccessible::Button, QStringLiteral("Clear text"));
    ASSERT_NE(clear, nullptr);
    EXPECT_TRUE(phone->rect().contains(clear->rect()));
    clear->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    driver().settle();
    EXPECT_TRUE(harness.sendScreen()->phoneField()->text().isEmpty());
    // Clearing leaves a single removal event for the remaining 7, so it counts as an edit of the
    // text.
    EXPECT_EQ(events.textEvents().back(), QStringLiteral("-7@0"));
}

} // namespace
} // namespace velomi::test
