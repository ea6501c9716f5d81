/*
 * Tests how the app delegate starts up. Recording fakes stand in for app services, remote config,
 * ads and the rating prompt, and each one appends a tag to one shared call log, so a single list
 * shows the order of calls across all of them. The fixture gives each test a fresh Preferences in
 * a temporary directory and a process whose arguments the test chooses. Fakes keep the completions
 * they are handed, and tests call them by hand and drain the main queue to step through fetch,
 * activation and the announcement check. A second Preferences opened on the same directory shows
 * what a new process would read, which separates stored values from registered defaults.
 */
#include "app/AppDelegate.h"
#include "kit/PreferenceKeys.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/Preferences.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/foundation/SystemLog.h"
#include "services/AppServices.h"
#include "services/MobileAds.h"
#include "services/RatingPrompt.h"
#include "tests/support/QtPrinters.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velomi {
namespace {

using CallLog = std::shared_ptr<QStringList>;

// Records only configure, so the log shows where service setup falls among the other launch calls.
class RecordingAppServices final : public AppServices {
public:
    explicit RecordingAppServices(CallLog log)
        : m_log(std::move(log))
    {
    }
    void configure() override { m_log->append("appServices.configure"); }

private:
    // The same list is shared with every other fake of the fixture, which is what lets one
    // comparison check the order across components.
    CallLog m_log;
};

// Logs setDefaults with its name, fetch and activate, and keeps both completions in public fields
// so a test can answer them later, with any status and as often as it likes.
class RecordingRemoteConfig final : public RemoteConfig {
public:
    explicit RecordingRemoteConfig(CallLog log)
        : m_log(std::move(log))
    {
    }
    void setDefaults(const QString& name) override { m_log->append("remoteConfig.setDefaults " + name); }
    // Tests set endpoint to false before launching, because launch is where the delegate decides
    // whether to fetch at all.
    bool hasEndpoint() const override { return endpoint; }
    void fetch(FetchCompletion completion) override
    {
        m_log->append("remoteConfig.fetch");
        // Storing the completion instead of calling it leaves the fetch pending until the test
        // calls fetchCompletion itself.
        fetchCompletion = std::move(completion);
    }
    void activate(ActivateCompletion completion) override
    {
        m_log->append("remoteConfig.activate");
        activateCompletion = std::move(completion);
    }
    // Both reads answer false or an empty string, so no config value can change what launch does
    // here.
    bool boolValue(const QString&) const override { return false; }
    QString stringValue(const QString&) const override { return {}; }

