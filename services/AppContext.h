#pragma once

#include "platform/host/PlatformContext.h"
#include "services/ComposerSupport.h"
#include "services/ConsentInformation.h"
#include "services/StandInAdNetwork.h"
#include "services/StandInLoadErrors.h"
#include "services/TrackingAuthorization.h"

#include <memory>

namespace velomi {

class RatingPrompt;
class RemoteConfig;
class StandInPresenter;

// What the app's launch and screens are given instead of reaching process-wide state: main builds
// it from the process (app/main.cpp), a test from its UI test driver's context with fakes. The
// application delegate keeps it; each scene hands it to the tab shell, which hands it, or its
// parts, to the screens it makes.
struct AppContext {
    PlatformContext platform;
    // The launch owns the rating prompt; the send screen only asks it, while it exists.
    std::weak_ptr<RatingPrompt> ratingPrompt {};
    // Whether the text-message and mail composers can send; shared by the screens made with it.
    std::shared_ptr<ComposerSupport> composers = std::make_shared<ComposerSupport>(platform.urlOpener);
    // What the store sheet's and the consent form's loads fail with.
    std::shared_ptr<StandInLoadErrors> loadErrors = std::make_shared<StandInLoadErrors>();
    // The launch makes the client; without one no remote value is read.
    std::shared_ptr<RemoteConfig> remoteConfig {};
    // Where the stand-ins show their sheets; without one every presentation fails.
    std::shared_ptr<StandInPresenter> presenter {};
    // The stand-ins' state: the consent answer, the advertising network, the tracking permission.
    // The answers are kept in the platform's store; a context without one has none.
    std::shared_ptr<ConsentInformation> consent
        = platform.preferences ? std::make_shared<ConsentInformation>(*platform.preferences) : nullptr;
    std::shared_ptr<StandInAdNetwork> adNetwork = std::make_shared<StandInAdNetwork>();
    std::shared_ptr<TrackingAuthorization> tracking
        = platform.preferences ? std::make_shared<TrackingAuthorization>(*platform.preferences) : nullptr;
};

} // namespace velomi
