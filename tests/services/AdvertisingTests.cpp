/*
 * Tests the advertising layer against StandInAdNetwork and StandInMobileAds: starting the SDK,
 * adaptive banner sizes, banner loads and size changes reported to delegates, and loading, showing
 * and closing interstitials. Results arrive through the main queue, so tests check that nothing
 * came before MainQueue::main().drain() and then check what came after it. BannerEvents and
 * FullScreenEvents record delegate calls as strings, so a test can compare the whole order at
 * once. The fixture adds its own network to the presenter it inherits from ServicesTest.
 */
#include "services/AdSizeDelegate.h"
#include "services/BannerAd.h"
#include "services/BannerAdDelegate.h"
#include "services/FullScreenContentDelegate.h"
#include "services/InterstitialAd.h"
#include "services/StandInAdNetwork.h"
#include "services/StandInMobileAds.h"
#include "tests/services/support/OffMainThreadWork.h"
#include "tests/services/support/ServicesTestSupport.h"
#include "tests/support/QtPrinters.h"

#include <QCoreApplication>
#include <QMutex>
#include <QThread>
#include <gtest/gtest.h>

using namespace velomi;

namespace {

// One object serves as both banner delegates. adSizeWillChange is called before the banner takes
// the new size, so banner.adSize() still gives the old height, as in "size 59 -> 0".
struct BannerEvents final : BannerAdDelegate, AdSizeDelegate {
    void bannerDidReceiveAd(BannerAd&) override { events.append("received"); }
    void bannerDidFailToReceiveAd(BannerAd&, const ServiceError& error) override
    {
        events.append("failed: " + error.localizedDescription);
    }
    void adSizeWillChange(BannerAd& banner, AdSize size) override
    {
        events.append(QString("size %1 -> %2").arg(banner.adSize().height).arg(size.height));
    }
    QStringList events;
};

struct FullScreenEvents final : FullScreenContentDelegate {
    void adDidFailToPresentFullScreenContent(InterstitialAd&, const ServiceError& error) override
    {
        events.append("failed: " + error.localizedDescription);
    }
    void adDidDismissFullScreenContent(InterstitialAd&) override { events.append("dismissed"); }
    QStringList events;
};

// calls counts how often the completion ran; exactly one call is expected per load.
struct LoadResult {
    std::shared_ptr<InterstitialAd> ad;
    std::optional<ServiceError> error;
    int calls = 0;
};

class AdvertisingTest : public velomi::testing::ServicesTest {
protected:
    LoadResult loadInterstitial(const QString& unit = QStringLiteral("unit-1"))
    {
        LoadResult result;
        // The completion captures result by reference and must not run inside load (checked
        // below); drain then delivers it on the main thread before result is returned.
        InterstitialAd::load(unit, AdRequest {}, network, presenter,
            [&](std::shared_ptr<InterstitialAd> ad, std::optional<ServiceError> error) {
                EXPECT_EQ(QThread::currentThread(), qApp->thread());
                result.ad = std::move(ad);
                result.error = std::move(error);
                ++result.calls;
            });
        EXPECT_EQ(result.calls, 0) << "the completion comes after load returns";
        MainQueue::main().drain();
        return result;
    }

    std::shared_ptr<StandInAdNetwork> network = std::make_shared<StandInAdNetwork>();
};

} // namespace

TEST_F(AdvertisingTest, StartReportsAdapterStatusesOffTheMainThread)
{
    StandInMobileAds ads;
    ads.setTestDeviceIdentifiers({ MobileAds::kSimulatorIdentifier });
    QMutex mutex;
    QStringList names;
    bool onMainThread = true;
    // The callback runs on another thread, so the names and the thread flag are written under the
    // mutex and read under it after the wait.
    ads.start([&](const AdsInitializationStatus& status) {
        QMutexLocker locker(&mutex);
        names = status.adapterStatusesByClassName.keys();
        onMainThread = QThread::currentThread() == qApp->thread();
    });
    waitForOffMainThreadWork();
    QMutexLocker locker(&mutex);
    EXPECT_EQ(names, QStringList { StandInMobileAds::kStandInAdapterName });
    EXPECT_FALSE(onMainThread);
    EXPECT_EQ(ads.testDeviceIdentifiers(), QStringList { MobileAds::kSimulatorIdentifier });
    EXPECT_EQ(ads.startCount(), 1);
}

TEST_F(AdvertisingTest, AdaptiveBannerSizeFollowsTheWidth)
{
    struct Case {
        double width;
        double height;
    };
    // A width of zero or below gives height 0 and width 0. Otherwise the height follows the width
    // (320 gives 50, 390 gives 59, 1024 gives 90), and the width is passed back unchanged.
    const Case cases[] = { { 0, 0 }, { -10, 0 }, { 320, 50 }, { 390, 59 }, { 1024, 90 } };
    for (const auto& c : cases) {
        const auto size = AdSize::anchoredAdaptiveBanner(c.width, *network);
        EXPECT_EQ(size.height, c.height) << c.width;
        EXPECT_EQ(size.width, c.height > 0 ? c.width : 0) << c.width;
    }
    // With the network's height forced to 0, even a usable width of 390 gets no height.
    network->setAdaptiveBannerHeightOverride(0);
    EXPECT_EQ(AdSize::anchoredAdaptiveBanner(390, *network).height, 0);
}

