/*
 * Checks the banner ad slot the shell keeps above the floating bar: when a banner is requested,
 * how the slot's visibility and height follow the banner's load result and size, and how far every
 * tab is lifted while the slot shows. Tests run through ShellHarness, whose ad network counts
 * banner requests and can be set to fail or to return a zero adaptive height. tabInset and
 * insetAboveBar give the two lifts, so expectations read as sums of gaps, and expectCollapsed
 * groups everything a hidden slot implies.
 */
#include "ShellHarness.h"
#include "app/FloatingTabBar.h"
#include "kit/Theme.h"
#include "kit/Toast.h"
#include "platform/foundation/Preferences.h"
#include "services/AdSize.h"
#include "services/BannerAd.h"
#include "services/BannerView.h"
#include "tests/support/QtPrinters.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velomi::test {
namespace {

// Gap between the bottom of the slot and the top of the bar.
constexpr double kSlotGap = 8;
// Gap kept between the end of tab content and what lies below it, whether the bar or the slot.
constexpr double kContentGap = 10;

class BannerSlotTest : public testing::Test {
protected:
    RootTabBarController& shell() { return *harness.shell; }
    const View& slot() { return *shell().adContainerView; }
    int requests() const { return harness.adNetwork->bannerRequestCount(); }

    // The additional bottom inset every tab has; fails when the tabs disagree.
    double tabInset()
    {
        // The first tab's inset is the reference; the loop then checks every tab against it.
        const double inset = shell().viewControllers().front()->additionalSafeAreaInsets().bottom;
        for (const auto& tab : shell().viewControllers())
            EXPECT_DOUBLE_EQ(tab->additionalSafeAreaInsets().bottom, inset);
        return inset;
    }
    // What the tabs are lifted by with the slot hidden: 10 points above the bar.
    double insetAboveBar()
    {
        const auto root = shell().view();
        // Root height minus bar top is the distance from the bar's top to the bottom; the root's
        // bottom safe area comes off because the tabs already get it, and the 10-point gap goes
        // back on. For 844 tall, bar top 760 and safe area 34: 844 - 760 - 34 + 10 = 60.
        return root->bounds().height() - barTop() - root->safeAreaInsets().bottom + kContentGap;
    }
    double barTop() { return shell().floatingTabBar->frame().minY(); }

    void expectCollapsed()
    {
        EXPECT_TRUE(slot().isHidden());
        EXPECT_DOUBLE_EQ(shell().adContainerHeight(), 0);
        EXPECT_DOUBLE_EQ(tabInset(), insetAboveBar());
        // A collapsed slot also leaves no placeholder element for the driver to find.
        EXPECT_FALSE(harness.driver->exists(QString::fromLatin1(BannerView::kPlaceholderIdentifier)));
    }

    // A few more layout passes, as scrolling or typing would cause.
    void relayoutTimes(int passes)
    {
        for (int i = 0; i < passes; ++i) {
            // setNeedsLayout makes the next layOut run a full pass even though nothing has
            // changed.
            shell().view()->setNeedsLayout();
            harness.layOut();
        }
    }