    // These stay empty until fetch or activate has run, and calling an empty std::function throws,
    // so tests first check the log or keep to launches that fetch.
    FetchCompletion fetchCompletion;
    ActivateCompletion activateCompletion;
    bool endpoint = true;

private:
    CallLog m_log;
};

class RecordingMobileAds final : public MobileAds {
public:
    explicit RecordingMobileAds(CallLog log)
        : m_log(std::move(log))
    {
    }
    // The identifiers are joined with commas into one log entry, which is why launch records
    // "ads.testDevices SIMULATOR".
    void setTestDeviceIdentifiers(const QStringList& identifiers) override
    {
        m_log->append("ads.testDevices " + identifiers.join(','));
    }
    void start(std::function<void(const AdsInitializationStatus&)> completion) override
    {
        m_log->append("ads.start");
        // Kept so that AdapterStatusesAreLoggedOneLineEach can feed an initialization status to
        // the delegate's own completion.
        startCompletion = std::move(completion);
    }
    std::function<void(const AdsInitializationStatus&)> startCompletion;

private:
    CallLog m_log;
};

class RecordingRatingPrompt final : public RatingPrompt {
public:
    explicit RecordingRatingPrompt(CallLog log)
        : m_log(std::move(log))
    {
    }
    void configure(const RatingPromptSettings& s) override
    {
        // The five settings are recorded separated by slashes; the expected "3/3/3/3/1" shows that
        // the remind-later flag is printed as 1 when it is true.
        m_log->append(QString("rating.configure %1/%2/%3/%4/%5")
                          .arg(s.daysUntilPrompt)
                          .arg(s.usesUntilPrompt)
                          .arg(s.significantUsesUntilPrompt)
                          .arg(s.daysBeforeReminding)
                          .arg(s.showsRemindLaterButton));
    }
    void appLaunched() override { m_log->append("rating.appLaunched"); }
    void showPromptIfNeeded() override { m_log->append("rating.showPromptIfNeeded"); }

private:
    CallLog m_log;
};

// PreferenceKeys holds plain char pointers, and this turns them into the QString keys that
// Preferences takes.
QString key(const char* name)
{
    return QString::fromLatin1(name);
}

class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The temporary directory belongs to the fixture, so each test starts with preferences
        // that are empty on disk.
        m_preferences = std::make_shared<Preferences>(directory.path());
        // Work queued by an earlier test is thrown away first, so it cannot run during this test's
        // drains.
        MainQueue::main().discardAll();
    }
    // Clearing again on teardown keeps blocks left by this test's delegates from surviving it.
    void TearDown() override { MainQueue::main().discardAll(); }

    // Every call builds a new delegate on the same log, preferences and remote config, so a test
    // that launches several times collects all their calls in one log.
    std::shared_ptr<AppDelegate> launch(const QStringList& arguments)
    {
        // The first entry stands for the program path, so the test's arguments follow it as they
        // would in argv.
        PlatformContext platform { ProcessInfo(QStringList { "/usr/bin/velomi" } + arguments) };
        platform.preferences = m_preferences;
        AppContext context { platform };
        context.remoteConfig = remoteConfig;
        auto delegate = AppDelegate::create({ std::make_shared<RecordingAppServices>(log), ads,
                                                std::make_shared<RecordingRatingPrompt>(log) },
            context);
        // A failed launch is reported but the delegate is still returned, so the test goes on.
        EXPECT_TRUE(delegate->didFinishLaunching());
        return delegate;
    }

    Preferences& preferences() { return *m_preferences; }

    // Writes eight keys; numberOfImpressions and lastSeenStartupAnnouncementID are left out of the
    // reset list in TestArgumentsResetAndSeedOnlyUnderUiTesting and must survive every case.
    void storeEveryKey()
    {
        preferences().setStringArray(key(PreferenceKeys::savedMessages), { "mine" });
        preferences().setString(key(PreferenceKeys::defaultCountryCode), "+49");
        preferences().setBool(key(PreferenceKeys::addWhatsappBusiness), true);
        preferences().setInteger(key(PreferenceKeys::numberOfAppOpen), 3);
        preferences().setInteger(key(PreferenceKeys::numberOfImpressions), 1);
        preferences().setString(key(PreferenceKeys::installedAppVersion), "1.0");
        preferences().setString(key(PreferenceKeys::lastSeenCustomTemplatesPopupVersion), "1.0");
        preferences().setString(key(PreferenceKeys::lastSeenStartupAnnouncementID), "a1");
    }

    QTemporaryDir directory;
    // Members are destroyed in reverse order, so this Preferences is released before the temporary
    // directory is deleted.
    std::shared_ptr<Preferences> m_preferences;
    // Default member initializers run in declaration order, so the log has to stay declared above
    // the two fakes that copy its pointer.
    CallLog log = std::make_shared<QStringList>();
    std::shared_ptr<RecordingRemoteConfig> remoteConfig = std::make_shared<RecordingRemoteConfig>(log);
    std::shared_ptr<RecordingMobileAds> ads = std::make_shared<RecordingMobileAds>(log);
};

TEST_F(LaunchTest, CallsTheComponentsInOrder)
{
    const auto delegate = launch({});
    // Fetch, test devices and ads start come before the rating prompt, and setDefaults comes
    // before fetch.
    EXPECT_EQ(*log,
        QStringList({ "appServices.configure", "remoteConfig.setDefaults remote_config_defaults",
            "remoteConfig.fetch", "ads.testDevices SIMULATOR", "ads.start", "rating.configure 3/3/3/3/1",
            "rating.appLaunched" }));
    // Pointer equality: the delegate exposes the very client injected through the context, not a
    // copy.
    EXPECT_EQ(delegate->remoteConfig(), remoteConfig);
    // The registered default answers reads and is never written.
    EXPECT_FALSE(preferences().boolean(key(PreferenceKeys::addWhatsappBusiness)));
    // A second instance reads only what was saved, so a missing key here shows that the false
    // above came from a default.
    EXPECT_FALSE(Preferences(directory.path()).contains(key(PreferenceKeys::addWhatsappBusiness)));
}

TEST_F(LaunchTest, UiTestingSkipsTheFetchAndTheAdsButKeepsTheRest)
{
    const auto delegate = launch({ "--ui-testing" });
    // Under --ui-testing the log has no fetch, test devices or ads start, while services, remote
    // config defaults and the rating prompt still run.
    EXPECT_EQ(*log,
        QStringList({ "appServices.configure", "remoteConfig.setDefaults remote_config_defaults",
            "rating.configure 3/3/3/3/1", "rating.appLaunched" }));
    EXPECT_EQ(delegate->remoteConfig(), remoteConfig);
}

