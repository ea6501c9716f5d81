#pragma once

#include "library/Strings.h"
#include "platform/controllers/AlertController.h"
#include "platform/controllers/NavigationController.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/LocaleInfo.h"
#include "platform/foundation/Preferences.h"
#include "platform/host/UITestDriver.h"
#include "platform/host/WindowApplicationDelegate.h"
#include "resources/VelomiResources.h"
#include "services/MailComposer.h"
#include "services/RemoteConfig.h"
#include "services/StandInPresenter.h"
#include "settings/SettingsViewController.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/RecordingUrlOpener.h"

#include <QHash>
#include <QLocale>
#include <functional>
#include <memory>

namespace velomi::test {

// Remote values as a test sets them; keys without a value read false / empty.
class FakeRemoteConfig : public RemoteConfig {
public:
    void setDefaults(const QString&) override { }
    void fetch(FetchCompletion completion) override
    {
        if (completion)
            completion(RemoteConfigFetchStatus::Failure, std::nullopt);
    }
    void activate(ActivateCompletion completion) override
    {
        if (completion)
            completion(false, std::nullopt);
    }
    bool boolValue(const QString& key) const override { return bools.value(key, false); }
    QString stringValue(const QString& key) const override { return strings.value(key); }

    QHash<QString, bool> bools;
    QHash<QString, QString> strings;
};

// What a test sets up before the settings screen is built.
struct SettingsSetup {
    QString region = QStringLiteral("DE");
    bool hideBusinessRow = false;
    QString playLink = QStringLiteral("https://play.example/velomi");
    QString appStoreLink = QStringLiteral("https://store.example/velomi");
    // Runs with the preferences in the test's directory, before the screen is created.
    std::function<void(Preferences&)> preferences;
    Size windowSize { 390, 844 };
};

// The settings screen in a navigation controller as the window's root, offscreen, with English
// texts, version 3.1 build 42, a chosen region, links recorded and stand-in sheets recorded.
class SettingsHarness {
public:
    explicit SettingsHarness(const SettingsSetup& setup = {})
        : remoteConfig(std::make_shared<FakeRemoteConfig>())
        , opener(RecordingUrlOpener::stockDesktop())
        , presenter(std::make_shared<RecordingPresenter>())
    {
        initResources();
        Strings::installTranslations(QLocale(QLocale::English));
        remoteConfig->bools.insert(QStringLiteral("should_hide_experimental_v_2_3_3"), setup.hideBusinessRow);
        remoteConfig->strings.insert(QStringLiteral("share_play_store_url"), setup.playLink);
        remoteConfig->strings.insert(QStringLiteral("share_app_store_url"), setup.appStoreLink);
        UITestOptions options;
        options.bundle
            = Bundle()
                  .withInfoValue(QString::fromLatin1(Bundle::kShortVersionKey), QStringLiteral("3.1"))
                  .withInfoValue(QString::fromLatin1(Bundle::kVersionKey), QStringLiteral("42"));
        options.windowSize = setup.windowSize;
        options.regionCode = setup.region;
        driver = std::make_unique<UITestDriver>(options);
        tracking = std::make_shared<TrackingAuthorization>(preferences());
        if (setup.preferences)
            setup.preferences(preferences());
        driver->launch(WindowApplicationDelegate::create([this] {
            settings = SettingsViewController::create(context());
            navigation = NavigationController::create(settings);
            return navigation;
        }));
    }

    ~SettingsHarness()
    {
        driver.reset();
        Strings::removeTranslations();
    }

    // The driver's store, which the screens write.
    [[nodiscard]] Preferences& preferences() const { return *driver->context().preferences; }

    // The driver's context with this harness's remote values, opener, presenter and permission.
    [[nodiscard]] AppContext context() const
    {
        AppContext context { driver->context(), {}, composers };
        context.platform.urlOpener = opener;
        context.remoteConfig = remoteConfig;
        context.presenter = presenter;
        context.tracking = tracking;
        return context;
    }

    [[nodiscard]] std::shared_ptr<AlertController> presentedAlert() const
    {
        return std::dynamic_pointer_cast<AlertController>(driver->presentedViewController());
    }

    // Taps the action of the alert on screen whose title is `title`.
    bool chooseAlertAction(const QString& title)
    {
        const auto alert = presentedAlert();
        if (!alert)
            return false;
        for (const auto& action : alert->actions()) {
            if (action->title() == title) {
                alert->triggerAction(action);
                driver->advance(1);
                return true;
            }
        }
        return false;
    }

    std::shared_ptr<FakeRemoteConfig> remoteConfig;
    std::shared_ptr<RecordingUrlOpener> opener;
    std::shared_ptr<RecordingPresenter> presenter;
    std::shared_ptr<ComposerSupport> composers = std::make_shared<ComposerSupport>(opener);
    // Made on the driver's store.
    std::shared_ptr<TrackingAuthorization> tracking;
    std::unique_ptr<UITestDriver> driver;
    std::shared_ptr<SettingsViewController> settings;
    std::shared_ptr<NavigationController> navigation;
};

} // namespace velomi::test