    ShellHarness harness;
};

TEST_F(BannerSlotTest, AFilledBannerShowsTheSlotAboveTheBarAndLiftsEveryTab)
{
    // A 390 by 844 window with a 34-point bottom safe area.
    harness.launch({}, { 390, 844 }, { 0, 0, 34, 0 });
    ASSERT_EQ(requests(), 1);
    ASSERT_TRUE(shell().bannerView);
    EXPECT_TRUE(shell().bannerView->banner()->hasAd());
    // The expected height comes from the adaptive banner size for the full 390-point width.
    const double height = AdSize::anchoredAdaptiveBanner(390, *harness.adNetwork).height;
    ASSERT_GT(height, 0);

    EXPECT_FALSE(slot().isHidden());
    EXPECT_DOUBLE_EQ(shell().adContainerHeight(), height);
    // The slot spans the full width, and its bottom sits 8 points above the bar's top.
    EXPECT_EQ(slot().frame(), Rect(0, barTop() - kSlotGap - height, 390, height))
        << "full width, 8 above the bar";
    EXPECT_EQ(slot().backgroundColor(), std::optional(Theme::canvas()));
    EXPECT_EQ(shell().bannerView->superview(), shell().adContainerView);
    EXPECT_EQ(shell().bannerView->frame(), Rect(0, 0, 390, height)) << "centred at its own size";
    EXPECT_FALSE(shell().bannerView->banner()->adUnitID().isEmpty());
    EXPECT_EQ(shell().bannerView->banner()->rootViewController(), harness.shell);
    EXPECT_TRUE(harness.driver->exists(QString::fromLatin1(BannerView::kPlaceholderIdentifier)));

    // The tabs end 10 points above the slot: h + 8 more than with the bar alone.
    EXPECT_DOUBLE_EQ(tabInset(), insetAboveBar() + height + kSlotGap);
    const auto tabView = shell().selectedViewController()->view();
    EXPECT_DOUBLE_EQ(
        tabView->bounds().height() - tabView->safeAreaInsets().bottom, slot().frame().minY() - kContentGap);
    // The toast keeps to the bar and may cover the banner.
    EXPECT_DOUBLE_EQ(Toast::bottomInset(*keyWindow()), 844 - barTop() + 12);

    // Further passes at the same width must not send another request.
    relayoutTimes(4);
    EXPECT_EQ(requests(), 1) << "one request per width";
    EXPECT_TRUE(harness.saveTourStop(QStringLiteral("app-banner")));
}

TEST_F(BannerSlotTest, AFailedLoadCollapsesTheSlotAndTheTabsDropBackAboveTheBar)
{
    // Every banner request fails until the error is cleared.
    harness.adNetwork->setBannerError(ServiceError { QStringLiteral("No fill.") });
    harness.launch();
    EXPECT_EQ(requests(), 1);
    expectCollapsed();
    // The banner stays in the slot; there is no retry at the same width.
    EXPECT_EQ(shell().bannerView->superview(), shell().adContainerView);
    // Clearing the error doesn't bring a new request; layout passes at the same width still send
    // none.
    harness.adNetwork->setBannerError(std::nullopt);
    relayoutTimes(3);
    EXPECT_EQ(requests(), 1);
    expectCollapsed();
}

TEST_F(BannerSlotTest, NoRequestWhileAdsAreOffOrUnderUiTesting)
{
    // Two separate reasons to send no request: the config flag turned off, and the --ui-testing
    // argument with ads on.
    const struct {
        const char* name;
        bool showAds;
        QStringList arguments;
    } cases[] = {
        { "flag off", false, {} },
        { "ui testing", true, { QStringLiteral("--ui-testing") } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness for each case, so request counts and the shell don't carry over between
        // cases.
        ShellHarness local;
        local.config->showAds = c.showAds;
        local.launch(c.arguments);
        for (int i = 0; i < 3; ++i) {
            local.shell->view()->setNeedsLayout();
            local.layOut();
        }
        EXPECT_EQ(local.adNetwork->bannerRequestCount(), 0);
        EXPECT_FALSE(local.shell->hasRequestedBanner());
        EXPECT_FALSE(local.shell->bannerView);
        EXPECT_TRUE(local.shell->adContainerView->isHidden());
        const auto& bar = *local.shell->floatingTabBar;
        for (const auto& tab : local.shell->viewControllers())
            EXPECT_DOUBLE_EQ(tab->additionalSafeAreaInsets().bottom, 844 - bar.frame().minY() + kContentGap);
    }
}

TEST_F(BannerSlotTest, APassWithoutWidthRequestsNothingAndTheFirstWidthDoes)
{
    // Outside any window the shell's view has no size at its first layout pass.
    const QTemporaryDir directory;
    PlatformContext platform;
    platform.preferences = std::make_shared<Preferences>(directory.path());
    // Created outside any window, so the first layout pass sees a zero-size view.
    auto shell = RootTabBarController::create(harness.context(platform));
    shell->view()->layoutIfNeeded();
    // A zero-width pass sends no request and leaves the slot hidden.
    EXPECT_FALSE(shell->hasRequestedBanner());
    EXPECT_EQ(requests(), 0);
    EXPECT_TRUE(shell->adContainerView->isHidden());

    // Giving the view a real width lets the next pass request a banner at 390.
    shell->view()->setFrame(Rect(0, 0, 390, 844));
    shell->view()->layoutIfNeeded();
    EXPECT_TRUE(shell->hasRequestedBanner());
    EXPECT_EQ(requests(), 1);
    EXPECT_DOUBLE_EQ(shell->lastBannerWidth(), 390);
    EXPECT_FALSE(shell->adContainerView->isHidden()) << "shown at once, before the ad arrives";
}

TEST_F(BannerSlotTest, ANewBannerOnlyWhenTheWidthMovesByMoreThanHalfAPoint)
{
    const struct {
        double newWidth;
        bool replaced;
    } cases[] = { { 375.5, false }, { 375.6, true }, { 374.4, true }, { 375, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.newWidth);
        ShellHarness local;
        // The driver's window starts at its default width before taking this one, so count from here.
        local.launch({}, { 375, 844 });
        // Counting from here leaves out the request made at the driver's default width.
        const int before = local.adNetwork->bannerRequestCount();
        const auto first = local.shell->bannerView;
        ASSERT_TRUE(first);
        EXPECT_DOUBLE_EQ(local.shell->lastBannerWidth(), 375);

        local.driver->window()->resize({ c.newWidth, 844 });
        local.layOut();
        EXPECT_EQ(local.adNetwork->bannerRequestCount(), before + (c.replaced ? 1 : 0));
        EXPECT_EQ(local.shell->bannerView != first, c.replaced);
        EXPECT_EQ(first->superview() == nullptr, c.replaced) << "the old banner leaves the slot";
        // A replaced banner is removed, so the slot holds exactly one subview either way.
        EXPECT_EQ(local.shell->adContainerView->subviews().size(), 1u);
        EXPECT_DOUBLE_EQ(local.shell->lastBannerWidth(), c.replaced ? c.newWidth : 375);
        EXPECT_DOUBLE_EQ(local.shell->bannerView->adSize().width, c.replaced ? c.newWidth : 375);
        EXPECT_FALSE(local.shell->adContainerView->isHidden());
    }
}

TEST_F(BannerSlotTest, TheSlotFollowsTheBannersSizeChanges)
{
    harness.launch();
    const auto banner = shell().bannerView;
    ASSERT_TRUE(banner);

    // The banner changing its own size, with no width change, is what sets the slot's height.
    banner->setAdSize({ 390, 72 });
    harness.layOut();
    EXPECT_FALSE(slot().isHidden());
    EXPECT_DOUBLE_EQ(shell().adContainerHeight(), 72);
    EXPECT_DOUBLE_EQ(tabInset(), insetAboveBar() + 72 + kSlotGap);

    // A zero height collapses the slot but sends no new request.
    banner->setAdSize({ 390, 0 });
    harness.layOut();
    expectCollapsed();
    EXPECT_EQ(requests(), 1);
}

TEST_F(BannerSlotTest, AnAdaptiveSizeWithoutHeightLeavesTheSlotHidden)
{
    // The request still goes out, but a zero adaptive height keeps the slot from showing.
    harness.adNetwork->setAdaptiveBannerHeightOverride(0);
    harness.launch();
    EXPECT_EQ(requests(), 1);
    EXPECT_TRUE(shell().hasRequestedBanner());
    expectCollapsed();
}

TEST_F(BannerSlotTest, TurningAdsOffHidesTheBannerWithoutRemovingIt)
{
    harness.launch();
    const auto banner = shell().bannerView;
    const double height = shell().adContainerHeight();

    // Turning the flag off takes effect on the next layout pass.
    harness.config->showAds = false;
    relayoutTimes(1);
    EXPECT_TRUE(slot().isHidden());
    // The banner stays attached, so it can show again without a new request.
    EXPECT_EQ(banner->superview(), shell().adContainerView);
    EXPECT_DOUBLE_EQ(tabInset(), insetAboveBar());

    // Back on at the same width: no new request, and the slot waits for the banner's next report.
    harness.config->showAds = true;
    relayoutTimes(2);
    EXPECT_EQ(requests(), 1);
    EXPECT_TRUE(slot().isHidden());
    // Calling the delegate method by hand plays the banner reporting a loaded ad; only after that
    // does the slot show again.
    shell().bannerDidReceiveAd(*banner->banner());
    harness.layOut();
    EXPECT_FALSE(slot().isHidden());
    EXPECT_DOUBLE_EQ(tabInset(), insetAboveBar() + height + kSlotGap);
}

} // namespace
} // namespace velomi::test
