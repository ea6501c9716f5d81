#include "app/AppStartup.h"

#include "app/AppApplicationDelegate.h"
#include "app/AppDelegate.h"
#include "library/Strings.h"
#include "platform/foundation/Preferences.h"
#include "resources/VelomiResources.h"
#include "services/AppServicesClient.h"
#include "services/RemoteConfigClient.h"
#include "services/StandInMobileAds.h"
#include "services/StandInRatingPrompt.h"
#include "services/ToolkitStandInPresenter.h"

namespace velomi {

std::shared_ptr<AppApplicationDelegate> AppStartup::makeApplicationDelegate()
{
    initResources();
    Strings::installTranslations();
    // Fetched values live beside the preferences, wherever the store was pointed.
    RemoteConfig::setShared(RemoteConfigClient::create({ Preferences::standard().directory() }));
    StandInPresenter::setShared(ToolkitStandInPresenter::create());
    auto appDelegate = AppDelegate::create({ std::make_shared<AppServicesClient>(),
        std::make_shared<StandInMobileAds>(), std::make_shared<StandInRatingPrompt>() });
    return AppApplicationDelegate::create(std::move(appDelegate));
}

} // namespace velomi
