#pragma once

#include "platform/host/PlatformContext.h"
#include "services/ComposerSupport.h"
#include "services/StandInLoadErrors.h"

#include <memory>

namespace velomi {

class RatingPrompt;

// What the app's launch and screens are given instead of reaching process-wide state: main builds
// it from the process (app/main.cpp), a test from its UI test driver's context with fakes. The
// application delegate keeps it; each scene hands it to the tab shell, which hands it, or its
// parts, to the screens it makes.
struct AppContext {
    PlatformContext platform;
    // The launch owns the rating prompt; the send screen only asks it, while it exists.
    std::weak_ptr<RatingPrompt> ratingPrompt {};
    // Whether the text-message and mail composers can send; shared by the screens made with it.
    std::shared_ptr<ComposerSupport> composers = std::make_shared<ComposerSupport>();
    // What the store sheet's and the consent form's loads fail with.
    std::shared_ptr<StandInLoadErrors> loadErrors = std::make_shared<StandInLoadErrors>();
};

} // namespace velomi
