/*
 * Exercises MessageListTableViewController through LibraryHarness in its two modes. In template
 * mode, opened from a category row, it lists that category's texts, and each card can hand its
 * text to the send screen or copy it. In saved-messages mode, opened from My Messages, it reads
 * and writes the stored list in Preferences through an add/edit sheet and trailing swipe actions.
 * The SavedMessagesList fixture builds a fresh harness per test and opens My Messages. FullDisk
 * makes Preferences writes fail, so tests can check that a failed write leaves the stored list,
 * the shown list and the typed text as they were and says why in an alert.
 */
#include "LibraryHarness.h"
#include "kit/CardView.h"
#include "kit/GradientButton.h"
#include "kit/PressableButton.h"
#include "kit/Theme.h"
#include "library/AddEditMessageSheet.h"
#include "library/MessageCardCell.h"
#include "platform/controllers/AlertController.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Pasteboard.h"
#include "platform/foundation/Preferences.h"
#include "platform/foundation/SystemLog.h"
#include "platform/ui/TextView.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace velomi::test {
namespace {

std::shared_ptr<MessageCardCell> card(MessageListTableViewController& list, int row)
{
    // Null when the table gives no MessageCardCell for that row.
    return std::dynamic_pointer_cast<MessageCardCell>(list.tableView()->cellForRow(IndexPath::forRow(row)));
}

// --- Template mode

TEST(MessageList, TemplateModeListsTheTextsUnderItsTitleWithoutSwipeActions)
{
    // Default harness: the sample template resources and no stored messages.
    LibraryHarness harness;
    const auto list = harness.open(QStringLiteral("Marketplace"));
    ASSERT_TRUE(list);
    EXPECT_TRUE(harness.driver->exists(QStringLiteral("messages.listTable")));
    // The sample Marketplace resource holds three keys, two of them equal, so three rows means
    // duplicates are kept. receivedString is printed on failure.
    EXPECT_EQ(list->messagesList.size(), 3) << list->receivedString.toStdString();
    EXPECT_EQ(list->tableView()->numberOfRows(0), 3);
    ASSERT_TRUE(card(*list, 1));
    // Row 1 shows the second key, market_two, as its text.
    EXPECT_EQ(card(*list, 1)->messageLabel->text(), QStringLiteral("market_two"));
    EXPECT_TRUE(harness.driver->findByLabel(QStringLiteral("Marketplace")));
    EXPECT_FALSE(harness.driver->exists(QStringLiteral("messages.addButton")));
    // Template mode has no empty-state view and no swipe actions.
    EXPECT_EQ(list->emptyStateView, nullptr);
    EXPECT_FALSE(list->trailingSwipeActions(*list->tableView(), IndexPath::forRow(0)).has_value());
    EXPECT_EQ(list->preferredStatusBarStyle(), StatusBarStyle::DarkContent);
}

TEST(MessageList, TheModeAndTitleFollowTheReceivedString)
{
    struct Case {
        QString receivedString;
        QString displayTitle;
        bool savedMode;
        QString title;
    };
    // The title is displayTitle when it is set, else receivedString. "my velomis" stays in
    // template mode, so the saved-mode match depends on case. In saved mode displayTitle is
    // ignored and the title is "My Messages".
    const std::vector<Case> cases {
        { "Travel", "", false, "Travel" },
        { "Travel", "Reisen", false, "Reisen" },
        { "my velomis", "", false, "my velomis" },
        { "", "", false, "" },
        { "My Velomis", "Ignored", true, "My Messages" },
    };
    LibraryHarness harness;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.receivedString.toStdString());
        // A fresh controller per case, never pushed; loadViewIfNeeded builds headerView and, in
        // saved mode only, savedHintLabel.
        auto list = MessageListTableViewController::create(harness.driver->context().preferences);
        list->receivedString = c.receivedString;
        list->displayTitle = c.displayTitle;
        list->loadViewIfNeeded();
        EXPECT_EQ(list->isSavedMessagesMode(), c.savedMode);
        EXPECT_EQ(list->savedHintLabel != nullptr, c.savedMode);
        QString title;
        // Depth-first over headerView; title ends as the text of the last Label found with the
        // Header trait.
        std::function<void(const std::shared_ptr<View>&)> findTitle = [&](const std::shared_ptr<View>& view) {
            if (const auto label = std::dynamic_pointer_cast<Label>(view);
                label && label->accessibilityTraits().contains(AccessibilityTrait::Header))
                title = label->text();
            for (const auto& child : view->subviews())
                findTitle(child);
        };
        findTitle(list->headerView);
        EXPECT_EQ(title, c.title);
    }
}

