/*
 * Tests the My Messages picker on the send screen. Saved messages stored in the driver's
 * preferences are listed as tappable items, and a tap replaces the message box text, hides the
 * placeholder, sets the trimmed pending message and shows a toast. Each test gets a fresh
 * SendScreenHarness, and the helpers open the picker through its button and read the items back
 * from the sheet's body stack. Edge cases cover long and blank messages, absent or malformed
 * stored lists, a list that changes while the sheet is up, dismissal, reduce motion and the
 * hand-off that lets another screen insert text.
 */
#include "SendScreenHarness.h"
#include "kit/PreferenceKeys.h"
#include "kit/Toast.h"
#include "library/SavedMessages.h"
#include "library/SendScreenHandOff.h"
#include "platform/foundation/Preferences.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TextView.h"
#include "send/FormTextField.h"
#include "send/FromSavedPickerSheet.h"
#include "send/PickItemControl.h"
#include "send/SendScreenHandOffInstall.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace velomi::test {
namespace {

// The second message is padded with spaces and a newline, so the tests can tell the inserted text,
// kept as stored, from the pending message, which is trimmed.
const QStringList kMessages = {
    QStringLiteral("On my way, see you soon."),
    QStringLiteral("  Running ten minutes late, sorry!  \n"),
    QStringLiteral("Thanks for your order."),
};

class SavedMessagePickerTest : public ::testing::Test {
protected:
    UITestDriver& driver() { return *harness.driver; }
    std::shared_ptr<send::ViewController> screen() { return harness.sendScreen(); }

    // Uses EXPECT because a fatal assertion cannot return from a helper that yields a value. A
    // null result then fails the caller's ASSERT_TRUE.
    std::shared_ptr<FromSavedPickerSheet> openPicker()
    {
        EXPECT_TRUE(driver().tap(QStringLiteral("main.fromSavedButton")));
        return std::dynamic_pointer_cast<FromSavedPickerSheet>(driver().presentedViewController());
    }

    // Keeps only PickItemControl views from the body stack, so other arranged views, such as the
    // empty-list hint label, are skipped.
    static std::vector<std::shared_ptr<PickItemControl>> items(const FromSavedPickerSheet& sheet)
    {
        std::vector<std::shared_ptr<PickItemControl>> result;
        for (const auto& view : sheet.bodyStackView->arrangedSubviews())
            if (auto item = std::dynamic_pointer_cast<PickItemControl>(view))
                result.push_back(item);
        return result;
    }

    // Takes the item's first subview as its text label; if the layout differs, the cast gives
    // null.
    static std::shared_ptr<Label> itemLabel(const PickItemControl& item)
    {
        return std::dynamic_pointer_cast<Label>(item.subviews().at(0));
    }

    // Escape ends the typing before the next field is tapped.
    void typeInto(const char* identifier, const QString& text)
    {
        ASSERT_TRUE(driver().tap(QString::fromLatin1(identifier)));
        driver().typeText(text);
        driver().pressKey(Qt::Key_Escape);
    }

    SendScreenHarness harness;
};

TEST_F(SavedMessagePickerTest, ListsStoredOrderAndInsertsTheTappedMessage)
{
    SavedMessages::write(kMessages, driver().preferences());
    typeInto("main.phoneField", QStringLiteral("2015550123"));
    typeInto("main.messageTextView", QStringLiteral("typed before"));
    // A national number typed with no country chosen leaves the code field at the region's +1.
    ASSERT_EQ(screen()->codeField()->text(), "+1");
    ASSERT_EQ(screen()->messageView()->text(), "typed before");

    const auto sheet = openPicker();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->titleLabel->text(), "My Messages");
    EXPECT_EQ(sheet->subtitleLabel->text(), "Tap a message to insert it.");
    const auto listed = items(*sheet);
    // Items keep the stored order: item i carries tag i, its full text as accessibility label, and
    // the button trait.
    ASSERT_EQ(listed.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(listed[i]->tag(), i);
        EXPECT_EQ(listed[i]->accessibilityLabel(), kMessages[i]);
        EXPECT_TRUE(listed[i]->accessibilityTraits().contains(AccessibilityTrait::Button));
        EXPECT_EQ(itemLabel(*listed[i])->text(), kMessages[i]);
    }
    EXPECT_FALSE(Toast::currentToast());

