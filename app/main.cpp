#include "app/AppDelegate.h"
#include "resources/VelomiResources.h"
#include "services/AppServices.h"
#include "services/MobileAds.h"
#include "services/RatingPrompt.h"
#include "services/RemoteConfig.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

using namespace velomi;

// Until the outside components have their stand-ins, the launch sequence calls these, which
// accept every call and never complete.
class IdleAppServices final : public AppServices {
public:
    void configure() override { }
};

class IdleRemoteConfig final : public RemoteConfig {
public:
    void setDefaults(const QString&) override { }
    void fetch(FetchCompletion) override { }
    void activate(ActivateCompletion) override { }
    bool boolValue(const QString&) const override { return false; }
    QString stringValue(const QString&) const override { return {}; }
};

class IdleMobileAds final : public MobileAds {
public:
    void setTestDeviceIdentifiers(const QStringList&) override { }
    void start(std::function<void(const AdsInitializationStatus&)>) override { }
};

class IdleRatingPrompt final : public RatingPrompt {
public:
    void configure(const RatingPromptSettings&) override { }
    void appLaunched() override { }
    void showPromptIfNeeded() override { }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Velomi"));
    velomi::initResources();

    RemoteConfig::setShared(std::make_shared<IdleRemoteConfig>());
    auto delegate = AppDelegate::create({ std::make_shared<IdleAppServices>(), std::make_shared<IdleMobileAds>(),
                                          std::make_shared<IdleRatingPrompt>() });
    delegate->didFinishLaunching();

    std::puts("Velomi launched; its window comes with the interface toolkit, not built yet.");
    return 0;
}
