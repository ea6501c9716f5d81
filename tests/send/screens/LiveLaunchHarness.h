#pragma once

#include "SendScreenHarness.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Preferences.h"
#include "services/ConsentForm.h"
#include "services/ConsentInformation.h"
#include "services/RemoteConfig.h"
#include "services/StandInAdNetwork.h"

#include <functional>

namespace velomi::test {

// Remote configuration with fixed values and no network: only the ads flag can be set.
class FixedRemoteConfig : public RemoteConfig {
public:
    void setDefaults(const QString&) override { }
    void fetch(FetchCompletion) override { }
    void activate(ActivateCompletion) override { }
    bool boolValue(const QString& key) const override
    {
        return showAds && key == QString::fromLatin1(SendActions::kShowAdsRemoteKey);
    }
    QString stringValue(const QString&) const override { return {}; }

    bool showAds = false;
};

// The tab shell launched as a person starts the app, without the UI-test arguments: the send
// screen's consent flow, interstitials and app-start handling run. The stand-ins start from
// their defaults (consent required, ads fill); `beforeLaunch` runs with the preferences of the
// launch already in place, so it can seed them and set the behaviour of the harness's stand-ins.
class LiveLaunchHarness {
public:
    // The store sheet's and consent form's loads fail with `loadErrors`; the app's version and
    // name are `bundle`'s.
    explicit LiveLaunchHarness(const std::function<void(LiveLaunchHarness&)>& beforeLaunch = {},
        bool showAds = false,
        std::shared_ptr<StandInLoadErrors> loadErrors = std::make_shared<StandInLoadErrors>(),
        Bundle bundle = Bundle::main())
        : opener(std::make_shared<RecordingUrlOpener>(QSet<QString> { QStringLiteral("whatsapp") }))
        , presenter(std::make_shared<RecordingPresenter>())
        , remoteConfig(std::make_shared<FixedRemoteConfig>())
        , loadErrors(std::move(loadErrors))
    {
        UITestOptions options;
        options.regionCode = QStringLiteral("US");
        options.bundle = std::move(bundle);
        driver = std::make_unique<UITestDriver>(options);
        consent = std::make_shared<ConsentInformation>(preferences());
        composers->setAnswer(QStringLiteral("sms:"), true);
        remoteConfig->showAds = showAds;
        if (beforeLaunch)
            beforeLaunch(*this);
        driver->launch(WindowApplicationDelegate::create([this] {
            shell = RootTabBarController::create(context());
            return shell;
        }));
    }

    ~LiveLaunchHarness() { driver.reset(); }

    // The driver's store, which the screens write.
    [[nodiscard]] Preferences& preferences() const { return *driver->context().preferences; }

    // The driver's context with this harness's stand-ins.
    [[nodiscard]] AppContext context() const
    {
        AppContext context { driver->context(), {}, composers, loadErrors };
        context.platform.urlOpener = opener;
        context.remoteConfig = remoteConfig;
        context.presenter = presenter;
        context.consent = consent;
        context.adNetwork = adNetwork;
        return context;
    }

    std::shared_ptr<send::ViewController> sendScreen() const
    {
        const auto navigation
            = std::dynamic_pointer_cast<NavigationController>(shell->viewControllers().at(0));
        return std::dynamic_pointer_cast<send::ViewController>(navigation->viewControllers().at(0));
    }

    // The stand-in sheets of one kind shown so far.
    std::vector<RecordingPresenter::Shown*> shownSheets(StandInSheet::Kind kind)
    {
        std::vector<RecordingPresenter::Shown*> sheets;
        for (auto& shown : presenter->shown)
            if (shown.sheet.kind == kind)
                sheets.push_back(&shown);
        return sheets;
    }

    std::shared_ptr<RecordingUrlOpener> opener;
    std::shared_ptr<RecordingPresenter> presenter;
    std::shared_ptr<ComposerSupport> composers = std::make_shared<ComposerSupport>(opener);
    std::shared_ptr<FixedRemoteConfig> remoteConfig;
    std::shared_ptr<StandInLoadErrors> loadErrors;
    // Made on the driver's store.
    std::shared_ptr<ConsentInformation> consent;
    std::shared_ptr<StandInAdNetwork> adNetwork = std::make_shared<StandInAdNetwork>();
    std::unique_ptr<UITestDriver> driver;
    std::shared_ptr<RootTabBarController> shell;
};

} // namespace velomi::test