    // Tapping the second item must dismiss the sheet and replace "typed before" entirely. The
    // phone and code fields stay as typed, and the WhatsApp button becomes enabled.
    ASSERT_TRUE(driver().tap(listed[1]));
    EXPECT_EQ(driver().presentedViewController(), nullptr);
    // The whole earlier message is replaced; the pending message is the trimmed text.
    EXPECT_EQ(screen()->messageView()->text(), kMessages[1]);
    EXPECT_TRUE(screen()->placeholderLabel()->isHidden());
    EXPECT_EQ(screen()->sendActions()->messageToSend(),
        std::optional(QStringLiteral("Running ten minutes late, sorry!")));
    EXPECT_EQ(screen()->phoneField()->text(), "2015550123");
    EXPECT_EQ(screen()->codeField()->text(), "+1");
    EXPECT_TRUE(UITestDriver::isEnabled(*driver().find(QStringLiteral("main.sendWAButton"))));
    // The toast and its "Message added" label appear only after an insertion; the check before the
    // tap shows none while the sheet is open.
    EXPECT_TRUE(Toast::currentToast());
    EXPECT_TRUE(driver().findByLabel(QStringLiteral("Message added")));
}

TEST_F(SavedMessagePickerTest, LongMessageIsCutInItsItemButInsertedWhole)
{
    // Twelve copies of one sentence, trimmed at the end, give a text far longer than two lines of
    // the item label.
    QString longText;
    for (int i = 0; i < 12; ++i)
        longText += QStringLiteral("This sentence makes the saved message much longer than two lines. ");
    longText = longText.trimmed();
    SavedMessages::write({ longText }, driver().preferences());

    const auto sheet = openPicker();
    ASSERT_TRUE(sheet);
    const auto listed = items(*sheet);
    ASSERT_EQ(listed.size(), 1u);
    const auto label = itemLabel(*listed[0]);
    // The label is capped at two lines, so the item's height follows two lines however long the
    // text is.
    EXPECT_EQ(label->numberOfLines(), 2);
    // Two lines and the 14-point insets above and below.
    EXPECT_NEAR(listed[0]->frame().height(), label->frame().height() + 28, 0.5);
    // Staying under three line heights shows the text really was cut to the cap.
    EXPECT_LT(label->frame().height(), 3 * label->font().lineHeight());

    ASSERT_TRUE(driver().tap(listed[0]));
    // The whole text goes into the box, not the cut version the item shows.
    EXPECT_EQ(screen()->messageView()->text(), longText);
    // Grown as for typed text: past the minimum, up to the three-line maximum.
    EXPECT_GT(screen()->messageHeight(), 96);
    EXPECT_TRUE(screen()->messageView()->isScrollEnabled());
}

TEST_F(SavedMessagePickerTest, BlankMessageHidesThePlaceholderButLeavesNothingPending)
{
    // Whitespace only: it is inserted as is and hides the placeholder, but trimming leaves
    // nothing, so messageToSend is nullopt.
    SavedMessages::write({ QStringLiteral("  \n ") }, driver().preferences());
    const auto sheet = openPicker();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(driver().tap(items(*sheet).at(0)));
    EXPECT_EQ(screen()->messageView()->text(), "  \n ");
    EXPECT_TRUE(screen()->placeholderLabel()->isHidden());
    EXPECT_EQ(screen()->sendActions()->messageToSend(), std::nullopt);
}

TEST_F(SavedMessagePickerTest, NothingToPickShowsTheHint)
{
    const QString key = QString::fromLatin1(PreferenceKeys::savedMessages);
    // Three stored states must all give the same hint: no key at all, an empty array, and a string
    // where an array is expected.
    const std::function<void()> stored[] = {
        [] {}, // absent
        [this, key] { driver().preferences().setStringArray(key, {}); },
        [this, key] { driver().preferences().setString(key, QStringLiteral("not a list")); },
    };
    for (const auto& store : stored) {
        // The key is removed before each case so no value leaks into the next. Escape closes the
        // sheet, so the next openPicker presents a fresh one.
        driver().preferences().remove(key);
        store();
        const auto sheet = openPicker();
        ASSERT_TRUE(sheet);
        const auto& body = sheet->bodyStackView->arrangedSubviews();
        ASSERT_EQ(body.size(), 1u);
        // A lone Label replaces the items, and numberOfLines 0 lets the hint wrap over as many
        // lines as it needs.
        const auto hint = std::dynamic_pointer_cast<Label>(body.front());
        ASSERT_TRUE(hint);
        EXPECT_EQ(hint->text(), "No messages yet. Create one in My Messages.");
        EXPECT_EQ(hint->numberOfLines(), 0);
        driver().pressKey(Qt::Key_Escape);
        ASSERT_EQ(driver().presentedViewController(), nullptr);
    }
}

