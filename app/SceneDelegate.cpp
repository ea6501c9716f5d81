/*
 * Connects each application-role window scene by making a window whose root is a new tab shell,
 * built with the launch's context. It then queues the start-up announcement check on the main
 * queue, so the check runs one turn after the window is made key and visible.
 */
#include "app/SceneDelegate.h"

#include "app/AppApplicationDelegate.h"
#include "app/AppDelegate.h"
#include "app/RootTabBarController.h"
#include "kit/Theme.h"
#include "platform/foundation/MainQueue.h"
#include "platform/host/Application.h"
#include "platform/host/Scene.h"
#include "platform/host/SceneSession.h"
#include "platform/host/Window.h"

namespace velomi {

std::shared_ptr<SceneDelegate> SceneDelegate::create()
{
    return std::shared_ptr<SceneDelegate>(new SceneDelegate());
}

void SceneDelegate::sceneWillConnect(const std::shared_ptr<Scene>& scene,
    const std::shared_ptr<SceneSession>& session, const SceneConnectionOptions&)
{
    // A missing scene or session, or a scene of any other role, gets no window and no check.
    if (!scene || !session || session->role() != SceneRole::WindowApplication)
        return;
    auto application = std::dynamic_pointer_cast<AppApplicationDelegate>(Application::shared().delegate());
    // The launch's context when the app launched; a bare host gives its own.
    const AppContext context = application && application->appDelegate()
        ? application->appDelegate()->context()
        : AppContext { Application::shared().context() };
    auto root = RootTabBarController::create(context);
    auto window = Window::create(scene);
    window->setFocusRingColor(Theme::accent());
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    setWindow(window);

    // The check needs the app's own delegate and its remote-configuration client. Without either,
    // the scene ends with just its window.
    auto remoteConfig
        = application && application->appDelegate() ? application->appDelegate()->remoteConfig() : nullptr;
    if (!remoteConfig)
        return;
    // The delegate is held weakly, so the queued block neither keeps it alive nor calls it once it
    // is gone. The client pointer is captured by value.
    MainQueue::main().async([weak = std::weak_ptr<AppApplicationDelegate>(application), remoteConfig] {
        if (auto delegate = weak.lock())
            delegate->checkStartupAnnouncement(remoteConfig);
    });
}

} // namespace velomi
