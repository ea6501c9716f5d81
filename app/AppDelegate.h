#pragma once

#include "kit/LaunchArguments.h"
#include "services/AppContext.h"
#include "services/RemoteConfig.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace velomi {

class AppServices;
class MobileAds;
class RatingPrompt;
struct AdsInitializationStatus;

// The outside components the launch sequence calls. The remote-configuration client is the
// application context's.
struct LaunchComponents {
    std::shared_ptr<AppServices> appServices;
    std::shared_ptr<MobileAds> mobileAds;
    std::shared_ptr<RatingPrompt> ratingPrompt;
};

// The application delegate: runs the launch sequence once per process and keeps the
// remote-configuration client for the scenes.
class AppDelegate : public std::enable_shared_from_this<AppDelegate> {
public:
    using AnnouncementCheck = std::function<void(const std::shared_ptr<RemoteConfig>&)>;

    static std::shared_ptr<AppDelegate> create(LaunchComponents components, AppContext context);

    // The launch sequence; always true.
    bool didFinishLaunching();

    // What main (or a test) gave the launch; the scenes hand it to their screens.
    [[nodiscard]] const AppContext& context() const { return m_context; }

    // Set by the launch sequence and kept for the life of the process.
    std::shared_ptr<RemoteConfig> remoteConfig() const { return m_remoteConfig; }

    // Runs after fetched values were activated, with remoteConfig().
    void setAnnouncementCheck(AnnouncementCheck check) { m_announcementCheck = std::move(check); }

    // True when one process argument equals text as a whole.
    [[nodiscard]] bool hasLaunchArgument(const QString& text) const;
    // Removes the six keys a UI test starts without.
    static void resetForUITesting(Preferences& preferences);
    // Stores the three sample messages and the calling code "+1".
    static void seedScreenshotData(Preferences& preferences);
    static const QStringList& screenshotSampleMessages();
    // One log line per adapter; safe on any thread.
    static void logAdapterStatuses(const AdsInitializationStatus& status);

    // Completion of the launch fetch; does nothing once the delegate is gone. Safe on any
    // thread: activation is handed to the main queue.
    static void handleRemoteConfigFetch(const std::weak_ptr<AppDelegate>& delegate,
        RemoteConfigFetchStatus status, const std::optional<RemoteConfigError>& error);

protected:
    AppDelegate(LaunchComponents components, AppContext context);

private:
    void activateRemoteConfigAndPresent();

    LaunchComponents m_components;
    AppContext m_context;
    std::shared_ptr<RemoteConfig> m_remoteConfig;
    AnnouncementCheck m_announcementCheck;
};

} // namespace velomi
