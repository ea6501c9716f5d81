/*
 * Keeps the one application object and drives the scene lifecycle. launch runs the delegate's
 * didFinishLaunching and then connects one scene. connectScene asks the delegate for a
 * configuration, stores the scene and walks it to the active state, calling the scene delegate at
 * each step. disconnectScene walks a scene back down to unattached in reverse order, and terminate
 * disconnects every scene so that launch may run again.
 */
#include "platform/host/Application.h"

#include "platform/foundation/SystemLog.h"
#include "platform/host/ApplicationDelegate.h"
#include "platform/host/Scene.h"
#include "platform/host/SceneSession.h"
#include "platform/host/Window.h"
#include "platform/host/WindowSceneDelegate.h"

#include <QGuiApplication>
#include <algorithm>

namespace velomi {

Application& Application::shared()
{
    // Built on the first call; the constructor is private, so this is the only instance.
    static Application application;
    return application;
}

void Application::launch(
    const std::shared_ptr<ApplicationDelegate>& delegate, const QVariantMap& launchOptions)
{
    // Only terminate clears this flag, so a second launch before terminate changes nothing.
    if (m_launched) {
        systemLog(QStringLiteral("The application was launched already"));
        return;
    }
    m_launched = true;
    m_delegate = delegate;
    if (m_delegate)
        m_delegate->didFinishLaunching(*this, launchOptions);
    connectScene();
}

std::shared_ptr<Scene> Application::connectScene()
{
    // The counter is never reset, not even by terminate: sessions are named "scene-1", "scene-2"
    // and so on for the whole process.
    auto session = SceneSession::create(
        SceneRole::WindowApplication, QStringLiteral("scene-%1").arg(m_nextSessionNumber++));
    SceneConfiguration configuration;
    // Without an application delegate the default-constructed configuration is used.
    if (m_delegate)
        configuration = m_delegate->configurationForConnecting(*this, *session);
    session->setConfigurationName(configuration.name);
    auto scene = std::shared_ptr<Scene>(new Scene(session));
    if (configuration.makeDelegate)
        scene->setDelegate(configuration.makeDelegate());
    // Stored before the callbacks, so connectedScenes already lists the scene during
    // sceneWillConnect.
    m_scenes.push_back(scene);
    if (auto delegate = scene->delegate()) {
        delegate->sceneWillConnect(scene, session, {});
        // Each state is set before its callback, so the delegate sees the state the callback
        // announces.
        scene->setActivationState(SceneActivationState::ForegroundInactive);
        delegate->sceneWillEnterForeground(*scene);
        scene->setActivationState(SceneActivationState::ForegroundActive);
        delegate->sceneDidBecomeActive(*scene);
    } else {
        scene->setActivationState(SceneActivationState::ForegroundActive);
    }
    return scene;
}

void Application::disconnectScene(const std::shared_ptr<Scene>& scene)
{
    auto it = std::find(m_scenes.begin(), m_scenes.end(), scene);
    if (it == m_scenes.end())
        return;
    // Holds the scene alive: the caller's reference may be the vector element that the next line
    // erases.
    auto keep = scene;
    // Erased first, so the callbacks below no longer see the scene among the connected scenes.
    m_scenes.erase(it);
    if (auto delegate = scene->delegate()) {
        scene->setActivationState(SceneActivationState::ForegroundInactive);
        delegate->sceneWillResignActive(*scene);
        scene->setActivationState(SceneActivationState::Background);
        delegate->sceneDidEnterBackground(*scene);
        scene->setActivationState(SceneActivationState::Unattached);
        delegate->sceneDidDisconnect(*scene);
    } else {
        scene->setActivationState(SceneActivationState::Unattached);
    }
    // The key window is held weakly; it is cleared only when it belongs to this scene.
    for (const auto& window : scene->windows())
        if (window == keyWindow())
            m_keyWindow.reset();
    scene->setDelegate(nullptr);
}

void Application::terminate()
{
    // A copy, because disconnectScene erases from m_scenes while this loop walks it.
    const auto scenes = m_scenes;
    for (const auto& scene : scenes)
        disconnectScene(scene);
    m_delegate.reset();
    m_keyWindow.reset();
    m_launched = false;
}

} // namespace velomi