// A tap reads the stored list again instead of using the text listed when the sheet opened. An
// index past the new end does nothing and keeps the sheet up, while index 0 inserts the new first
// message.
TEST_F(SavedMessagePickerTest, TapReadsTheListAgain)
{
    SavedMessages::write(kMessages, driver().preferences());
    const auto sheet = openPicker();
    ASSERT_TRUE(sheet);
    const auto listed = items(*sheet);
    ASSERT_EQ(listed.size(), 3u);

    // The list shrank while the sheet was up: the third item now points past its end.
    SavedMessages::write({ QStringLiteral("Only one left") }, driver().preferences());
    ASSERT_TRUE(driver().tap(listed[2]));
    EXPECT_EQ(driver().presentedViewController(), sheet);
    EXPECT_EQ(screen()->messageView()->text(), "");
    EXPECT_FALSE(Toast::currentToast());

    // The first item inserts what is first now.
    ASSERT_TRUE(driver().tap(listed[0]));
    EXPECT_EQ(driver().presentedViewController(), nullptr);
    EXPECT_EQ(screen()->messageView()->text(), "Only one left");
}

TEST_F(SavedMessagePickerTest, DismissingWithoutPickingInsertsNothing)
{
    SavedMessages::write(kMessages, driver().preferences());
    ASSERT_TRUE(openPicker());
    driver().pressKey(Qt::Key_Escape);
    EXPECT_EQ(driver().presentedViewController(), nullptr);
    EXPECT_EQ(screen()->messageView()->text(), "");
    EXPECT_FALSE(screen()->placeholderLabel()->isHidden());
    EXPECT_FALSE(Toast::currentToast());
}

// Highlighting scales an item to 0.98, and unhighlighting brings it back to 1 within 0.2 seconds.
// With reduceMotion set on the driver's accessibility context, the scale stays at 1.
TEST_F(SavedMessagePickerTest, PressFeedbackFollowsReduceMotion)
{
    SavedMessages::write(kMessages, driver().preferences());
    const auto sheet = openPicker();
    ASSERT_TRUE(sheet);
    const auto item = items(*sheet).at(0);

    item->setHighlighted(true);
    driver().advance(0.2);
    EXPECT_DOUBLE_EQ(item->transform().a, 0.98);
    EXPECT_DOUBLE_EQ(item->transform().d, 0.98);
    item->setHighlighted(false);
    driver().advance(0.2);
    EXPECT_DOUBLE_EQ(item->transform().a, 1);

    driver().context().accessibility->reduceMotion = true;
    item->setHighlighted(true);
    driver().advance(0.2);
    EXPECT_DOUBLE_EQ(item->transform().a, 1);
    item->setHighlighted(false);
}

// The installed hand-off accepts only a send::ViewController. The text is set as given, the
// pending message is trimmed, the phone is kept, and, unlike a picker insertion, no toast is
// shown.
TEST_F(SavedMessagePickerTest, HandOffAcceptsOnlyTheSendScreen)
{
    send::installSendScreenHandOff();
    typeInto("main.phoneField", QStringLiteral("2015550123"));
    EXPECT_TRUE(SendScreenHandOff::apply(*screen(), QStringLiteral(" Hello from the library ")));
    EXPECT_EQ(screen()->messageView()->text(), " Hello from the library ");
    EXPECT_EQ(
        screen()->sendActions()->messageToSend(), std::optional(QStringLiteral("Hello from the library")));
    EXPECT_EQ(screen()->phoneField()->text(), "2015550123");
    EXPECT_FALSE(Toast::currentToast());

    const auto other = ViewController::create();
    // A plain ViewController is refused, and apply reports false.
    EXPECT_FALSE(SendScreenHandOff::apply(*other, QStringLiteral("ignored")));

    // A send screen whose view was never shown loads it first.
    const auto fresh = send::ViewController::create(harness.context);
    ASSERT_FALSE(fresh->isViewLoaded());
    EXPECT_TRUE(SendScreenHandOff::apply(*fresh, QStringLiteral("Early")));
    EXPECT_TRUE(fresh->isViewLoaded());
    EXPECT_EQ(fresh->messageView()->text(), "Early");
    EXPECT_TRUE(fresh->placeholderLabel()->isHidden());
    // Clears the installed hand-off so later tests do not run with it.
    SendScreenHandOff::install({});
}

} // namespace
} // namespace velomi::test