TEST(MessageList, TheHeaderTakesItsFittedHeight)
{
    LibraryHarness harness({ QStringLiteral("Saved") });
    const auto templates = harness.open(QStringLiteral("Travel"));
    ASSERT_TRUE(templates);
    // Button top 10 + 40 + 6 below.
    EXPECT_NEAR(templates->headerView->frame().height(), 56, 0.5);
    EXPECT_DOUBLE_EQ(templates->headerView->frame().width(), 390);
    const Rect firstCard
        = card(*templates, 0)
              ->cardView->convert(card(*templates, 0)->cardView->bounds(), templates->tableView().get());
    // The table's bounds origin is subtracted so a scroll offset does not count; the first card
    // starts 56 for the header plus 14 for the card's top inset, 70 points down.
    EXPECT_NEAR(firstCard.origin.y - templates->tableView()->bounds().origin.y, 56 + 14, 0.5);
}

TEST(MessageList, UseHandsTheTextToTheSendScreenAndSwitchesTabs)
{
    LibraryHarness harness;
    const auto list = harness.open(QStringLiteral("Marketplace"));
    ASSERT_TRUE(list);
    // Tapping Use on row 0 hands market_one to the send root the harness records.
    ASSERT_TRUE(harness.driver->tap(card(*list, 0)->useButton));
    EXPECT_EQ(harness.handedOff, QStringList({ "market_one" }));
    // Index 0 is the tab holding sendRoot.
    EXPECT_EQ(harness.tabs->selectedIndex(), 0);
    EXPECT_EQ(LibraryHarness::toastText(), QStringLiteral("Message added"));
    // The library tab keeps the list.
    EXPECT_EQ(harness.libraryNavigation()->topViewController(), list);
}

TEST(MessageList, TappingACardOutsideItsButtonsUsesItToo)
{
    LibraryHarness harness;
    const auto list = harness.open(QStringLiteral("Delivery & Pickup"));
    ASSERT_TRUE(list);
    // A tap on the card's text, not its buttons, also hands the text off.
    ASSERT_TRUE(harness.driver->tap(card(*list, 1)->messageLabel));
    EXPECT_EQ(harness.handedOff, QStringList({ "pickup_two" }));
    EXPECT_EQ(harness.tabs->selectedIndex(), 0);
    // No row is left selected after the tap.
    EXPECT_FALSE(list->tableView()->indexPathForSelectedRow().has_value());
}

TEST(MessageList, WithoutTheSendScreenUseOnlyLogs)
{
    LibraryHarness harness;
    // Clears the hand-off the harness installed, so Use has no send screen to reach.
    SendScreenHandOff::install({});
    const auto list = harness.open(QStringLiteral("Marketplace"));
    ASSERT_TRUE(list);
    // Captures the log from here, so only lines written after this point are checked.
    SystemLogCapture log;
    ASSERT_TRUE(harness.driver->tap(card(*list, 0)->useButton));
    // The tab stays on the library and no toast shows.
    EXPECT_EQ(harness.tabs->selectedIndex(), 1);
    EXPECT_EQ(LibraryHarness::toastText(), QString());
    EXPECT_TRUE(log.lines().contains(
        QStringLiteral("Failed to apply template because the Send tab was unavailable")));
}

TEST(MessageList, CopyReplacesThePasteboardAndStaysOnTheTab)
{
    LibraryHarness harness;
    // A different text beforehand proves Copy replaces it.
    Pasteboard::general().setString(QStringLiteral("old"));
    const auto list = harness.open(QStringLiteral("Travel"));
    ASSERT_TRUE(list);
    ASSERT_TRUE(harness.driver->tap(card(*list, 0)->copyButton));
    EXPECT_EQ(Pasteboard::general().string(), QStringLiteral("travel_one"));
    EXPECT_EQ(LibraryHarness::toastText(), QStringLiteral("Copied to clipboard"));
    EXPECT_EQ(harness.tabs->selectedIndex(), 1);
    EXPECT_TRUE(harness.handedOff.isEmpty());
}

