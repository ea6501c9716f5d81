#include "app/AppApplicationDelegate.h"

#include "app/AppDelegate.h"
#include "app/SceneDelegate.h"
#include "app/StartupAnnouncementPresentation.h"

#include <map>

namespace velomi {

namespace {

// The scene manifest: which scene delegate each configuration name makes.
const std::map<QString, std::function<std::shared_ptr<WindowSceneDelegate>()>>& sceneManifest()
{
    static const std::map<QString, std::function<std::shared_ptr<WindowSceneDelegate>()>> manifest {
        { QString::fromLatin1(AppApplicationDelegate::kDefaultConfigurationName),
            [] { return SceneDelegate::create(); } },
    };
    return manifest;
}

} // namespace

std::shared_ptr<AppApplicationDelegate> AppApplicationDelegate::create(
    std::shared_ptr<AppDelegate> appDelegate)
{
    return std::shared_ptr<AppApplicationDelegate>(new AppApplicationDelegate(std::move(appDelegate)));
}

AppApplicationDelegate::AppApplicationDelegate(std::shared_ptr<AppDelegate> appDelegate)
    : m_appDelegate(std::move(appDelegate))
{
    // What the start-up announcement check runs unless a test replaces it.
    m_announcementCheck = [context = m_appDelegate ? m_appDelegate->context() : AppContext {}](
                              const std::shared_ptr<RemoteConfig>& remoteConfig) {
        presentStartupAnnouncementIfNeeded(remoteConfig, context);
    };
}

bool AppApplicationDelegate::didFinishLaunching(Application&, const QVariantMap&)
{
    if (!m_appDelegate)
        return true;
    // The application delegate lives as long as the process's application; the weak reference
    // only keeps a late activation from reaching a delegate a test has let go.
    m_appDelegate->setAnnouncementCheck(
        [weak = weak_from_this()](const std::shared_ptr<RemoteConfig>& remoteConfig) {
            if (auto self = weak.lock())
                self->checkStartupAnnouncement(remoteConfig);
        });
    return m_appDelegate->didFinishLaunching();
}

SceneConfiguration AppApplicationDelegate::configurationForConnecting(
    Application&, const SceneSession& session)
{
    const QString name = QString::fromLatin1(kDefaultConfigurationName);
    return { name, session.role(), sceneManifest().at(name) };
}

void AppApplicationDelegate::checkStartupAnnouncement(const std::shared_ptr<RemoteConfig>& remoteConfig) const
{
    const auto check = m_announcementCheck;
    if (check)
        check(remoteConfig);
}

} // namespace velomi
