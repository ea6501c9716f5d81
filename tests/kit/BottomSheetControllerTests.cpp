/*
 * Tests BottomSheetController through BlockSheet, whose body is a single block of fixed height.
 * The fitted height is checked against the laid-out bottom of the body stack plus 26, including
 * the 2-point gap dropped when there is no subtitle. Further tests cover measuring at screen width
 * before any layout and the single detent capped at 86% of the container that falls back to half
 * once the sheet is gone. Others cover the medium-and-large detents when fitting is off, styling
 * and the painted grabber, and a presented sheet following every window width.
 */
#include "kit/BottomSheetController.h"
#include "kit/Theme.h"
#include "platform/controllers/SheetPresentationController.h"
#include "platform/graphics/Layer.h"
#include "platform/host/Screen.h"
#include "platform/host/UITestDriver.h"
#include "platform/host/Window.h"
#include "platform/host/WindowApplicationDelegate.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StackView.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RenderProbe.h"

#include <gtest/gtest.h>

namespace velomi {
namespace {

using test::pixelNear;

// A sheet whose body is one block of a fixed height, as the subclasses fill it.
class BlockSheet : public BottomSheetController {
public:
    // The constructor is protected, so every BlockSheet comes from here and has configureSheet()
    // called once a shared_ptr owns it.
    static std::shared_ptr<BlockSheet> create(
        const QString& title, const std::optional<QString>& subtitle, double bodyHeight)
    {
        std::shared_ptr<BlockSheet> sheet(new BlockSheet(title, subtitle, bodyHeight));
        sheet->configureSheet();
        return sheet;
    }

    std::shared_ptr<View> block = View::create();

protected:
    BlockSheet(const QString& title, const std::optional<QString>& subtitle, double bodyHeight)
        : BottomSheetController(title, subtitle)
        , m_bodyHeight(bodyHeight)
    {
    }
    // The height constraint fixes the body to bodyHeight (for example 120), which is the number
    // the expected sums below add.
    void viewDidLoad() override
    {
        BottomSheetController::viewDidLoad();
        block->heightAnchor().equalToConstant(m_bodyHeight).setActive(true);
        bodyStackView->addArrangedSubview(block);
    }

private:
    double m_bodyHeight = 0;
};

// Lays the sheet out in a frame 2000 points tall so height never limits the content. It then
// returns the body stack's bottom in root coordinates plus the 26-point bottom margin, the same
// total preferredSheetHeight() should report.
double laidOutContentBottom(BottomSheetController& sheet, double width)
{
    const auto root = sheet.view();
    root->setFrame({ 0, 0, width, 2000 });
    root->layoutIfNeeded();
    return sheet.bodyStackView->convert(sheet.bodyStackView->bounds(), root.get()).maxY() + 26;
}

TEST(BottomSheetController, FittedHeightMatchesTheLaidOutContent)
{
    auto sheet = BlockSheet::create(QStringLiteral("Insert saved message"),
        QStringLiteral("Tap a message to put it into the message box."), 120);
    const double laidOut = laidOutContentBottom(*sheet, 390);
    EXPECT_DOUBLE_EQ(sheet->preferredSheetHeight(), laidOut);
    const double title = sheet->titleLabel->frame().height();
    const double subtitle = sheet->subtitleLabel->frame().height();
    // Sums 27 above the title, the title, a 2-point gap, the subtitle, 10 before the body, the
    // 120-point block and 26 below. A 26-point title and a 16-point subtitle give 227.
    EXPECT_DOUBLE_EQ(laidOut, 27 + title + 2 + subtitle + 10 + 120 + 26);
    // 390 wide minus a 20-point inset on each side gives 350; the block's minX of 20 in the
    // styling test confirms the left inset.
    EXPECT_DOUBLE_EQ(sheet->bodyStackView->frame().width(), 350);
}

TEST(BottomSheetController, WithoutASubtitleTheFitIsTwoPointsShort)
{
    auto sheet = BlockSheet::create(QStringLiteral("New message"), std::nullopt, 80);
    const double laidOut = laidOutContentBottom(*sheet, 390);
    EXPECT_TRUE(sheet->subtitleLabel->isHidden());
    // With the subtitle hidden, the laid-out bottom still carries the 2-point gap under the title,
    // but the preferred height leaves it out.
    EXPECT_DOUBLE_EQ(sheet->preferredSheetHeight(), laidOut - 2);

    // Only std::nullopt hides the subtitle; an empty QString keeps the label and its gap.
    auto empty = BlockSheet::create(QStringLiteral("New message"), QString(), 80);
    empty->loadViewIfNeeded();
    EXPECT_FALSE(empty->subtitleLabel->isHidden()) << "an empty subtitle still shows";
}

TEST(BottomSheetController, MeasuresAtTheScreenWidthBeforeLayout)
{
    const QString longTitle
        = QStringLiteral("A title long enough to wrap onto a second line in a narrow sheet");
    // Two separate sheets are used so that this one is measured with no frame at all, at screen
    // width, while the second is actually laid out at that width. The wrapping long title makes
    // the width matter.
    auto early = BlockSheet::create(longTitle, std::nullopt, 40);
    const double beforeLayout = early->preferredSheetHeight();
    auto laidOut = BlockSheet::create(longTitle, std::nullopt, 40);
    laidOutContentBottom(*laidOut, Screen::mainBounds().width());
    EXPECT_DOUBLE_EQ(beforeLayout, laidOut->preferredSheetHeight());
}

TEST(BottomSheetController, DetentIsTheFittedHeightCappedAt86Percent)
{
    auto sheet = BlockSheet::create(QStringLiteral("Title"), QStringLiteral("Subtitle"), 120);
    const auto controller = sheet->sheetPresentationController();
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->preferredCornerRadius(), 28);
    EXPECT_FALSE(controller->prefersGrabberVisible());
    ASSERT_EQ(controller->detents().size(), 1u);
    const SheetDetent detent = controller->detents().front();
    // Against a container 800 tall the cap is 688, so a fitted height below it is returned
    // unchanged.
    EXPECT_DOUBLE_EQ(*detent.resolvedValue({ 800 }), sheet->preferredSheetHeight());