TEST(MessageList, TheBackButtonAndTheEdgeSwipePop)
{
    LibraryHarness harness;
    ASSERT_TRUE(harness.open(QStringLiteral("Travel")));
    // The Back button pops the list; advance(1) lets the pop finish.
    ASSERT_TRUE(harness.driver->tapLabel(QStringLiteral("Back")));
    harness.driver->advance(1);
    EXPECT_EQ(harness.libraryNavigation()->topViewController(), harness.categories);

    ASSERT_TRUE(harness.open(QStringLiteral("Travel")));
    // The bar stays hidden, yet the swipe from the edge still goes back.
    harness.driver->swipeFromLeadingEdge(300);
    harness.driver->advance(1);
    EXPECT_EQ(harness.libraryNavigation()->topViewController(), harness.categories);
}

// --- Saved-messages mode

class SavedMessagesList : public ::testing::Test {
protected:
    // Builds a harness seeded with stored and pushes the My Messages list.
    void open(const QStringList& stored)
    {
        harness = std::make_unique<LibraryHarness>(stored);
        list = harness->open(QStringLiteral("My Messages"));
        ASSERT_TRUE(list);
    }

    // Null when the driver's presented view controller is not an AddEditMessageSheet.
    std::shared_ptr<AddEditMessageSheet> sheet() const
    {
        return std::dynamic_pointer_cast<AddEditMessageSheet>(harness->driver->presentedViewController());
    }

    // Types into whatever has focus, taps the save button by its identifier and gives the save one
    // step to finish.
    void writeAndSave(const QString& text)
    {
        harness->driver->typeText(text);
        harness->driver->tap(QStringLiteral("messages.saveButton"));
        harness->driver->advance(1);
    }

    std::unique_ptr<LibraryHarness> harness;
    std::shared_ptr<MessageListTableViewController> list;
};

TEST_F(SavedMessagesList, EmptyShowsTheInvitationWhoseButtonOpensTheEditor)
{
    open({});
    // The hint is hidden while the list is empty.
    EXPECT_TRUE(list->savedHintLabel->isHidden());
    ASSERT_TRUE(list->emptyStateView);
    EXPECT_TRUE(harness->driver->findByLabel(QStringLiteral("No messages yet")));
    // The background view takes touches only while empty, so the invitation's button can be
    // tapped; after the first save it no longer does.
    EXPECT_TRUE(list->tableView()->backgroundView()->isUserInteractionEnabled());
    ASSERT_TRUE(harness->driver->tapLabel(QStringLiteral("Create first message")));
    harness->driver->advance(1);
    ASSERT_TRUE(sheet());
    EXPECT_FALSE(sheet()->isEditingExisting());

    // Spaces and the newline around the text are trimmed before it is stored.
    writeAndSave(QStringLiteral("  Hello there \n"));
    EXPECT_EQ(SavedMessages::read(harness->preferences()), QStringList({ "Hello there" }));
    EXPECT_EQ(list->messagesList, QStringList({ "Hello there" }));
    EXPECT_EQ(harness->driver->presentedViewController(), nullptr);
    EXPECT_EQ(LibraryHarness::toastText(), QStringLiteral("Saved"));
    EXPECT_EQ(list->emptyStateView, nullptr);
    EXPECT_FALSE(list->savedHintLabel->isHidden());
    EXPECT_FALSE(list->tableView()->backgroundView()->isUserInteractionEnabled());
}

TEST_F(SavedMessagesList, ANewMessageGoesFirst)
{
    // Stored order is B, A; the new message C must go in front.
    open({ "B", "A" });
    EXPECT_EQ(list->tableView()->numberOfRows(0), 2);
    harness->driver->tap(QStringLiteral("messages.addButton"));
    harness->driver->advance(1);
    writeAndSave(QStringLiteral("C"));
    EXPECT_EQ(SavedMessages::read(harness->preferences()), QStringList({ "C", "B", "A" }));
    EXPECT_EQ(card(*list, 0)->messageLabel->text(), QStringLiteral("C"));
}

