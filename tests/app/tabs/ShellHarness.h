#pragma once

#include "app/RootTabBarController.h"
#include "platform/host/UITestDriver.h"
#include "platform/host/Window.h"
#include "platform/host/WindowApplicationDelegate.h"
#include "resources/VelomiResources.h"
#include "services/RemoteConfig.h"
#include "services/StandInAdNetwork.h"

#include <QDir>
#include <QHash>
#include <memory>

namespace velomi::test {

// Remote configuration as a test sets it: the ads flag and any string values.
class SettableRemoteConfig final : public RemoteConfig {
public:
    static constexpr char kShowAdsKey[] = "should_show_ads_ios_v_3_0_0";

    void setDefaults(const QString&) override { }
    void fetch(FetchCompletion) override { }
    void activate(ActivateCompletion) override { }
    bool boolValue(const QString& key) const override
    {
        return key == QLatin1String(kShowAdsKey) ? showAds : false;
    }
    QString stringValue(const QString& key) const override { return strings.value(key); }

    bool showAds = true;
    QHash<QString, QString> strings;
};

// The tab shell as the window's root, with a settable remote configuration and a stand-in ad
// network of its own that fills every banner unless told otherwise.
class ShellHarness {
public:
    ShellHarness() { initResources(); }

    ~ShellHarness() { driver.reset(); }

    // `platform` with this harness's remote configuration and ad network.
    [[nodiscard]] AppContext context(const PlatformContext& platform) const
    {
        AppContext context { platform };
        context.remoteConfig = config;
        context.adNetwork = adNetwork;
        return context;
    }

    void launch(const QStringList& arguments = {}, Size windowSize = { 390, 844 }, EdgeInsets safeArea = {})
    {
        // A driver restores the process's state when it goes, so the old one goes first.
        driver.reset();
        UITestOptions options;
        options.arguments = arguments;
        options.windowSize = windowSize;
        options.safeAreaInsets = safeArea;
        driver = std::make_unique<UITestDriver>(options);
        driver->launch(WindowApplicationDelegate::create([this] {
            shell = RootTabBarController::create(context(driver->context()));
            return shell;
        }));
        layOut();
    }

    // A change made during a layout pass (the slot's height) is laid out in the next one.
    void layOut()
    {
        driver->settle();
        driver->window()->layoutIfNeeded();
    }

    bool saveTourStop(const QString& name)
    {
        const QString directory = QStringLiteral(VELOMI_TOUR_DIR);
        return QDir().mkpath(directory)
            && driver->saveSnapshot(QStringLiteral("%1/%2.png").arg(directory, name));
    }

    std::shared_ptr<SettableRemoteConfig> config = std::make_shared<SettableRemoteConfig>();
    std::shared_ptr<StandInAdNetwork> adNetwork = std::make_shared<StandInAdNetwork>();
    std::unique_ptr<UITestDriver> driver;
    std::shared_ptr<RootTabBarController> shell;
};

} // namespace velomi::test