    // A 900-point block pushes the fitted height past 0.86 × 800 = 688, so the detent is clamped.
    auto tall = BlockSheet::create(QStringLiteral("Title"), QStringLiteral("Subtitle"), 900);
    const SheetDetent tallDetent = tall->sheetPresentationController()->detents().front();
    EXPECT_DOUBLE_EQ(*tallDetent.resolvedValue({ 800 }), 0.86 * 800);

    // The resolver does not keep the sheet alive; without it the sheet is half height.
    std::weak_ptr<BlockSheet> weak = tall;
    // The detent was copied out before the reset, so it outlives the sheet; after that it resolves
    // to 400, half of 800.
    tall.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_DOUBLE_EQ(*tallDetent.resolvedValue({ 800 }), 400);
}

TEST(BottomSheetController, OlderPlatformOffersMediumAndLarge)
{
    auto sheet = BottomSheetController::create(QStringLiteral("Title"));
    // Turning fitting off switches the detents to the standard medium and large pair, in that
    // order.
    sheet->setFitsContentHeight(false);
    const auto& detents = sheet->sheetPresentationController()->detents();
    ASSERT_EQ(detents.size(), 2u);
    EXPECT_EQ(detents[0].identifier(), SheetDetent::mediumIdentifier());
    EXPECT_EQ(detents[1].identifier(), SheetDetent::largeIdentifier());
}

TEST(BottomSheetController, ViewsAreStyledAndTheSheetPaintsItsGrabber)
{
    auto sheet = BlockSheet::create(QStringLiteral("Title"), QStringLiteral("Subtitle"), 60);
    sheet->block->setBackgroundColor(Theme::accent());
    const auto root = sheet->view();
    EXPECT_EQ(sheet->modalPresentationStyle(), ModalPresentationStyle::PageSheet);
    EXPECT_EQ(sheet->titleLabel->font(), Theme::sheetTitleFont());
    EXPECT_EQ(sheet->titleLabel->textColor(), Theme::ink());
    EXPECT_TRUE(sheet->titleLabel->accessibilityTraits().contains(AccessibilityTrait::Header));
    EXPECT_EQ(sheet->subtitleLabel->textColor(), Theme::textSecondary());
    EXPECT_EQ(sheet->subtitleLabel->font().pointSize(), 13.5);
    EXPECT_EQ(sheet->scrollView->keyboardDismissMode(), KeyboardDismissMode::Interactive);
    EXPECT_FALSE(sheet->scrollView->showsVerticalScrollIndicator());
    EXPECT_EQ(sheet->bodyStackView->spacing(), 10);

    const QImage image = test::renderView(*root, { 390, 400 });
    // The grabber is 42 wide and centred in 390: (390 − 42) / 2 = 174, 8 from the top and 5 tall.
    EXPECT_EQ(sheet->grabView->frame(), (Rect { 174, 8, 42, 5 }));
    EXPECT_TRUE(
        pixelNear(image, { 195, 10 }, test::blended(Theme::sheetBackground(), Theme::ink(), 0.08), 2));
    // x = 10 falls in the 20-point side margin, so the sheet background shows there.
    EXPECT_TRUE(pixelNear(image, { 10, 200 }, Theme::sheetBackground(), 1));
    const Rect block = sheet->block->convert(sheet->block->bounds(), root.get());
    EXPECT_EQ(block.minX(), 20);
    EXPECT_TRUE(pixelNear(image, block.center(), Theme::accent(), 1));
}

TEST(BottomSheetController, FollowsEveryWindowWidthWithoutABandOrACutOff)
{
    const QString longTitle = QStringLiteral(
        "A title long enough to wrap onto two lines in a wide sheet and onto more in a narrow one");
    // The presenter becomes the window's root and presents the sheet without animation, so the
    // width loop starts from a settled sheet.
    const auto presenter = ViewController::create();
    UITestDriver driver;
    driver.launch(WindowApplicationDelegate::create([&] { return presenter; }));
    const auto sheet = BlockSheet::create(longTitle, QStringLiteral("Subtitle"), 120);
    ASSERT_TRUE(presenter->present(sheet, Animated::No));
    driver.settle();

    // Narrower, then wider, then the original width: the long title wraps onto a different number
    // of lines at each, so the fitted height has to change each time.
    for (const double width : { 260.0, 520.0, 390.0 }) {
        driver.window()->resize({ width, 844 });
        driver.settle();
        // A fresh sheet laid out at the current width gives the expected height, independent of
        // whatever state the presented sheet carries over from earlier widths.
        auto fresh = BlockSheet::create(longTitle, QStringLiteral("Subtitle"), 120);
        const double expected = laidOutContentBottom(*fresh, width);
        // Full window width means no side band, and a height equal to the fitted content means
        // nothing is cut off.
        EXPECT_EQ(sheet->view()->frame().width(), width);
        EXPECT_DOUBLE_EQ(sheet->view()->frame().height(), expected) << "at " << width << " points wide";
    }
}

} // namespace
} // namespace velomi