TEST_F(LaunchTest, TestArgumentsResetAndSeedOnlyUnderUiTesting)
{
    // The six keys that a reset must remove; the other two keys written by storeEveryKey are
    // checked separately because they always stay.
    const QStringList sixKeys = { key(PreferenceKeys::savedMessages), key(PreferenceKeys::defaultCountryCode),
        key(PreferenceKeys::addWhatsappBusiness), key(PreferenceKeys::numberOfAppOpen),
        key(PreferenceKeys::installedAppVersion), key(PreferenceKeys::lastSeenCustomTemplatesPopupVersion) };
    // Only the exact lower-case "--ui-testing" turns the other flags on: a longer flag or an
    // upper-case one leaves reset and seeding off, and the last row shows that argument order does
    // not matter.
    const struct {
        QStringList arguments;
        bool reset;
        bool seeded;
    } cases[] = {
        { { "--ui-testing-reset", "--seed-screenshot-data" }, false, false },
        { { "--ui-testing-extra", "--ui-testing-reset" }, false, false },
        { { "--UI-TESTING", "--ui-testing-reset" }, false, false },
        { { "--ui-testing", "--ui-testing-reset" }, true, false },
        { { "--ui-testing", "--seed-screenshot-data" }, false, true },
        { { "--seed-screenshot-data", "--ui-testing-reset", "--ui-testing" }, true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // Each case writes every key again, because the previous case may have reset some of them.
        storeEveryKey();
        launch(c.arguments);
        // Flushing first lets the second instance below see what this launch wrote.
        preferences().flush();
        const Preferences stored(directory.path()); // what a new process would read
        for (const QString& name : sixKeys) {
            // Seeding writes savedMessages and defaultCountryCode after a reset, so for example
            // with reset and seed both on, savedMessages is present while numberOfAppOpen is gone.
            const bool seededKey = c.seeded
                && (name == key(PreferenceKeys::savedMessages)
                    || name == key(PreferenceKeys::defaultCountryCode));
            EXPECT_EQ(stored.contains(name), !c.reset || seededKey) << name.toStdString();
        }
        // These two keys are outside the reset list and keep their values in all six cases.
        EXPECT_EQ(stored.integer(key(PreferenceKeys::numberOfImpressions)), 1);
        EXPECT_EQ(stored.string(key(PreferenceKeys::lastSeenStartupAnnouncementID)), "a1");
        if (c.seeded) {
            // Replaced, never merged with what was there.
            EXPECT_EQ(stored.stringArray(key(PreferenceKeys::savedMessages)),
                AppDelegate::screenshotSampleMessages());
            EXPECT_EQ(stored.string(key(PreferenceKeys::defaultCountryCode)), "+1");
        } else if (!c.reset) {
            EXPECT_EQ(stored.stringArray(key(PreferenceKeys::savedMessages)), QStringList { "mine" });
        }
        // Read through the live instance: after a reset the stored true is gone and the registered
        // default false answers.
        EXPECT_EQ(preferences().boolean(key(PreferenceKeys::addWhatsappBusiness)), !c.reset);
    }
}

TEST_F(LaunchTest, SampleMessagesAreStoredAsTheyStand)
{
    const QStringList& messages = AppDelegate::screenshotSampleMessages();
    // Only the count and the ends of each message are checked, which pins which sample sits at
    // which index.
    ASSERT_EQ(messages.size(), 3);
    EXPECT_TRUE(
        messages[0].startsWith("Hi! Thank you so much for taking the time to meet with me today - it was"));
    EXPECT_TRUE(messages[1].endsWith("Thanks for your flexibility!"));
    EXPECT_TRUE(messages[2].startsWith("Hi, thanks for reaching out! I'm currently out of the office"));
}

TEST_F(LaunchTest, SuccessfulFetchActivatesOnceAndRunsTheAnnouncementCheck)
{
    const auto delegate = launch({});
    std::shared_ptr<RemoteConfig> checked;
    // The replacement check captures checked by reference, so it shows when the check runs and
    // which client it is given.
    delegate->setAnnouncementCheck([&](const std::shared_ptr<RemoteConfig>& client) { checked = client; });

    // The capture starts after launch, so the lines compared below come only from the completions.
    SystemLogCapture capture;
    remoteConfig->fetchCompletion(RemoteConfigFetchStatus::Success, std::nullopt);
    // The success line is logged at once, inside the fetch completion, before the main queue has
    // run anything.
    EXPECT_EQ(capture.lines(), QStringList { "Remote config fetched" });
    EXPECT_FALSE(log->contains("remoteConfig.activate")); // activation waits for the main queue
    MainQueue::main().drain();
    ASSERT_TRUE(log->contains("remoteConfig.activate"));

    remoteConfig->activateCompletion(true, std::nullopt);
    remoteConfig->activateCompletion(true, std::nullopt); // a second call is ignored
    // The check is queued on the main queue instead of running inside the activation completion,
    // so it only shows up after the drain.
    EXPECT_EQ(checked, nullptr);
    MainQueue::main().drain();
    // The client handed to the check is the injected fake itself.
    EXPECT_EQ(checked, remoteConfig);
}

TEST_F(LaunchTest, FailedFetchOrActivationOnlyLogs)
{
    const auto delegate = launch({});
    int checks = 0;
    delegate->setAnnouncementCheck([&](const std::shared_ptr<RemoteConfig>&) { ++checks; });

    SystemLogCapture capture;
    // Throttled counts as not fetched, just like Failure; without an error the second line reads
    // "Error: No error available.".
    remoteConfig->fetchCompletion(RemoteConfigFetchStatus::Failure, RemoteConfigError { "offline" });
    remoteConfig->fetchCompletion(RemoteConfigFetchStatus::Throttled, std::nullopt);
    MainQueue::main().drain();
    EXPECT_EQ(capture.lines(),
        QStringList({ "Remote config not fetched", "Error: offline", "Remote config not fetched",
            "Error: No error available." }));
    EXPECT_FALSE(log->contains("remoteConfig.activate"));

    // After the failures, a later success still leads to activation; calling activateCompletion
    // below relies on that, since it would be empty otherwise.
    remoteConfig->fetchCompletion(RemoteConfigFetchStatus::Success, std::nullopt);
    MainQueue::main().drain();
    remoteConfig->activateCompletion(false, RemoteConfigError { "bad" });
    MainQueue::main().drain();
    // A failed activation only logs, and the announcement check never runs.
    EXPECT_EQ(checks, 0);
    EXPECT_TRUE(capture.lines().contains("Remote config activation error: bad"));
}

// Running without an endpoint is the desktop's default: one plain line, no fetch, no "Error:".
TEST_F(LaunchTest, WithoutAnEndpointNothingIsFetchedAndNoErrorIsLogged)
{
    remoteConfig->endpoint = false;
    SystemLogCapture capture;
    const auto delegate = launch({});
    MainQueue::main().drain();
    EXPECT_FALSE(log->contains("remoteConfig.fetch"));
    // Exactly one remote config line must appear, and it names the missing endpoint.
    const QStringList remoteLines = capture.lines().filter("Remote config");
    ASSERT_EQ(remoteLines.size(), 1) << remoteLines.join('|').toStdString();
    EXPECT_TRUE(remoteLines[0].contains("no endpoint")) << remoteLines[0].toStdString();
    // No captured line may contain "Error", even outside the remote config lines.
    EXPECT_TRUE(capture.lines().filter("Error").isEmpty()) << capture.lines().join('|').toStdString();
}

TEST_F(LaunchTest, FetchCompletionAfterTheDelegateIsGoneDoesNothing)
{
    auto delegate = launch({});
    // Only the completion is kept past the delegate, so for this test to pass the completion must
    // not own the delegate.
    const auto completion = remoteConfig->fetchCompletion;
    delegate.reset();
    SystemLogCapture capture;
    completion(RemoteConfigFetchStatus::Success, std::nullopt);
    MainQueue::main().drain();
    // Neither the completion nor anything it queued may log once the delegate is gone.
    EXPECT_TRUE(capture.lines().isEmpty());
    EXPECT_FALSE(log->contains("remoteConfig.activate"));
}

TEST_F(LaunchTest, AdapterStatusesAreLoggedOneLineEach)
{
    launch({});
    AdsInitializationStatus status;
    status.adapterStatusesByClassName.insert(
        "ExampleAdapterA", { AdapterStatus::State::Ready, "Ready", 0.25 });
    status.adapterStatusesByClassName.insert(
        "ExampleAdapterB", { AdapterStatus::State::NotReady, "Timeout", 1.5 });
    SystemLogCapture capture;
    ads->startCompletion(status);
    // One line per adapter, giving its name, description and latency, in the order A then B.
    EXPECT_EQ(capture.lines(),
        QStringList({ "Adapter Name: ExampleAdapterA, Description: Ready, Latency: 0.250000",
            "Adapter Name: ExampleAdapterB, Description: Timeout, Latency: 1.500000" }));
}

} // namespace
} // namespace velomi
