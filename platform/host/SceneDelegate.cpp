/*
 * Gives the scene connection, disconnection, activation and foreground callbacks empty bodies:
 * each ignores its arguments and does nothing.
 */
#include "platform/host/SceneDelegate.h"

namespace velomi {

void SceneDelegate::sceneWillConnect(const std::shared_ptr<Scene>&, const std::shared_ptr<SceneSession>&,
                                     const SceneConnectionOptions&)
{
}

void SceneDelegate::sceneDidDisconnect(Scene&) { }
void SceneDelegate::sceneDidBecomeActive(Scene&) { }
void SceneDelegate::sceneWillResignActive(Scene&) { }
void SceneDelegate::sceneWillEnterForeground(Scene&) { }
void SceneDelegate::sceneDidEnterBackground(Scene&) { }

} // namespace velomi
