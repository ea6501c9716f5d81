/*
 * Each connecting session gets a configuration whose delegate factory builds a
 * RootFactorySceneDelegate holding the same root factory. When the scene connects, that scene
 * delegate creates a window for the scene, installs the factory's controller as its root, keeps
 * the window and shows it.
 */
#include "platform/host/WindowApplicationDelegate.h"

#include "platform/controllers/ViewController.h"
#include "platform/host/Window.h"

namespace velomi {

std::shared_ptr<WindowApplicationDelegate> WindowApplicationDelegate::create(RootFactory makeRoot)
{
    // The constructor is protected, so std::make_shared cannot reach it and the object is built
    // with new.
    return std::shared_ptr<WindowApplicationDelegate>(new WindowApplicationDelegate(std::move(makeRoot)));
}

WindowApplicationDelegate::WindowApplicationDelegate(RootFactory makeRoot)
    : m_makeRoot(std::move(makeRoot))
{
}

SceneConfiguration WindowApplicationDelegate::configurationForConnecting(
    Application&, const SceneSession& session)
{
    // A local copy lets the lambda own the factory by value rather than capture this, so the
    // configuration does not depend on this delegate living on.
    auto makeRoot = m_makeRoot;
    return { QStringLiteral("Default Configuration"), session.role(),
        [makeRoot] { return std::make_shared<RootFactorySceneDelegate>(makeRoot); } };
}

RootFactorySceneDelegate::RootFactorySceneDelegate(WindowApplicationDelegate::RootFactory makeRoot)
    : m_makeRoot(std::move(makeRoot))
{
}

void RootFactorySceneDelegate::sceneWillConnect(
    const std::shared_ptr<Scene>& scene, const std::shared_ptr<SceneSession>&, const SceneConnectionOptions&)
{
    auto window = Window::create(scene);
    // An empty factory falls back to a plain new ViewController, so the window always gets a root.
    window->setRootViewController(m_makeRoot ? m_makeRoot() : ViewController::create());
    setWindow(window);
    window->makeKeyAndVisible();
}

} // namespace velomi
