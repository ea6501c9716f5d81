#pragma once

#include "platform/host/ApplicationDelegate.h"
#include "platform/host/WindowSceneDelegate.h"

#include <functional>
#include <memory>

namespace velomi {

class ViewController;

// The plainest app: every window scene gets a window whose root is a new controller from
// `makeRoot`. For tests, the screenshot tour and timing; the app has its own delegates.
class WindowApplicationDelegate : public ApplicationDelegate {
public:
    using RootFactory = std::function<std::shared_ptr<ViewController>()>;

    static std::shared_ptr<WindowApplicationDelegate> create(RootFactory makeRoot);

    SceneConfiguration configurationForConnecting(
        Application& application, const SceneSession& session) override;

protected:
    explicit WindowApplicationDelegate(RootFactory makeRoot);

private:
    RootFactory m_makeRoot;
};

// Makes the window with a root from the factory when its scene connects.
class RootFactorySceneDelegate : public WindowSceneDelegate {
public:
    explicit RootFactorySceneDelegate(WindowApplicationDelegate::RootFactory makeRoot);
    void sceneWillConnect(const std::shared_ptr<Scene>& scene, const std::shared_ptr<SceneSession>& session,
        const SceneConnectionOptions& options) override;

private:
    WindowApplicationDelegate::RootFactory m_makeRoot;
};

} // namespace velomi