TEST_F(SavedMessagesList, ADuplicateIsRefusedWithAnAlertOverTheSheet)
{
    open({ "Hello", "Other" });
    harness->driver->tap(QStringLiteral("messages.addButton"));
    harness->driver->advance(1);
    const auto editor = sheet();
    ASSERT_TRUE(editor);
    // HELLO against the stored Hello is refused, so the duplicate check ignores case.
    writeAndSave(QStringLiteral("HELLO"));
    const auto alert = std::dynamic_pointer_cast<AlertController>(editor->presentedViewController());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alertTitle(), QStringLiteral("Duplicate message"));
    EXPECT_EQ(alert->message(), QStringLiteral("This message already exists."));
    ASSERT_EQ(alert->actions().size(), 1u);
    EXPECT_EQ(alert->actions().front()->title(), QStringLiteral("OK"));
    EXPECT_EQ(SavedMessages::read(harness->preferences()), QStringList({ "Hello", "Other" }));
    EXPECT_EQ(LibraryHarness::toastText(), QString());

    ASSERT_TRUE(harness->driver->tapLabel(QStringLiteral("OK")));
    harness->driver->advance(1);
    // After OK the sheet is still presented with the typed text kept.
    EXPECT_EQ(harness->driver->presentedViewController(), editor);
    EXPECT_EQ(editor->textView->text(), QStringLiteral("HELLO"));
}

TEST_F(SavedMessagesList, EditThroughTheSwipeReplacesInPlace)
{
    open({ "A", "B", "C" });
    // Row 2 holds C.
    ASSERT_TRUE(harness->swipeAndTap(2, QStringLiteral("Edit")));
    const auto editor = sheet();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isEditingExisting());
    EXPECT_EQ(editor->textView->text(), QStringLiteral("C"));
    EXPECT_EQ(editor->titleLabel->text(), QStringLiteral("Edit message"));
    // Cleared first, so the typed text becomes the whole new text.
    editor->textView->setText(QString());
    writeAndSave(QStringLiteral("c"));
    // c replaces C in place; changing a message's own case is not a duplicate.
    EXPECT_EQ(SavedMessages::read(harness->preferences()), QStringList({ "A", "B", "c" }));
    EXPECT_EQ(LibraryHarness::toastText(), QStringLiteral("Changes saved"));
    EXPECT_EQ(harness->driver->presentedViewController(), nullptr);
}

TEST_F(SavedMessagesList, EditingIntoAnotherMessagesTextIsADuplicate)
{
    open({ "A", "B", "C" });
    ASSERT_TRUE(harness->swipeAndTap(2, QStringLiteral("Edit")));
    const auto editor = sheet();
    ASSERT_TRUE(editor);
    editor->textView->setText(QString());
    // a differs only in case from another stored message, A, so it is refused.
    writeAndSave(QStringLiteral("a"));
    EXPECT_TRUE(std::dynamic_pointer_cast<AlertController>(editor->presentedViewController()));
    EXPECT_EQ(SavedMessages::read(harness->preferences()), QStringList({ "A", "B", "C" }));
}

TEST_F(SavedMessagesList, DeleteThroughTheSwipeUntilEmpty)
{
    open({ "A", "B" });
    ASSERT_TRUE(harness->swipeAndTap(0, QStringLiteral("Delete")));
    EXPECT_EQ(SavedMessages::read(harness->preferences()), QStringList({ "B" }));
    EXPECT_EQ(list->tableView()->numberOfRows(0), 1);
    EXPECT_EQ(LibraryHarness::toastText(), QStringLiteral("Message deleted"));
    EXPECT_EQ(list->emptyStateView, nullptr);

    ASSERT_TRUE(harness->swipeAndTap(0, QStringLiteral("Delete")));
    // The key stays, holding an empty list.
    EXPECT_TRUE(harness->preferences().contains(QStringLiteral("myVelomisKey")));
    EXPECT_TRUE(SavedMessages::read(harness->preferences()).isEmpty());
    EXPECT_TRUE(list->emptyStateView);
    EXPECT_TRUE(list->savedHintLabel->isHidden());
}

// Every write from here on fails as a full disk fails it.
class FullDisk {
public:
    // Holds a reference, so the Preferences must outlive this object.
    explicit FullDisk(Preferences& preferences)
        : m_preferences(preferences)
    {
        // Every write attempt, whatever its size, reports ENOSPC, whose system text the alert
        // check looks for.
        m_preferences.setWriteProbe([](qint64) { return ENOSPC; });
    }
    // Clearing the probe on destruction restores normal writes.
    ~FullDisk() { m_preferences.setWriteProbe({}); }

private:
    Preferences& m_preferences;
};

void expectSaveFailedAlert(const std::shared_ptr<ViewController>& presenter)
{
    const auto alert = std::dynamic_pointer_cast<AlertController>(presenter->presentedViewController());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alertTitle(), QStringLiteral("Couldn’t save the message"));
    // message() is optional; a missing message reads as empty and fails the check.
    const QString message = alert->message().value_or(QString());
    EXPECT_TRUE(message.contains(QStringLiteral("No space left on device"))) << message.toStdString();
    ASSERT_EQ(alert->actions().size(), 1u);
    EXPECT_EQ(alert->actions().front()->title(), QStringLiteral("OK"));
}

