/*
 * Launches the app through UITestDriver with its real components, using a LoopbackHttpServer as
 * the remote-configuration endpoint. Each connected scene must get a key, visible window with a
 * RootTabBarController as root, plus a start-up announcement check deferred to a later main-queue
 * turn. AppSceneTest swaps that check for a recorder that notes the client and the value of
 * kShowAdsKey at that moment. That shows whether a fetch ran and what it activated. `prepare` must
 * be set before launch(), which calls it on the driver's preferences before the delegate is built.
 * The last test shows that without the app's remote-configuration client, or under another
 * application delegate, windows still appear but no check runs.
 */
#include "app/AppApplicationDelegate.h"
#include "app/AppDelegate.h"
#include "app/AppStartup.h"
#include "app/RootTabBarController.h"
#include "app/SceneDelegate.h"
#include "kit/PreferenceKeys.h"
#include "platform/foundation/Preferences.h"
#include "platform/host/Application.h"
#include "platform/host/Scene.h"
#include "platform/host/SceneSession.h"
#include "platform/host/UITestDriver.h"
#include "platform/host/Window.h"
#include "services/RemoteConfigClient.h"
#include "services/StandInRatingPrompt.h"
#include "services/ToolkitStandInPresenter.h"
#include "tests/services/support/FetchProbe.h"
#include "tests/services/support/LoopbackHttpServer.h"
#include "tests/services/support/OffMainThreadWork.h"
#include "tests/support/QtPrinters.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace velomi;

namespace {

// The flag each check records. Every server here answers false for it, so a recorded true means
// the fetched values were not yet activated.
constexpr char kShowAdsKey[] = "should_show_ads_ios_v_3_0_0";

// The app launched as a person or a UI test launches it, with its real components; every run of
// the start-up announcement check is recorded with what the flag read at that moment.
class AppSceneTest : public testing::Test {
protected:
    void TearDown() override
    {
        // Waits for background work before removing the endpoint variable launch() set, so the
        // next test starts without it.
        waitForOffMainThreadWork();
        qunsetenv(RemoteConfigClient::kEndpointEnvironmentVariable);
    }

    std::unique_ptr<UITestDriver> launch(const QStringList& arguments, const LoopbackHttpServer& server)
    {
        // The endpoint reaches the client through this environment variable, so every fetch goes
        // to the local server.
        qputenv(RemoteConfigClient::kEndpointEnvironmentVariable, server.url().toString().toUtf8());
        UITestOptions options;
        options.arguments = arguments;
        auto driver = std::make_unique<UITestDriver>(options);
        // Runs before the delegate is built, so values seeded here are what the app's start-up
        // sees.
        prepare(*driver->context().preferences);
        delegate = AppStartup::makeApplicationDelegate(AppContext { driver->context() });
        // Replaces the app's check with a recorder. The flag is read at the moment of the check,
        // not later.
        delegate->setAnnouncementCheck([this](const std::shared_ptr<RemoteConfig>& client) {
            checks.push_back({ client, client->boolValue(kShowAdsKey) });
        });
        driver->launch(delegate);
        return driver;
    }

    struct Check {
        std::shared_ptr<RemoteConfig> client;
        bool showAds = false;
    };

    // Runs before the launch, with the driver's preferences in place.
    std::function<void(Preferences&)> prepare = [](Preferences&) {};
    std::shared_ptr<AppApplicationDelegate> delegate;
    std::vector<Check> checks;
};

// Returns null when the scene's delegate is not a SceneDelegate.
std::shared_ptr<SceneDelegate> sceneDelegateOf(const std::shared_ptr<Scene>& scene)
{
    return std::dynamic_pointer_cast<SceneDelegate>(scene->delegate());
}

TEST_F(AppSceneTest, AConnectedSceneGetsAKeyWindowWithTheTabShellAndOneDeferredCheck)
{
    LoopbackHttpServer server({ .body = R"({"should_show_ads_ios_v_3_0_0":false})" });
    auto driver = launch({ "--ui-testing" }, server);

    auto window = driver->window();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isKeyWindow());
    EXPECT_TRUE(window->isVisible());
    auto shell = std::dynamic_pointer_cast<RootTabBarController>(window->rootViewController());
    ASSERT_TRUE(shell);
    // The tab shell fills the whole window.
    EXPECT_EQ(shell->view()->frame(), window->bounds());

    ASSERT_EQ(Application::shared().connectedScenes().size(), 1u);
    auto scene = Application::shared().connectedScenes().front();
    EXPECT_EQ(scene->session()->configurationName(), "Default Configuration");
    ASSERT_TRUE(sceneDelegateOf(scene));
    EXPECT_EQ(sceneDelegateOf(scene)->window(), window);

    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks.front().client, delegate->appDelegate()->context().remoteConfig);
    EXPECT_EQ(checks.front().client, delegate->appDelegate()->remoteConfig());
    // Under --ui-testing, the check after connecting runs without fetching anything.
    EXPECT_EQ(server.requestCount(), 0);

    // A second scene: its own window and tab shell, and its own check one main-queue turn later.
    auto second = Application::shared().connectScene();
    ASSERT_TRUE(sceneDelegateOf(second));
    auto secondWindow = sceneDelegateOf(second)->window();
    ASSERT_TRUE(secondWindow);
    EXPECT_NE(secondWindow, window);
    EXPECT_TRUE(secondWindow->isKeyWindow());
    EXPECT_TRUE(std::dynamic_pointer_cast<RootTabBarController>(secondWindow->rootViewController()));
    EXPECT_NE(secondWindow->rootViewController(), window->rootViewController());
    EXPECT_EQ(checks.size(), 1u) << "deferred, not run while connecting";
    // settle() runs the pending main-queue turn, which is where the deferred check fires.
    driver->settle();
    EXPECT_EQ(checks.size(), 2u);
}

