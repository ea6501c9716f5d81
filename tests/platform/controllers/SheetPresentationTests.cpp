/*
 * Tests page sheets presented over a recording root: how detents size them, how selection and
 * drags move them between detents or dismiss them, and how a nested scroll view, a window resize,
 * modal in presentation and corner rounding affect them. makeSheet sets a 28-point corner radius,
 * hides the grabber and installs the given detents. dragDown swipes from 20 points inside the
 * sheet's current top edge, so the drag always starts on the sheet. Frames are checked against an
 * 844 by 390 window, where a full-height sheet starts 10 points down and is 834 high.
 */
#include "RecordingRootFixture.h"
#include "platform/controllers/SheetPresentationController.h"
#include "platform/foundation/TestClock.h"
#include "platform/graphics/Layer.h"
#include "platform/ui/ScrollView.h"

#include <Qt>
#include <gtest/gtest.h>

using namespace velomi;
using namespace velomi::test;

namespace {

class SheetTest : public RecordingRootFixture {
protected:
    std::shared_ptr<RecordingController> makeSheet(std::vector<SheetDetent> detents)
    {
        auto sheet = RecordingController::create("sheet", log);
        sheet->setModalPresentationStyle(ModalPresentationStyle::PageSheet);
        auto settings = sheet->sheetPresentationController();
        settings->setPreferredCornerRadius(28);
        settings->setPrefersGrabberVisible(false);
        settings->setDetents(std::move(detents));
        return sheet;
    }