TEST_F(SavedMessagesList, AFailedSaveSaysWhyAndKeepsTheTypedTextAndTheStoredList)
{
    open({ "B", "A" });
    harness->driver->tap(QStringLiteral("messages.addButton"));
    harness->driver->advance(1);
    const auto editor = sheet();
    ASSERT_TRUE(editor);
    {
        // Scoped so only this save sees the full disk; the retry below writes normally.
        const FullDisk full(harness->preferences());
        writeAndSave(QStringLiteral("C"));
    }
    expectSaveFailedAlert(editor);
    EXPECT_EQ(LibraryHarness::toastText(), QString()) << "no \"Saved\" for what was not saved";
    EXPECT_EQ(SavedMessages::read(harness->preferences()), QStringList({ "B", "A" }));
    EXPECT_EQ(list->messagesList, QStringList({ "B", "A" }));
    EXPECT_EQ(list->tableView()->numberOfRows(0), 2);
    EXPECT_EQ(card(*list, 0)->messageLabel->text(), QStringLiteral("B"));

    // Once there is room again the same text goes in.
    ASSERT_TRUE(harness->driver->tapLabel(QStringLiteral("OK")));
    harness->driver->advance(1);
    ASSERT_EQ(harness->driver->presentedViewController(), editor);
    EXPECT_EQ(editor->textView->text(), QStringLiteral("C"));
    // Saving the same text again, with writes working, stores it in front.
    harness->driver->tap(QStringLiteral("messages.saveButton"));
    harness->driver->advance(1);
    EXPECT_EQ(SavedMessages::read(harness->preferences()), QStringList({ "C", "B", "A" }));
    EXPECT_EQ(LibraryHarness::toastText(), QStringLiteral("Saved"));
}

TEST_F(SavedMessagesList, AFailedEditOrDeleteSaysWhyAndShowsTheStoredList)
{
    open({ "A", "B" });
    ASSERT_TRUE(harness->swipeAndTap(1, QStringLiteral("Edit")));
    const auto editor = sheet();
    ASSERT_TRUE(editor);
    editor->textView->setText(QString());
    {
        const FullDisk full(harness->preferences());
        writeAndSave(QStringLiteral("Changed"));
    }
    expectSaveFailedAlert(editor);
    EXPECT_EQ(list->messagesList, QStringList({ "A", "B" }));
    ASSERT_TRUE(harness->driver->tapLabel(QStringLiteral("OK")));
    harness->driver->advance(1);
    // The sheet is dismissed so the Delete below is made from the list.
    editor->dismiss(Animated::No);
    harness->driver->advance(1);

    {
        const FullDisk full(harness->preferences());
        // The swipe and tap run with the disk full; the alert is then presented by the list
        // itself.
        ASSERT_TRUE(harness->swipeAndTap(0, QStringLiteral("Delete")));
    }
    expectSaveFailedAlert(list);
    EXPECT_NE(LibraryHarness::toastText(), QStringLiteral("Message deleted"));
    EXPECT_EQ(SavedMessages::read(harness->preferences()), QStringList({ "A", "B" }));
    EXPECT_EQ(list->tableView()->numberOfRows(0), 2);
    EXPECT_EQ(card(*list, 0)->messageLabel->text(), QStringLiteral("A"));
}