TEST_F(AppSceneTest, TheLaunchUnderUiTestingUsesTheRealComponentsAndFetchesNothing)
{
    LoopbackHttpServer server({ .body = R"({"should_show_ads_ios_v_3_0_0":false})" });
    // Seeds an open count and a message, so the test can see which of them the reset and the
    // screenshot seed replace.
    prepare = [](Preferences& preferences) {
        preferences.setInteger(QString::fromLatin1(PreferenceKeys::numberOfAppOpen), 7);
        preferences.setStringArray(QString::fromLatin1(PreferenceKeys::savedMessages), { "mine" });
    };
    auto driver = launch({ "--ui-testing", "--ui-testing-reset", "--seed-screenshot-data" }, server);
    // The probe request goes through the app's own client to the server and confirms the client is
    // live.
    ASSERT_TRUE(fetchProbeAndWait(*delegate->appDelegate()->context().remoteConfig, server));
    driver->settle();

    // Only the probe reached the server, so the launch itself fetched nothing.
    EXPECT_EQ(server.requestCount(), 1) << "the probe alone";
    EXPECT_EQ(server.lastRequestLine(), "GET /probe HTTP/1.1");
    EXPECT_TRUE(
        std::dynamic_pointer_cast<RemoteConfigClient>(delegate->appDelegate()->context().remoteConfig));
    EXPECT_TRUE(
        std::dynamic_pointer_cast<ToolkitStandInPresenter>(delegate->appDelegate()->context().presenter));
    Preferences& preferences = *driver->context().preferences;
    EXPECT_FALSE(preferences.contains(QString::fromLatin1(PreferenceKeys::numberOfAppOpen)));
    EXPECT_EQ(preferences.stringArray(QString::fromLatin1(PreferenceKeys::savedMessages)),
        std::optional(AppDelegate::screenshotSampleMessages()));
    EXPECT_FALSE(preferences.boolean(QString::fromLatin1(PreferenceKeys::addWhatsappBusiness)));
    // The rating prompt's use count starts from 1 after the reset.
    EXPECT_EQ(preferences.integer(StandInRatingPrompt::kUseCountKey), 1);
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_TRUE(checks.front().showAds) << "the defaults answer";
}

TEST_F(AppSceneTest, ASuccessfulFetchRunsTheCheckAgainWithTheActivatedValues)
{
    LoopbackHttpServer server({ .body = R"({"should_show_ads_ios_v_3_0_0":false})" });
    // No arguments means a normal launch, which fetches from the server.
    auto driver = launch({}, server);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // settle() runs inside the wait, so the check deferred after a fetch gets its turn
            // while the test polls.
            driver->settle();
            return checks.size() >= 2;
        },
        10000));
    EXPECT_EQ(server.requestCount(), 1);
    ASSERT_EQ(checks.size(), 2u);
    EXPECT_TRUE(checks[0].showAds) << "the check after connecting reads what the client held";
    EXPECT_FALSE(checks[1].showAds);
    // The second check reuses the same client, now holding the activated values.
    EXPECT_EQ(checks[1].client, checks[0].client);
}

// An application delegate other than the app's whose scenes still use the app's scene delegate.
class ForeignApplicationDelegate : public ApplicationDelegate {
public:
    SceneConfiguration configurationForConnecting(Application&, const SceneSession& session) override
    {
        // Uses the app's scene configuration name and creates the app's SceneDelegate.
        return { "Default Configuration", session.role(), [] { return SceneDelegate::create(); } };
    }
};

TEST(SceneDelegate, WithoutTheAppsRemoteConfigurationTheWindowComesWithoutACheck)
{
    int checks = 0;
    const std::function<std::shared_ptr<ApplicationDelegate>(const UITestDriver&)> cases[] = {
        [&](const UITestDriver& driver) {
            // The app's delegate, but its context has no client.
            auto delegate
                = AppApplicationDelegate::create(AppDelegate::create({}, AppContext { driver.context() }));
            delegate->setAnnouncementCheck([&](const std::shared_ptr<RemoteConfig>&) { ++checks; });
            return std::shared_ptr<ApplicationDelegate>(delegate);
        },
        [](const UITestDriver&) {
            return std::shared_ptr<ApplicationDelegate>(std::make_shared<ForeignApplicationDelegate>());
        },
    };
    for (const auto& makeDelegate : cases) {
        UITestOptions options;
        options.arguments = { "--ui-testing" };
        UITestDriver driver(options);
        driver.launch(makeDelegate(driver));
        auto window = driver.window();
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->isKeyWindow());
        EXPECT_TRUE(std::dynamic_pointer_cast<RootTabBarController>(window->rootViewController()));
    }
    // Neither case ran a check, though both got a key window with the tab shell.
    EXPECT_EQ(checks, 0);
}

} // namespace
