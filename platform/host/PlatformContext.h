#pragma once

#include "platform/foundation/Bundle.h"
#include "platform/foundation/LocaleInfo.h"
#include "platform/foundation/Preferences.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/foundation/UrlOpener.h"
#include "platform/graphics/PictureDiskCache.h"
#include "platform/ui/AccessibilitySettings.h"

#include <memory>

namespace velomi {

// What the process gives its application, windows and screens instead of process-wide state:
// main makes it from the real process (forProcess), a test makes its own (the UI test driver's
// holds the test's arguments and a fixed region). The application keeps it and each window
// hands the accessibility settings to its tree; screens get it, or its parts, when made.
struct PlatformContext {
    ProcessInfo process;
    LocaleInfo locale { QString() };
    // Shared with whatever follows the desktop's settings into it.
    std::shared_ptr<AccessibilitySettings> accessibility = std::make_shared<AccessibilitySettings>();
    // Where each window's renderer keeps pictures for the next launch; none when null (the app
    // sets it, so tests never write the user's cache).
    std::shared_ptr<PictureDiskCache> pictures = nullptr;
    // The information list the app reads its version and name from.
    Bundle bundle = Bundle::main();
    // What hands links to the desktop's handlers; a test gives a recorder.
    std::shared_ptr<UrlOpener> urlOpener = std::make_shared<UrlOpener>();
    // The per-user preferences store: main's is in Preferences::defaultDirectory(), the UI test
    // driver's in its temporary folder. Every screen and service of the application shares it.
    std::shared_ptr<Preferences> preferences = nullptr;

    // The process's arguments and the system locale. Needs a Qt application.
    [[nodiscard]] static PlatformContext forProcess()
    {
        return { ProcessInfo::current(), LocaleInfo::system(), std::make_shared<AccessibilitySettings>() };
    }
};

} // namespace velomi
