/*
 * Drives the country picker sheet through UITestDriver. A presenter from the launched window
 * presents the picker, and a recording delegate collects the chosen countries. The tests check the
 * sheet's shape and heights, search focus and filtering, and arrow-key highlighting by sampling
 * snapshot pixels. They also check row content and selection marks, dismissal with or without a
 * delegate, and a list inset that follows keyboard frame notifications.
 */
#include "kit/Theme.h"
#include "platform/controllers/SheetDetent.h"
#include "platform/controllers/SheetPresentationController.h"
#include "platform/host/UITestDriver.h"
#include "platform/host/WindowApplicationDelegate.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SearchBarTextField.h"
#include "platform/ui/TableView.h"
#include "send/CountryPickerCell.h"
#include "send/CountryPickerSheetViewController.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RenderProbe.h"

#include <gtest/gtest.h>

namespace velomi::test {
namespace {

class RecordingPickerDelegate : public CountryPickerSheetViewControllerDelegate {
public:
    // Each reported country is appended in order, so tests can check how many choices arrived and
    // which.
    void countryPickerDidSelect(CountryPickerSheetViewController&, const Country& country) override
    {
        chosen.push_back(country);
    }
    std::vector<Country> chosen;
};

class CountryPickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The factory keeps the root controller so present() has something to present sheets on.
        driver.launch(WindowApplicationDelegate::create([this] {
            presenter = ViewController::create();
            return presenter;
        }));
    }

    std::shared_ptr<CountryPickerSheetViewController> present(std::optional<QString> selected)
    {
        auto picker = CountryPickerSheetViewController::create();
        picker->setDelegate(delegate);
        // The selected calling code decides which row shows the checkmark and the selected trait.
        picker->setSelectedCallingCode(std::move(selected));
        presenter->present(picker, Animated::Yes);
        // One step lets the presentation settle before the caller inspects the sheet.
        driver.advance(1);
        return picker;
    }

    // The rows on screen, by region name.
    std::map<QString, std::shared_ptr<CountryPickerCell>> visibleRows(
        const CountryPickerSheetViewController& picker)
    {
        std::map<QString, std::shared_ptr<CountryPickerCell>> rows;
        // Only CountryPickerCell rows are kept, keyed by name, so two visible rows with the same
        // name would keep only the later one.
        for (const auto& cell : picker.tableView->visibleCells())
            if (auto row = std::dynamic_pointer_cast<CountryPickerCell>(cell))
                rows[row->nameLabel->text()] = row;
        return rows;
    }

    UITestDriver driver;
    std::shared_ptr<ViewController> presenter;
    // Resetting this pointer is how a test leaves the picker without a live delegate.
    std::shared_ptr<RecordingPickerDelegate> delegate = std::make_shared<RecordingPickerDelegate>();
};

TEST_F(CountryPickerTest, OpensAtMediumHeightAsARoundedSheet)
{
    const auto picker = present(QStringLiteral("+49"));
    const auto sheet = picker->sheetPresentationController();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->preferredCornerRadius(), 28.0);
    EXPECT_FALSE(sheet->prefersGrabberVisible());
    ASSERT_EQ(sheet->detents().size(), 2u);
    EXPECT_EQ(sheet->restingDetentIdentifier(), SheetDetent::mediumIdentifier());
    // With no search text, the filtered list is the whole list.
    EXPECT_EQ(picker->filteredCountries(), picker->allCountries());
    EXPECT_EQ(picker->tableView->numberOfRows(0), picker->allCountries().size());

    // The search field has focus from the start, so typing filters at once; the sheet keeps its
    // height until the person searches, then grows to the large one.
    EXPECT_TRUE(picker->searchBar->searchTextField()->isFirstResponder());
    EXPECT_EQ(sheet->restingDetentIdentifier(), SheetDetent::mediumIdentifier());
    // Typing reaches the search field without a tap because it already has focus.
    driver.typeText(QStringLiteral("ger"));
    driver.advance(1);
    EXPECT_EQ(sheet->restingDetentIdentifier(), SheetDetent::largeIdentifier());
}

// The row Return will pick is drawn ringed in the accent colour, follows the arrow keys and stays
// on screen.
TEST_F(CountryPickerTest, TheArrowKeysMoveAVisiblyHighlightedRow)
{
    const auto picker = present(std::nullopt);
    driver.typeText(QStringLiteral("a"));
    driver.advance(1);
    // More than 30 matches make the list longer than the screen, so moving 25 rows down needs a
    // scroll.
    ASSERT_GT(picker->filteredCountries().size(), 30);
    // A row counts as ringed when a pixel just inside its left edge, at its vertical middle in a
    // fresh snapshot, lies within 24 of the accent colour. A row without a cell counts as not
    // ringed.
    const auto ringAt = [&](int row) {
        const auto cell = picker->tableView->cellForRow(IndexPath::forRow(row));
        if (!cell)
            return false;
        const Rect frame = cell->convert(cell->bounds(), nullptr);
        const QImage shot = driver.snapshot();
        return colorNear(pixelAt(shot, frame.minX() + 1, frame.center().y), qcolor(Theme::accent()), 24)
            == testing::AssertionSuccess();
    };
    EXPECT_TRUE(ringAt(0));
    driver.pressKey(Qt::Key_Down);
    EXPECT_FALSE(ringAt(0));
    EXPECT_TRUE(ringAt(1));
    for (int i = 0; i < 24; ++i)
        driver.pressKey(Qt::Key_Down);
    driver.advance(1);
    // After 25 presses of Down from row 0 the highlight is on row 25, which has a cell only if the
    // list scrolled to show it.
    EXPECT_TRUE(ringAt(25)) << "the current row is scrolled out of sight";
    driver.pressKey(Qt::Key_Up);
    EXPECT_TRUE(ringAt(24));
    EXPECT_FALSE(ringAt(25));
    driver.pressKey(Qt::Key_Return);
    driver.advance(1);
    ASSERT_EQ(delegate->chosen.size(), 1u);
    // Return picks the highlighted row, index 24 of the filtered list after one press of Up.
    EXPECT_EQ(delegate->chosen[0], picker->filteredCountries().at(24));
}

