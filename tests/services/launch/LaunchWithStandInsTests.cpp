#include "app/AppDelegate.h"
#include "platform/foundation/Preferences.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/foundation/SystemLog.h"
#include "resources/VelomiResources.h"
#include "services/AppServicesClient.h"
#include "services/RemoteConfigClient.h"
#include "services/StandInMobileAds.h"
#include "services/StandInRatingPrompt.h"
#include "tests/services/support/FetchProbe.h"
#include "tests/services/support/LoopbackHttpServer.h"
#include "tests/services/support/OffMainThreadWork.h"
#include "tests/services/support/ServicesTestSupport.h"
#include "tests/support/QtPrinters.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace velomi;

namespace {

// The launch sequence with the real remote-configuration client and the stand-ins, against a
// configuration server on the loopback address.
class LaunchWithStandInsTest : public velomi::testing::ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        initResources();
        // Each test gets its own client, backed by the test's directory.
        client = RemoteConfigClient::create({ directory() });
    }
    void TearDown() override
    {
        // Off-main-thread work is waited for first, so no fetch from this test runs after its
        // endpoint variable is removed.
        waitForOffMainThreadWork();
        qunsetenv(RemoteConfigClient::kEndpointEnvironmentVariable);
        ServicesTest::TearDown();
    }

    std::shared_ptr<AppDelegate> launch(const LoopbackHttpServer& server, const QStringList& arguments = {})
    {
        // The endpoint is set through the environment before didFinishLaunching, which is what
        // starts the fetch.
        qputenv(RemoteConfigClient::kEndpointEnvironmentVariable, server.url().toString().toUtf8());
        // The program path comes first, as in a real argument list, so extra arguments such as
        // --ui-testing follow it.
        PlatformContext platform { ProcessInfo(QStringList { "/usr/bin/velomi" } + arguments) };
        platform.preferences = sharedPreferences();
        AppContext context { platform };
        context.remoteConfig = client;
        context.presenter = presenter;
        auto delegate = AppDelegate::create({ appServices, ads, ratingPrompt }, context);
        // The check records the flag as the config it receives answers it: the default is true and
        // the server sends false.
        delegate->setAnnouncementCheck([this](const std::shared_ptr<RemoteConfig>& config) {
            checks.append(config->boolValue("should_show_ads_ios_v_3_0_0"));
        });
        // Launch must succeed in every case, UI testing included.
        EXPECT_TRUE(delegate->didFinishLaunching());
        return delegate;
    }

    std::shared_ptr<RemoteConfigClient> client;
    std::shared_ptr<AppServicesClient> appServices = std::make_shared<AppServicesClient>();
    std::shared_ptr<StandInMobileAds> ads = std::make_shared<StandInMobileAds>();
    // Members are initialised in declaration order; presenter, urlOpener and preferences() come
    // from the base fixture and exist before this one.
    std::shared_ptr<StandInRatingPrompt> ratingPrompt
        = std::make_shared<StandInRatingPrompt>(presenter, urlOpener, preferences());
    // One entry for each run of the announcement check.
    QList<bool> checks;
};

} // namespace

TEST_F(LaunchWithStandInsTest, FetchedValuesAreActivatedAndTheCheckRunsWithThem)
{
    SystemLogCapture log;
    LoopbackHttpServer server({ .body = R"({"should_show_ads_ios_v_3_0_0":false})" });
    auto delegate = launch(server);
    EXPECT_EQ(delegate->remoteConfig(), client);
    // Right after launch the client still answers the default true, even though the server sends
    // false.
    EXPECT_TRUE(client->boolValue("should_show_ads_ios_v_3_0_0")) << "defaults until activation";

    // The check runs only once the fetched values are activated, which happens later; the wait is
    // bounded at 10 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !checks.isEmpty(); }, 10000));
    EXPECT_EQ(checks, QList<bool> { false });
    // Work on the fetch's thread is finished before the log is read, so lines written there are
    // included.
    waitForOffMainThreadWork();
    const QStringList lines = log.lines();
    EXPECT_TRUE(lines.contains("App services configured"));
    EXPECT_TRUE(lines.contains("Remote config fetched"));
    EXPECT_TRUE(
        lines.contains("Adapter Name: VelomiStandInAdapter, Description: Ready: test ads, no network, "
                       "Latency: 0.000000"));
    // Ads are started once, with the simulator identifier as the only test device.
    EXPECT_EQ(ads->testDeviceIdentifiers(), QStringList { MobileAds::kSimulatorIdentifier });
    EXPECT_EQ(ads->startCount(), 1);
    EXPECT_EQ(ratingPrompt->settings().daysUntilPrompt, 3);
    // Launch counts one use for the rating prompt.
    EXPECT_EQ(preferences().integer(StandInRatingPrompt::kUseCountKey), 1);
}

TEST_F(LaunchWithStandInsTest, FailedFetchLogsTwoLinesAndKeepsTheDefaults)
{
    SystemLogCapture log;
    // A 404 that still carries a body: the body must not replace the defaults.
    LoopbackHttpServer server({ .status = 404, .body = R"({"should_show_ads_ios_v_3_0_0":false})" });
    auto delegate = launch(server);
    // Both lines are written on the fetch's thread, one after the other.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Waiting only for the first line could read the log between the two writes, so the
            // wait is for a line after it as well.
            const QStringList lines = log.lines();
            const auto at = lines.indexOf("Remote config not fetched");
            return at >= 0 && at + 1 < lines.size();
        },
        10000));
    waitForOffMainThreadWork();
    // The main queue is drained so that a check queued by mistake would have run before
    // checks.isEmpty is asserted.
    MainQueue::main().drain();
    const QStringList lines = log.lines();
    const auto at = lines.indexOf("Remote config not fetched");
    ASSERT_LT(at + 1, lines.size());
    EXPECT_EQ(lines.at(at + 1), QString("Error: the server answered HTTP 404"));
    EXPECT_TRUE(checks.isEmpty());
    EXPECT_TRUE(client->boolValue("should_show_ads_ios_v_3_0_0"));
}

TEST_F(LaunchWithStandInsTest, UiTestingFetchesNothingAndStartsNoAds)
{
    LoopbackHttpServer server({ .body = R"({"should_show_ads_ios_v_3_0_0":false})" });
    auto delegate = launch(server, { "--ui-testing" });
    // The probe is fetched after anything the launch fetched on the same worker, so a request
    // count of 1 shows that the launch fetched nothing.
    ASSERT_TRUE(fetchProbeAndWait(*client, server));
    MainQueue::main().drain();
    EXPECT_EQ(server.requestCount(), 1) << "the probe alone";
    EXPECT_EQ(server.lastRequestLine(), "GET /probe HTTP/1.1");
    EXPECT_EQ(ads->startCount(), 0);
    EXPECT_TRUE(ads->testDeviceIdentifiers().isEmpty());
    EXPECT_TRUE(checks.isEmpty());
    EXPECT_TRUE(client->boolValue("should_show_ads_ios_v_3_0_0")) << "the defaults answer";
    // Launching for UI testing still counts one use.
    EXPECT_EQ(preferences().integer(StandInRatingPrompt::kUseCountKey), 1);
}