TEST_F(AdvertisingTest, BannerReportsItsLoadsAndSizeChangesToItsDelegates)
{
    auto events = std::make_shared<BannerEvents>();
    auto banner = BannerAd::create(AdSize::anchoredAdaptiveBanner(390, *network), network);
    banner->setAdUnitID("banner-unit");
    banner->setDelegate(events);
    banner->setAdSizeDelegate(events);
    // The banner holds this root weakly: once the test drops it, rootViewController() returns
    // null.
    auto root = std::make_shared<int>(0);
    banner->setRootViewController(root);

    banner->load(AdRequest {});
    EXPECT_TRUE(events->events.isEmpty()) << "results come from the main queue";
    MainQueue::main().drain();
    EXPECT_TRUE(banner->hasAd());
    EXPECT_TRUE(banner->placeholderText().startsWith("Test Ad"));

    network->setBannerError(ServiceError { "No fill." });
    banner->load(AdRequest {});
    MainQueue::main().drain();
    banner->setAdSize({ 390, 0 });
    // Setting a size equal to the current one makes no callback, so only one size event is
    // recorded.
    banner->setAdSize({ 390, 0 }); // unchanged: no callback
    EXPECT_EQ(events->events, (QStringList { "received", "failed: No fill.", "size 59 -> 0" }));
    // Both loads reach the network, the failed one included.
    EXPECT_EQ(network->bannerRequestCount(), 2);
    EXPECT_EQ(banner->rootViewController(), root);
    root.reset();
    EXPECT_EQ(banner->rootViewController(), nullptr) << "held weakly";
}

TEST_F(AdvertisingTest, BannerFailsWithoutUnitAndStaysSilentOnceGone)
{
    auto events = std::make_shared<BannerEvents>();
    // No unit ID is set, so the load fails and reports one failure.
    auto banner = BannerAd::create({ 320, 50 }, network);
    banner->setDelegate(events);
    banner->load(AdRequest {});
    MainQueue::main().drain();
    ASSERT_EQ(events->events.size(), 1);
    EXPECT_TRUE(events->events.first().startsWith("failed"));

    banner->setAdUnitID("unit");
    banner->load(AdRequest {});
    // The banner is destroyed while its second result is still queued; the drain then delivers
    // nothing to the delegate.
    banner.reset();
    MainQueue::main().drain();
    EXPECT_EQ(events->events.size(), 1);
}

TEST_F(AdvertisingTest, InterstitialLoadGivesAnAdOrAnErrorOnTheMainThread)
{
    auto loaded = loadInterstitial();
    EXPECT_EQ(loaded.calls, 1);
    ASSERT_TRUE(loaded.ad);
    EXPECT_FALSE(loaded.error);
    EXPECT_EQ(loaded.ad->adUnitID(), QString("unit-1"));

    network->setInterstitialError(ServiceError { "Request Error: No ad to show." });
    auto failed = loadInterstitial();
    EXPECT_EQ(failed.calls, 1);
    EXPECT_FALSE(failed.ad);
    ASSERT_TRUE(failed.error);
    EXPECT_EQ(failed.error->localizedDescription, QString("Request Error: No ad to show."));

    network->setInterstitialError(std::nullopt);
    auto noUnit = loadInterstitial(QString());
    EXPECT_FALSE(noUnit.ad);
    EXPECT_TRUE(noUnit.error);
    // The empty-unit load also counts as a request, which gives 3.
    EXPECT_EQ(network->interstitialRequestCount(), 3);
}

TEST_F(AdvertisingTest, InterstitialShowsOnceAndThenFailsToPresent)
{
    auto ad = loadInterstitial().ad;
    ASSERT_TRUE(ad);
    auto events = std::make_shared<FullScreenEvents>();
    ad->setFullScreenContentDelegate(events);
    auto screen = std::make_shared<int>(0);

    // The sheet is presented over the given screen and marked as a test ad; no event comes until
    // it is answered.
    ad->present(screen);
    ASSERT_EQ(presenter->presentations.size(), 1u);
    EXPECT_EQ(presenter->lastSheet().kind, StandInSheet::Kind::Interstitial);
    EXPECT_TRUE(presenter->lastSheet().marksTestAd);
    EXPECT_EQ(presenter->presentations.back().over, screen);
    EXPECT_TRUE(events->events.isEmpty());
    // Answering with the close action dismisses the ad and reports "dismissed".
    presenter->answer(InterstitialAd::kCloseAction);
    EXPECT_EQ(events->events, QStringList { "dismissed" });

    // A second show presents nothing, and the "already been shown" failure arrives only with the
    // drain.
    ad->present(screen);
    EXPECT_EQ(presenter->presentations.size(), 1u) << "a used ad shows nothing";
    EXPECT_EQ(events->events.size(), 1) << "the failure comes from the main queue";
    MainQueue::main().drain();
    ASSERT_EQ(events->events.size(), 2);
    EXPECT_TRUE(events->events.last().contains("already been shown"));
}

TEST_F(AdvertisingTest, InterstitialThatCannotBeShownCanBeTriedAgain)
{
    auto ad = loadInterstitial().ad;
    ASSERT_TRUE(ad);
    auto events = std::make_shared<FullScreenEvents>();
    ad->setFullScreenContentDelegate(events);

    // A refused presentation reports a failure but leaves the ad unshown, so a later present() can
    // still show it.
    presenter->refuses = true;
    ad->present(nullptr);
    MainQueue::main().drain();
    ASSERT_EQ(events->events.size(), 1);
    EXPECT_TRUE(events->events.first().startsWith("failed"));
    EXPECT_FALSE(ad->wasShown());

    presenter->refuses = false;
    ad->present(nullptr);
    // Any answer here, 0 included, dismisses the ad and marks it shown.
    presenter->answer(0);
    EXPECT_EQ(events->events.last(), QString("dismissed"));
    EXPECT_TRUE(ad->wasShown());
}
