/*
 * Gives every scene hook an empty default body, so a subclass overrides only the hooks it needs.
 */
#include "platform/host/WindowSceneDelegate.h"

namespace velomi {

// The default makes no window, so window() stays null unless an override calls setWindow.
void WindowSceneDelegate::sceneWillConnect(
    const std::shared_ptr<Scene>&, const std::shared_ptr<SceneSession>&, const SceneConnectionOptions&)
{
}

void WindowSceneDelegate::sceneDidDisconnect(Scene&) { }
void WindowSceneDelegate::sceneDidBecomeActive(Scene&) { }
void WindowSceneDelegate::sceneWillResignActive(Scene&) { }
void WindowSceneDelegate::sceneWillEnterForeground(Scene&) { }
void WindowSceneDelegate::sceneDidEnterBackground(Scene&) { }

} // namespace velomi