TEST_F(CountryPickerTest, RowsShowFlagNameAndCodeAndMarkTheSelectedCode)
{
    const auto picker = present(QStringLiteral("+1"));
    ASSERT_TRUE(driver.tap(picker->searchBar->searchTextField()));
    driver.typeText(QStringLiteral("united"));
    const auto rows = visibleRows(*picker);
    // "united" must match both countries for the checks below.
    ASSERT_TRUE(rows.count("United States"));
    ASSERT_TRUE(rows.count("United Kingdom"));
    const auto& us = rows.at("United States");
    EXPECT_EQ(us->flagLabel->text(), QString::fromUtf16(u"\U0001F1FA\U0001F1F8"));
    EXPECT_EQ(us->callingCodeLabel->text(), "+1");
    EXPECT_FALSE(us->checkmarkView->isHidden());
    EXPECT_TRUE(us->accessibilityTraits().contains(AccessibilityTrait::Selected));
    const auto& uk = rows.at("United Kingdom");
    EXPECT_EQ(uk->callingCodeLabel->text(), "+44");
    EXPECT_TRUE(uk->checkmarkView->isHidden());
    EXPECT_FALSE(uk->accessibilityTraits().contains(AccessibilityTrait::Selected));
}

TEST_F(CountryPickerTest, ChoosingAFilteredRowReportsItThenDismisses)
{
    const auto picker = present(std::nullopt);
    ASSERT_TRUE(driver.tap(picker->searchBar->searchTextField()));
    driver.typeText(QStringLiteral("fran"));
    ASSERT_EQ(picker->filteredCountries().size(), 1);
    ASSERT_TRUE(driver.tapLabel(QStringLiteral("France")));
    driver.advance(1);
    ASSERT_EQ(delegate->chosen.size(), 1u);
    // The reported country and the stored selection hold the code as digits without a plus, while
    // rows show it with one.
    EXPECT_EQ(delegate->chosen[0], (Country { "France", "FR", "33" }));
    EXPECT_EQ(picker->selectedCallingCode(), "33");
    EXPECT_EQ(driver.presentedViewController(), nullptr);
}

TEST_F(CountryPickerTest, WithoutItsDelegateAChoiceOnlyDismisses)
{
    const auto picker = present(std::nullopt);
    // Dropping the only outside reference leaves the picker with no delegate to report the choice
    // to.
    delegate.reset();
    ASSERT_TRUE(driver.tap(picker->searchBar->searchTextField()));
    driver.typeText(QStringLiteral("japan"));
    ASSERT_TRUE(driver.tapLabel(QStringLiteral("Japan")));
    driver.advance(1);
    EXPECT_EQ(driver.presentedViewController(), nullptr);
}

TEST_F(CountryPickerTest, KeyboardInsetsTheListByTheCoveredHeight)
{
    const auto picker = present(std::nullopt);
    const auto view = picker->view();
    // The view's bottom in window coordinates, so the keyboard frames below can overlap it by
    // known amounts.
    const double viewBottom = view->convert(Point { 0, view->bounds().height() }, nullptr).y;
    Keyboard::postWillChangeFrame(Rect(0, viewBottom - 250, 390, 250));
    // A keyboard covering the bottom 250 points insets both the content and the scroll indicators
    // by that amount.
    EXPECT_NEAR(picker->tableView->contentInset().bottom, 250, 0.01);
    EXPECT_NEAR(picker->tableView->verticalScrollIndicatorInsets().bottom, 250, 0.01);
    // A frame wholly below the view covers nothing, so the inset returns to zero.
    Keyboard::postWillChangeFrame(Rect(0, viewBottom + 10, 390, 250));
    EXPECT_DOUBLE_EQ(picker->tableView->contentInset().bottom, 0);
    Keyboard::postWillChangeFrame(Rect(0, viewBottom - 250, 390, 250));
    // Hiding the keyboard clears the inset even though the frame just before it covered 250
    // points.
    Keyboard::postWillHide(Rect(0, viewBottom, 390, 250));
    EXPECT_DOUBLE_EQ(picker->tableView->contentInset().bottom, 0);
}

} // namespace
} // namespace velomi::test
