/*
 * Launches the kit gallery through the UI test driver and checks, in one pass, that the channel
 * labels appear. It then taps the toast button and expects a toast hosted by the key window that
 * is gone after 2.1 seconds of driver time. Last, it taps the sheet button and expects a bottom
 * sheet whose view rests at its preferred height.
 */
#include "kit/BottomSheetController.h"
#include "kit/ChannelTileView.h"
#include "kit/Toast.h"
#include "platform/host/UITestDriver.h"
#include "platform/host/Window.h"
#include "platform/host/WindowApplicationDelegate.h"
#include "tests/kit/support/KitGalleryViewController.h"

#include <gtest/gtest.h>

namespace velomi {
namespace {

std::shared_ptr<ApplicationDelegate> galleryApp()
{
    return WindowApplicationDelegate::create([] { return KitGalleryViewController::create(); });
}

// The tour draws these screens (kit-gallery, kit-toast, kit-bottom-sheet); this checks them.
TEST(KitGallery, ShowsTheKitAndItsToastAndSheet)
{
    UITestDriver driver;
    driver.launch(galleryApp());
    EXPECT_TRUE(driver.findByLabel(QStringLiteral("WhatsApp")));
    EXPECT_TRUE(driver.findByLabel(QStringLiteral("Business")));
    EXPECT_TRUE(driver.findByLabel(QStringLiteral("SMS")));

    ASSERT_TRUE(driver.tap(QStringLiteral("kitGallery.toast")));
    const auto toast = Toast::currentToast();
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->superview(), driver.window()) << "the key window hosts it";
    // Time passes only through the driver here, so its clock is what runs the toast's dismissal
    // before the next check.
    driver.advance(2.1);
    EXPECT_FALSE(Toast::currentToast());

    ASSERT_TRUE(driver.tap(QStringLiteral("kitGallery.sheet")));
    // A null cast means something other than a bottom sheet was presented, and the assert stops
    // there.
    const auto sheet = std::dynamic_pointer_cast<BottomSheetController>(driver.presentedViewController());
    ASSERT_TRUE(sheet);
    // The sheet rests at its content's height.
    EXPECT_NEAR(sheet->view()->frame().height(), sheet->preferredSheetHeight(), 1);
}

} // namespace
} // namespace velomi
