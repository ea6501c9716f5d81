// The message box used as a person uses it: typed lines, hand-offs from the library and from
// the picker, and the caret near the "My Messages" button.
#include "SendScreenHarness.h"
#include "kit/GradientButton.h"
#include "library/MessageCardCell.h"
#include "library/MessageListTableViewController.h"
#include "library/SavedMessages.h"
#include "library/SendScreenHandOff.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"
#include "send/FromSavedPickerSheet.h"
#include "send/PickItemControl.h"
#include "send/SendScreenHandOffInstall.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace velomi::test {
namespace {

// The accessibility identifier of the send screen's message box, which tap(kMessage) uses to find
// the box.
const QString kMessage = QStringLiteral("main.messageTextView");

// Each test starts from a fresh SendScreenHarness with the send screen's hand-off installed. The
// destructor installs an empty one, so later tests in the same process do not inherit it.
class MessageBoxTest : public ::testing::Test {
protected:
    MessageBoxTest() { send::installSendScreenHandOff(); }
    ~MessageBoxTest() override { SendScreenHandOff::install({}); }

    UITestDriver& driver() { return *harness.driver; }
    std::shared_ptr<TextView> box() { return harness.sendScreen()->messageView(); }

    // Taps the box once, then types each line, pressing Return only between lines so the text ends
    // without a newline. Seven lines give six Returns.
    void typeLines(const QStringList& lines)
    {
        ASSERT_TRUE(driver().tap(kMessage));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                driver().pressKey(Qt::Key_Return);
            driver().typeText(lines[i]);
        }
    }

    // Whether `view` lies wholly inside the message box as the window shows it.
    bool insideBox(const View& view)
    {
        // Converting to nullptr maps both rects into window coordinates, so they are compared in
        // one space. The half-point slack absorbs fractional layout.
        const Rect shown = box()->convert(box()->bounds(), nullptr);
        const Rect frame = view.convert(view.bounds(), nullptr);
        return frame.minY() >= shown.minY() - 0.5 && frame.maxY() <= shown.maxY() + 0.5;
    }

    // The box shows its text from the first line: nothing is scrolled away above it.
    void expectFirstLineShown()
    {
        // Compares against the box's minimum offset rather than a literal zero, so the check holds
        // whatever top offset the box allows.
        EXPECT_NEAR(box()->contentOffset().y, box()->minimumContentOffset().y, 0.5);
    }

    // Typing still shows, clearing brings the placeholder back where it belongs, the wheel does
    // not move a box that has nothing to scroll.
    void expectBoxStillWorks()
    {
        // Ctrl+End puts the caret at the end so the X is appended. Ctrl+A then Backspace clears
        // everything, and settle lets the placeholder update before it is checked.
        ASSERT_TRUE(driver().tap(kMessage));
        driver().pressKey(Qt::Key_End, Qt::ControlModifier);
        driver().typeText(QStringLiteral("X"));
        EXPECT_TRUE(box()->text().endsWith('X'));
        expectFirstLineShown();
        driver().pressKey(Qt::Key_A, Qt::ControlModifier);
        driver().pressKey(Qt::Key_Backspace);
        driver().settle();
        ASSERT_TRUE(box()->text().isEmpty());
        const auto placeholder = harness.sendScreen()->placeholderLabel();
        EXPECT_FALSE(placeholder->isHidden());
        EXPECT_TRUE(insideBox(*placeholder)) << "the placeholder is scrolled out of the box";
        // Scrolls by 40 after clearing; an empty box has nothing to scroll, so the offset must
        // stay at the top.
        driver().scroll(box(), 40);
        expectFirstLineShown();
    }

    SendScreenHarness harness;
};

// Seven lines are more than the box shows, as the assertion after typing them checks, so the box
// is already scrolled when a hand-off arrives.
const QStringList kSevenLines = { "one", "two", "three", "four", "five", "six", "seven" };

TEST_F(MessageBoxTest, AHandOffFromTheLibraryAfterSevenTypedLinesShowsTheNewText)
{
    typeLines(kSevenLines);
    ASSERT_GT(box()->contentOffset().y, 0) << "seven lines should scroll the box";

    // Goes to the library, whose navigation stack is the shell's controller at index 1, and taps
    // Marketplace. advance lets the list load before its first card is read.
    driver().pressKey(Qt::Key_2, Qt::ControlModifier);
    ASSERT_TRUE(driver().tapLabel(QStringLiteral("Marketplace")));
    driver().advance(1);
    const auto library
        = std::dynamic_pointer_cast<NavigationController>(harness.shell->viewControllers().at(1));
    const auto list = std::dynamic_pointer_cast<MessageListTableViewController>(library->topViewController());
    ASSERT_NE(list, nullptr);
    const auto card
        = std::dynamic_pointer_cast<MessageCardCell>(list->tableView()->cellForRow(IndexPath::forRow(0)));
    ASSERT_NE(card, nullptr);
    // The first card's use button hands its text to the send screen. The shell must return to tab
    // 0, and the box must show exactly the card's text from the top, although it was scrolled
    // before.
    ASSERT_TRUE(driver().tap(card->useButton));
    driver().advance(2);
    ASSERT_EQ(harness.shell->selectedIndex(), 0);
    EXPECT_EQ(box()->text(), card->messageLabel->text());
    expectFirstLineShown();
    expectBoxStillWorks();
}

TEST_F(MessageBoxTest, APickFromMyMessagesAfterSevenTypedLinesShowsTheNewText)
{
    // Written before any typing, so the picker has one message to offer.
    SavedMessages::write({ QStringLiteral("On my way") }, driver().preferences());
    typeLines(kSevenLines);
    ASSERT_GT(box()->contentOffset().y, 0);

    ASSERT_TRUE(driver().tap(QStringLiteral("main.fromSavedButton")));
    driver().advance(1);
    const auto sheet = std::dynamic_pointer_cast<FromSavedPickerSheet>(driver().presentedViewController());
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(driver().tapLabel(QStringLiteral("On my way")));
    driver().advance(2);
    EXPECT_EQ(box()->text(), "On my way");
    expectFirstLineShown();
    expectBoxStillWorks();
}

// Types past five lines into a wrapping sixth, then adds words three times. Each time the caret's
// bottom in window coordinates must stay above the My Messages button's top.
TEST_F(MessageBoxTest, TheCaretLineStaysClearOfTheMyMessagesButton)
{
    const QString longLine = QStringLiteral("a line long enough to wrap round in the box at least once");
    typeLines({ "one", "two", "three", "four", "five", longLine });
    const auto button = driver().find(QStringLiteral("main.fromSavedButton"));
    ASSERT_NE(button, nullptr);
    const double buttonTop = button->convert(button->bounds(), nullptr).minY();
    for (int step = 0; step < 3; ++step) {
        const auto caret = box()->caretRect();
        ASSERT_TRUE(caret);
        const double caretBottom = box()->convert(*caret, nullptr).maxY();
        EXPECT_LE(caretBottom, buttonTop) << "after " << step << " more words";
        // caret->maxY minus the content offset is the caret's bottom within the visible area. For
        // example, a caret at 180 with offset 100 sits at 80, which must not exceed the bounds
        // height less the bottom inset plus half a point.
        EXPECT_LE(caret->maxY() - box()->contentOffset().y,
            box()->bounds().height() - box()->textContainerInset().bottom + 0.5);
        driver().typeText(QStringLiteral(" more words"));
    }
}

} // namespace
} // namespace velomi::test
