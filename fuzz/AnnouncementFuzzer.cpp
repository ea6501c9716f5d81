#include "app/StartupAnnouncement.h"
#include "app/StartupAnnouncementRule.h"
#include "fuzz/FuzzSupport.h"
#include "kit/PreferenceKeys.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Preferences.h"
#include "resources/VelomiResources.h"

using namespace velomi;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startApplication();
    initResources();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray json = fuzz::bytesOf(data, size);
    const auto announcement = StartupAnnouncement::decode(json);
    if (!announcement)
        return 0;
    // Decoding is a function of the bytes alone.
    VELOMI_FUZZ_CHECK(StartupAnnouncement::decode(json) == announcement);
    // One store per input: a store kept for the whole run would leave its writer thread running
    // into exit(), racing the destruction of Qt's globals it uses.
    Preferences preferences(fuzz::scratchDirectory());
    const bool due = shouldPresent(*announcement, preferences, Bundle::main());
    // Never due when switched off; once seen, due only when it may not be dismissed.
    VELOMI_FUZZ_CHECK(!due || announcement->enabled);
    if (announcement->id && due) {
        preferences.registerDefaults(
            { { QString::fromLatin1(PreferenceKeys::lastSeenStartupAnnouncementID), *announcement->id } });
        if (wasSeen(*announcement->id, preferences))
            VELOMI_FUZZ_CHECK(
                shouldPresent(*announcement, preferences, Bundle::main()) == announcement->blocking);
        preferences.registerDefaults(
            { { QString::fromLatin1(PreferenceKeys::lastSeenStartupAnnouncementID), QJsonValue() } });
    }
    for (const auto& text : { announcement->title, announcement->message, announcement->primaryButton,
             announcement->secondaryButton }) {
        if (text)
            (void)currentText(*text, QStringList { "de-AT", "en" });
    }
    return 0;
}
