#pragma once

#include "platform/host/ApplicationDelegate.h"

#include <functional>
#include <memory>

namespace velomi {

class AppDelegate;
class RemoteConfig;

// The application delegate the host runs: the launch sequence of AppDelegate, and the scene
// configuration "Default Configuration", whose scenes get a SceneDelegate.
class AppApplicationDelegate : public ApplicationDelegate,
                               public std::enable_shared_from_this<AppApplicationDelegate> {
public:
    using AnnouncementCheck = std::function<void(const std::shared_ptr<RemoteConfig>&)>;

    static constexpr char kDefaultConfigurationName[] = "Default Configuration";

    static std::shared_ptr<AppApplicationDelegate> create(std::shared_ptr<AppDelegate> appDelegate);

    [[nodiscard]] const std::shared_ptr<AppDelegate>& appDelegate() const { return m_appDelegate; }

    // Runs the launch sequence; always true.
    bool didFinishLaunching(Application& application, const QVariantMap& launchOptions) override;
    // "Default Configuration" with the role of the session; its scenes get a SceneDelegate.
    SceneConfiguration configurationForConnecting(
        Application& application, const SceneSession& session) override;

    // The start-up announcement check, the one place where it is called: once a scene has
    // connected and again after fetched values were activated.
    void checkStartupAnnouncement(const std::shared_ptr<RemoteConfig>& remoteConfig) const;
    // Replaces what the check runs (tests observe it through this).
    void setAnnouncementCheck(AnnouncementCheck check) { m_announcementCheck = std::move(check); }

protected:
    explicit AppApplicationDelegate(std::shared_ptr<AppDelegate> appDelegate);

private:
    std::shared_ptr<AppDelegate> m_appDelegate;
    AnnouncementCheck m_announcementCheck;
};

} // namespace velomi