    // Drags the sheet's top edge down by `distance` points.
    void dragDown(const std::shared_ptr<ViewController>& sheet, double distance, double duration)
    {
        const double top = sheet->view()->frame().minY();
        // Twenty steps over the given duration; a short duration makes a flick, a long one a slow
        // drag.
        driver->swipe(Point { 195, top + 20 }, Point { 195, top + 20 + distance }, 20, duration);
    }
};

TEST_F(SheetTest, CustomDetentSizesTheSheetAndADragDownDismissesIt)
{
    std::optional<double> seenMaximum;
    double preferred = 227;
    auto sheet
        = makeSheet({ SheetDetent::custom(std::nullopt, [&](const SheetDetentResolutionContext& context) {
              seenMaximum = context.maximumDetentValue;
              return std::min(0.86 * context.maximumDetentValue, preferred);
          }) });
    bool presented = false;
    EXPECT_TRUE(root->present(sheet, Animated::Yes, [&] { presented = true; }));
    driver->settle();

    EXPECT_TRUE(presented);
    EXPECT_EQ(seenMaximum, 834); // the window's height less the gap above a full-height sheet
    // min(0.86 * 834, 227) = 227, so the sheet is 227 high and sits at the bottom: y = 844 - 227 =
    // 617.
    EXPECT_EQ(sheet->view()->frame(), Rect(0, 844 - 227, 390, 227));
    EXPECT_EQ(sheet->view()->layer()->cornerRadius(), 28);
    EXPECT_EQ(driver->presentedViewController(), sheet);
    // A page sheet leaves the presenter on screen, so the root gets no callbacks.
    EXPECT_EQ(*log, (QStringList { "sheet.willAppear", "sheet.didAppear" })) << "the presenter hears nothing";

    // The body grows: the resolver runs again and the sheet follows, up to its cap.
    preferred = 900;
    // Invalidating inside animateChanges re-runs the resolver with the new preferred height.
    sheet->sheetPresentationController()->animateChanges(
        [&] { sheet->sheetPresentationController()->invalidateDetents(); });
    driver->settle();
    // min(0.86 * 834, 900) = 717.24, so the cap now wins.
    EXPECT_NEAR(sheet->view()->frame().height(), 0.86 * 834, 0.01);

    log->clear();
    // 500 points in 0.3 seconds carries the 717-point sheet well down, which dismisses it.
    dragDown(sheet, 500, 0.3);
    EXPECT_FALSE(driver->presentedViewController());
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_FALSE(sheet->presentingViewController());
    EXPECT_EQ(*log, (QStringList { "sheet.willDisappear", "sheet.didDisappear" }));
    EXPECT_FALSE(driver->exists("sheet"));
}

TEST_F(SheetTest, MediumAndLargeDetentsFollowSelectionAndDrags)
{
    auto sheet = makeSheet({ SheetDetent::medium(), SheetDetent::large() });
    root->present(sheet, Animated::Yes);
    driver->settle();
    auto settings = sheet->sheetPresentationController();
    // Medium is half the 834-point maximum, 417, the smaller of the two detents.
    EXPECT_EQ(sheet->view()->frame().height(), 417) << "opens at the smallest detent";
    EXPECT_EQ(settings->restingDetentIdentifier(), SheetDetent::mediumIdentifier());

    settings->animateChanges([&] { settings->setSelectedDetentIdentifier(SheetDetent::largeIdentifier()); });
    // The change is animated, so the view is still moving before settle.
    EXPECT_TRUE(sheet->view()->hasRunningAnimations());
    driver->settle();
    EXPECT_EQ(sheet->view()->frame(), Rect(0, 10, 390, 834));

    // A slow short drag comes back to the nearest detent; a longer one settles at medium.
    dragDown(sheet, 100, 1.0);
    EXPECT_EQ(sheet->view()->frame().height(), 834);
    // Down 380 leaves about 454, nearer medium's 417 than large's 834.
    dragDown(sheet, 380, 1.0);
    EXPECT_EQ(sheet->view()->frame().height(), 417);
    EXPECT_EQ(settings->selectedDetentIdentifier(), SheetDetent::mediumIdentifier());

    // Up again to large.
    const double top = sheet->view()->frame().minY();
    // Starts 20 points below the top and ends 280 above it, a 300-point drag upward that settles
    // at large.
    driver->swipe(Point { 195, top + 20 }, Point { 195, top - 280 }, 20, 1.0);
    EXPECT_EQ(sheet->view()->frame().height(), 834);
    dragDown(sheet, 380, 1.0);

    // A flick down from medium dismisses.
    dragDown(sheet, 150, 0.05);
    EXPECT_FALSE(root->presentedViewController());
}

TEST_F(SheetTest, AScrolledListInsideScrollsBeforeTheSheetMoves)
{
    auto sheet = makeSheet({ SheetDetent::large() });
    auto scroll = ScrollView::create();
    scroll->setContentSize(Size { 390, 3000 });
    sheet->view()->addSubview(scroll);
    root->present(sheet, Animated::No);
    driver->settle();
    // The scroll view is sized only after the sheet is laid out, so it fills the sheet's final
    // bounds.
    scroll->setFrame(sheet->view()->bounds());
    scroll->setContentOffset(Point { 0, 300 });

    // The list is scrolled 300 points down, so the drag goes to the list first and the sheet stays
    // up.
    dragDown(sheet, 200, 1.0);
    EXPECT_EQ(root->presentedViewController(), sheet) << "the list took the drag";
    EXPECT_LT(scroll->contentOffset().y, 300);

    scroll->setContentOffset(Point { 0, 0 });
    // With the list at its top, the same kind of drag moves the sheet instead.
    dragDown(sheet, 500, 0.2);
    EXPECT_FALSE(root->presentedViewController()) << "at its top the list lets the sheet go";
}

TEST_F(SheetTest, AResizedWindowResolvesTheDetentsAgain)
{
    auto sheet = makeSheet({ SheetDetent::medium() });
    root->present(sheet, Animated::No);
    driver->settle();
    driver->window()->resize(Size { 500, 700 });
    driver->settle();
    // The detents are resolved again for the new window: (700 - 10) / 2 = 345 high, the full 500
    // wide, resting at the bottom.
    EXPECT_EQ(sheet->view()->frame(), Rect(0, 700 - 345, 500, 345));
}

TEST_F(SheetTest, ModalInPresentationKeepsTheSheetUp)
{
    auto sheet = makeSheet({ SheetDetent::medium() });
    sheet->setModalInPresentation(true);
    root->present(sheet, Animated::No);
    driver->settle();
    // A 400-point drag in 0.1 seconds would dismiss; modal in presentation pulls the sheet back to
    // medium instead.
    dragDown(sheet, 400, 0.1);
    EXPECT_EQ(root->presentedViewController(), sheet);
    EXPECT_EQ(sheet->view()->frame().height(), 417);
    // y = 100 lies above the medium sheet, whose top is at 844 - 417 = 427.
    driver->tapAt(Point { 195, 100 }); // the dimmed area
    driver->pressKey(Qt::Key_Escape);
    EXPECT_EQ(root->presentedViewController(), sheet);
}

TEST_F(SheetTest, TapOnTheDimmedAreaOrEscapeDismisses)
{
    auto sheet = makeSheet({ SheetDetent::medium() });
    root->present(sheet, Animated::No);
    driver->settle();
    driver->tapAt(Point { 195, 100 });
    EXPECT_FALSE(root->presentedViewController());

    auto again = makeSheet({ SheetDetent::medium() });
    root->present(again, Animated::No);
    driver->settle();
    driver->pressKey(Qt::Key_Escape);
    EXPECT_FALSE(root->presentedViewController());
}

} // namespace

TEST_F(SheetTest, OnlyTheTopCornersAreRoundedSoTheBottomEdgeMeetsTheWindowEdge)
{
    auto sheet = makeSheet({ SheetDetent::medium() });
    sheet->view()->setBackgroundColor(Color(0, 0, 1));
    root->present(sheet, Animated::No);
    driver->settle();
    const QImage image = driver->snapshot();
    // Snapshot pixels per point, so the lookups work at any device scale.
    const double scale = double(image.width()) / 390;
    const auto pixel = [&](double x, double y) { return image.pixelColor(int(x * scale), int(y * scale)); };
    const double top = sheet->view()->frame().minY();

    // A blue sheet over a dimmed white screen: blue at the bottom corners, dimmed grey at the top ones.
    EXPECT_EQ(pixel(1, 843).blue(), 255);
    EXPECT_EQ(pixel(1, 843).red(), 0);
    EXPECT_EQ(pixel(388, 843).red(), 0);
    // The top-left corner shows the dimmed white screen through the rounding, which has red in it.
    EXPECT_GT(pixel(1, top + 1).red(), 0) << "the top corners stay round";
    EXPECT_EQ(pixel(195, top + 1).red(), 0);
}