// The Delete action tells the table whether the row went, and the screen shows what is stored.
TEST_F(SavedMessagesList, TheDeleteActionReportsWhetherTheMessageWasDeleted)
{
    struct Case {
        const char* name;
        bool diskFull;
        QStringList after;
    };
    const Case cases[] = {
        { "the write fails", true, { "A", "B" } },
        { "the write succeeds", false, { "B" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh harness per case, so each starts from A, B.
        harness.reset();
        open({ "A", "B" });
        // Opens the swipe on row 0 so its cell exists to pass to the handler.
        ASSERT_TRUE(harness->swipeOpen(0));
        const auto table = list->tableView();
        const auto configuration = list->trailingSwipeActions(*table, IndexPath::forRow(0));
        ASSERT_TRUE(configuration);
        // actions[0] is Delete, as the next test checks.
        const SwipeAction& remove = configuration->actions.at(0);
        std::optional<bool> performed;
        {
            // Scoped so the probe is removed again before advance runs.
            std::optional<FullDisk> full;
            if (c.diskFull)
                full.emplace(harness->preferences());
            // Calls the Delete handler directly; its completion records whether the row was
            // reported as gone.
            remove.handler()(
                remove, *table->cellForRow(IndexPath::forRow(0)), [&](bool done) { performed = done; });
        }
        harness->driver->advance(1);
        // The completion reports true only when the write succeeded.
        EXPECT_EQ(performed, !c.diskFull);
        EXPECT_EQ(SavedMessages::read(harness->preferences()), c.after);
        EXPECT_EQ(list->messagesList, c.after);
        ASSERT_EQ(table->numberOfRows(0), c.after.size());
        EXPECT_EQ(card(*list, 0)->messageLabel->text(), c.after.front());
        if (c.diskFull) {
            expectSaveFailedAlert(list);
            EXPECT_NE(LibraryHarness::toastText(), QStringLiteral("Message deleted"));
        } else {
            EXPECT_EQ(list->presentedViewController(), nullptr);
            EXPECT_EQ(LibraryHarness::toastText(), QStringLiteral("Message deleted"));
        }
    }
}

TEST_F(SavedMessagesList, DeleteIsOutermostAndAFullSwipeDoesNotDelete)
{
    open({ "A" });
    const auto configuration = list->trailingSwipeActions(*list->tableView(), IndexPath::forRow(0));
    ASSERT_TRUE(configuration);
    ASSERT_EQ(configuration->actions.size(), 2u);
    EXPECT_EQ(configuration->actions[0].title(), QStringLiteral("Delete"));
    EXPECT_EQ(configuration->actions[0].style(), SwipeActionStyle::Destructive);
    EXPECT_EQ(configuration->actions[0].backgroundColor(), Theme::danger());
    EXPECT_EQ(configuration->actions[1].title(), QStringLiteral("Edit"));
    EXPECT_EQ(configuration->actions[1].backgroundColor(), Theme::accent());
    // A full swipe must not run Delete on its own.
    EXPECT_FALSE(configuration->performsFirstActionWithFullSwipe);
}

TEST_F(SavedMessagesList, SwipeHandlersOfAGoneScreenReportFailure)
{
    open({ "A" });
    auto configuration = list->trailingSwipeActions(*list->tableView(), IndexPath::forRow(0));
    ASSERT_TRUE(configuration);
    // Built in saved-messages mode from the same Preferences, then destroyed after its actions are
    // taken, so every handler outlives its screen.
    auto detached = MessageListTableViewController::create(harness->driver->context().preferences);
    detached->receivedString = QString::fromUtf8(kSavedMessagesSentinel);
    auto orphan = detached->trailingSwipeActions(*list->tableView(), IndexPath::forRow(0));
    detached.reset();
    // Any view will do; the handlers are expected to report failure without touching the row.
    auto anyView = View::create();
    for (const auto& action : orphan->actions) {
        std::optional<bool> performed;
        action.handler()(action, *anyView, [&](bool done) { performed = done; });
        EXPECT_EQ(performed, false) << action.title().toStdString();
    }
    // The stored list is unchanged by the orphaned handlers.
    EXPECT_EQ(SavedMessages::read(harness->preferences()), QStringList({ "A" }));
}

TEST_F(SavedMessagesList, EveryOtherListScreenFollowsTheWrites)
{
    open({ "A" });
    // A second list screen on the same Preferences, never shown.
    auto other = MessageListTableViewController::create(harness->driver->context().preferences);
    other->receivedString = QString::fromUtf8(kSavedMessagesSentinel);
    other->loadViewIfNeeded();
    ASSERT_EQ(other->messagesList, QStringList({ "A" }));

    harness->driver->tap(QStringLiteral("messages.addButton"));
    harness->driver->advance(1);
    writeAndSave(QStringLiteral("B"));
    // The add made through the first screen shows up in the second.
    EXPECT_EQ(other->messagesList, QStringList({ "B", "A" }));

    // A delete through the second screen reaches the first screen and its table.
    other->deleteMessage(IndexPath::forRow(1));
    EXPECT_EQ(list->messagesList, QStringList({ "B" }));
    EXPECT_EQ(list->tableView()->numberOfRows(0), 1);
}

} // namespace
} // namespace velomi::test
