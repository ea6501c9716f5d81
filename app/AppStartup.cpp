#include "app/AppStartup.h"

#include "app/AppApplicationDelegate.h"
#include "app/AppDelegate.h"
#include "library/Strings.h"
#include "platform/foundation/Preferences.h"
#include "platform/host/HostWindow.h"
#include "resources/VelomiResources.h"
#include "send/PhoneNumberLibraryLoad.h"
#include "send/SendScreenHandOffInstall.h"
#include "send/ViewController.h"
#include "services/AppServicesClient.h"
#include "services/RemoteConfigClient.h"
#include "services/StandInMobileAds.h"
#include "services/StandInRatingPrompt.h"
#include "services/ToolkitStandInPresenter.h"

namespace velomi {

std::shared_ptr<AppApplicationDelegate> AppStartup::makeApplicationDelegate(const AppContext& context)
{
    initResources();
    Strings::installTranslations();
    // The first frame shows a flag from a table; the library is needed only once a person types.
    HostWindow::afterFirstFrame([] { PhoneNumberLibraryLoad::begin(); });
    AppContext launchContext = context;
    // Fetched values live beside the preferences, wherever the store was pointed.
    launchContext.remoteConfig
        = RemoteConfigClient::create({ launchContext.platform.preferences->directory() });
    launchContext.presenter = ToolkitStandInPresenter::create();
    // The library hands texts to whichever send screen roots the first tab when it is asked to,
    // so one installation before any window serves every scene.
    send::installSendScreenHandOff();
    // The launch owns the rating prompt; the send screen only asks it, through a weak reference.
    auto ratingPrompt = std::make_shared<StandInRatingPrompt>(
        launchContext.presenter, launchContext.platform.urlOpener, *launchContext.platform.preferences);
    launchContext.ratingPrompt = ratingPrompt;
    auto appDelegate
        = AppDelegate::create({ std::make_shared<AppServicesClient>(), std::make_shared<StandInMobileAds>(),
                                  std::move(ratingPrompt) },
            std::move(launchContext));
    return AppApplicationDelegate::create(std::move(appDelegate));
}

} // namespace velomi
