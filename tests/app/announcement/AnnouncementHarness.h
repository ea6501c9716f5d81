/*
 * Shared fixture for the announcement tests: a remote configuration that returns whatever text a
 * test stores under a key, and a harness that launches a test driver with a plain root screen, app
 * version 2.0.0, English and a link recorder. Tests fill config->strings, call check() to run
 * presentStartupAnnouncementIfNeeded and advance one tick, then read card(), seenID() or
 * openedLinks(). launch() must come first, since context(), card(), preferences() and check() all
 * go through driver.
 */
#pragma once

#include "app/StartupAnnouncementPresentation.h"
#include "app/StartupAnnouncementRule.h"
#include "app/StartupAnnouncementViewController.h"
#include "kit/PreferenceKeys.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Preferences.h"
#include "platform/host/UITestDriver.h"
#include "platform/host/Window.h"
#include "platform/host/WindowApplicationDelegate.h"
#include "resources/VelomiResources.h"
#include "services/AppContext.h"
#include "services/RemoteConfig.h"
#include "tests/support/RecordingUrlOpener.h"

#include <QDir>
#include <QHash>
#include <memory>

namespace velomi::test {

// The two configuration keys the check reads; tests store announcement JSON under them.
inline const QString kKillSwitchKey = QStringLiteral("kill_switch_ios");
inline const QString kAnnouncementKey = QStringLiteral("startup_announcement_ios");

// Remote configuration holding whatever announcement texts a test puts in.
class AnnouncementConfig final : public RemoteConfig {
public:
    // Fetching, activating and defaults do nothing, so the strings map is the only source of
    // values, and every boolean reads false.
    void setDefaults(const QString&) override { }
    void fetch(FetchCompletion) override { }
    void activate(ActivateCompletion) override { }
    bool boolValue(const QString&) const override { return false; }
    // QHash::value gives an empty QString for a key no test inserted.
    QString stringValue(const QString& key) const override { return strings.value(key); }

    // Public so tests can insert and replace texts directly between checks.
    QHash<QString, QString> strings;
};

// A plain screen as the window's root, app version 2.0.0, English as the first language and
// links recorded instead of opened.
class AnnouncementHarness {
public:
    AnnouncementHarness() { initResources(); }

    // Members are destroyed in reverse order of declaration, which would release root before
    // driver; resetting here ends the driver first.
    ~AnnouncementHarness() { driver.reset(); }

    void launch(const QStringList& arguments = {}, Size windowSize = { 390, 844 })
    {
        // A driver restores the process's state when it goes, so the old one goes first.
        driver.reset();
        UITestOptions options;
        options.arguments = arguments;
        options.windowSize = windowSize;
        options.preferredLanguages = QStringList { QStringLiteral("en-US") };
        options.bundle
            = Bundle().withInfoValue(QString::fromLatin1(Bundle::kShortVersionKey), QStringLiteral("2.0.0"));
        driver = std::make_unique<UITestDriver>(options);
        // The factory captures this to keep the root it makes, so the harness must outlive the
        // driver; the destructor makes sure it does.
        driver->launch(WindowApplicationDelegate::create([this] {
            root = ViewController::create();
            return root;
        }));
    }

    // One run of the check, then the presentation finishes.
    void check()
    {
        // Runs the check synchronously, then one tick lets any presentation it started finish.
        presentStartupAnnouncementIfNeeded(config, context());
        driver->advance(1);
    }

    // The driver's context, its links going to the recorder.
    [[nodiscard]] AppContext context() const
    {
        PlatformContext platform = driver->context();
        platform.urlOpener = opener;
        return AppContext { platform };
    }

    std::shared_ptr<StartupAnnouncementViewController> card() const
    {
        // Null when nothing is presented or the presented controller is not an announcement card.
        return std::dynamic_pointer_cast<StartupAnnouncementViewController>(
            driver->presentedViewController());
    }

    [[nodiscard]] Preferences& preferences() const { return *driver->context().preferences; }

    std::optional<QString> seenID() const
    {
        // nullopt when no id was ever stored, which is what the tests compare against when nothing
        // was seen.
        return preferences().string(QString::fromLatin1(PreferenceKeys::lastSeenStartupAnnouncementID));
    }

    QStringList openedLinks() const
    {
        QStringList links;
        for (const QUrl& url : opener->openedUrls())
            links.append(url.toString());
        return links;
    }

    bool saveTourStop(const QString& name)
    {
        const QString directory = QStringLiteral(VELOMI_TOUR_DIR);
        // mkpath also succeeds when the directory already exists; the snapshot is only attempted
        // once the directory is there.
        return QDir().mkpath(directory)
            && driver->saveSnapshot(QStringLiteral("%1/%2.png").arg(directory, name));
    }

    std::shared_ptr<AnnouncementConfig> config = std::make_shared<AnnouncementConfig>();
    std::shared_ptr<RecordingUrlOpener> opener = std::make_shared<RecordingUrlOpener>();
    std::unique_ptr<UITestDriver> driver;
    // Set by the window's root factory during launch; null before the first launch.
    std::shared_ptr<ViewController> root;
};

} // namespace velomi::test
