/*
 * Drives AddEditMessageSheet inside the library harness. The title and button texts depend on
 * whether an existing text was passed, even an empty one. Focus moves to the editor after a short
 * delay, a blank save shows a hint, and each save hands the trimmed text to onSave while the sheet
 * stays presented.
 */
#include "LibraryHarness.h"
#include "kit/GradientButton.h"
#include "library/AddEditMessageSheet.h"
#include "platform/graphics/Layer.h"
#include "platform/ui/TextView.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace velomi::test {
namespace {

// A sheet presented over the library, as the message list presents it.
class AddEditSheet : public ::testing::Test {
protected:
    // Records every text passed to onSave, presents the sheet over the categories screen, and
    // advances one second so the presentation finishes.
    void present(const std::optional<QString>& existing)
    {
        sheet = AddEditMessageSheet::create(existing);
        sheet->onSave = [this](const QString& text) { saved.append(text); };
        harness.categories->present(sheet, Animated::Yes);
        harness.driver->advance(1);
    }

    // Taps the save button, then lets any follow-up work run before the checks.
    void save()
    {
        harness.driver->tap(QStringLiteral("messages.saveButton"));
        harness.driver->settle();
    }

    LibraryHarness harness;
    std::shared_ptr<AddEditMessageSheet> sheet;
    QStringList saved;
};

TEST_F(AddEditSheet, TextsFollowWhetherAMessageIsEdited)
{
    struct Case {
        std::optional<QString> existing;
        QString title;
        QString button;
        QString text;
    };
    // An empty QString still counts as editing, because the optional holds a value. So it gets the
    // edit texts with an empty editor.
    const std::vector<Case> cases {
        { std::nullopt, "New Message", "Save Message", "" },
        { QStringLiteral("Keep me"), "Edit message", "Save changes", "Keep me" },
        { QString(), "Edit message", "Save changes", "" },
    };
    for (const Case& c : cases) {
        auto sheet = AddEditMessageSheet::create(c.existing);
        // The views are built without presenting the sheet, which is enough to read the labels and
        // the button.
        sheet->loadViewIfNeeded();
        EXPECT_EQ(sheet->titleLabel->text(), c.title);
        EXPECT_EQ(sheet->saveButton()->currentTitle(), c.button);
        EXPECT_EQ(sheet->textView->text(), c.text);
        EXPECT_EQ(sheet->isEditingExisting(), c.existing.has_value());
        EXPECT_FALSE(sheet->sheetSubtitle().has_value());
    }
}

TEST_F(AddEditSheet, TheEditorIsStyledAndFocusedAfterAShortDelay)
{
    sheet = AddEditMessageSheet::create();
    harness.categories->present(sheet, Animated::No);
    EXPECT_FALSE(sheet->textView->isFirstResponder());
    // Focus moves to the editor only after the delay. Advancing 0.25 seconds is enough to reach
    // it.
    harness.driver->advance(0.25);
    EXPECT_TRUE(sheet->textView->isFirstResponder());

    const auto& text = *sheet->textView;
    EXPECT_EQ(text.textContainerInset().top, 14);
    EXPECT_EQ(text.lineFragmentPadding(), 0);
    EXPECT_GE(text.bounds().height(), 120);
    EXPECT_DOUBLE_EQ(sheet->saveButton()->bounds().height(), 52);
    EXPECT_DOUBLE_EQ(sheet->saveButton()->layer()->cornerRadius(), 16);
    EXPECT_TRUE(sheet->hintLabel->isHidden());
}

// The sheet is dismissed and released before the focus delay passes. Afterwards it has been freed,
// and its editor never took focus.
TEST_F(AddEditSheet, ASheetClosedBeforeTheDelayRaisesNoKeyboard)
{
    sheet = AddEditMessageSheet::create();
    harness.categories->present(sheet, Animated::No);
    harness.driver->settle();
    sheet->dismiss(Animated::No);
    std::weak_ptr<AddEditMessageSheet> weak = sheet;
    const auto textView = sheet->textView;
    sheet.reset();
    harness.driver->advance(1);
    EXPECT_TRUE(weak.expired());
    EXPECT_FALSE(textView->isFirstResponder());
}

// Spaces followed by a Return still trim to nothing, so this text counts as blank.
TEST_F(AddEditSheet, ABlankTextShowsTheHintUntilTheNextKeystroke)
{
    present(std::nullopt);
    harness.driver->typeText(QStringLiteral("   "));
    harness.driver->pressKey(Qt::Key_Return);
    const double heightBefore = sheet->view()->frame().height();
    save();
    harness.driver->advance(1);
    EXPECT_TRUE(saved.isEmpty());
    // The sheet grows to show the hint.
    EXPECT_GT(sheet->view()->frame().height(), heightBefore + 10);
    EXPECT_FALSE(sheet->hintLabel->isHidden());
    EXPECT_EQ(sheet->hintLabel->text(), QStringLiteral("Add some text first"));
    EXPECT_EQ(harness.driver->presentedViewController(), sheet);
    // Saving again changes nothing visible.
    save();
    EXPECT_FALSE(sheet->hintLabel->isHidden());
    EXPECT_TRUE(saved.isEmpty());

    // Any keystroke hides the hint again, and the sheet returns to its earlier height within half
    // a point.
    harness.driver->typeText(QStringLiteral("x"));
    harness.driver->advance(1);
    EXPECT_TRUE(sheet->hintLabel->isHidden());
    EXPECT_NEAR(sheet->view()->frame().height(), heightBefore, 0.5);
}

// Two saves give two calls to onSave with the trimmed text. The editor keeps the untrimmed text,
// and the sheet stays presented.
TEST_F(AddEditSheet, SavingHandsOverTheTrimmedTextAndLeavesTheSheetAsItIs)
{
    present(std::nullopt);
    harness.driver->typeText(QStringLiteral("  Running late "));
    save();
    save();
    EXPECT_EQ(saved, QStringList({ "Running late", "Running late" }));
    EXPECT_EQ(sheet->textView->text(), QStringLiteral("  Running late "));
    EXPECT_EQ(harness.driver->presentedViewController(), sheet);
}

// With no handler, saving shows no hint and leaves the sheet presented.
TEST_F(AddEditSheet, WithoutASaveHandlerNothingHappens)
{
    present(QStringLiteral("Text"));
    sheet->onSave = nullptr;
    save();
    EXPECT_TRUE(sheet->hintLabel->isHidden());
    EXPECT_EQ(harness.driver->presentedViewController(), sheet);
}

} // namespace
} // namespace velomi::test
