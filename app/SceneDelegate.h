#pragma once

#include "platform/host/WindowSceneDelegate.h"

#include <memory>

namespace velomi {

class ViewController;

// The delegate of every window scene: a window whose root is a new tab shell, then, one
// main-queue turn later, the start-up announcement check with the remote configuration at hand.
// The other scene callbacks do nothing.
class SceneDelegate : public WindowSceneDelegate {
public:
    static std::shared_ptr<SceneDelegate> create();

    // Makes the window (key and visible) and stores it in window(), replacing the one held
    // before. The check is deferred only when the application delegate is the app's and has its
    // remote-configuration client.
    void sceneWillConnect(const std::shared_ptr<Scene>& scene, const std::shared_ptr<SceneSession>& session,
        const SceneConnectionOptions& options) override;

protected:
    SceneDelegate() = default;
};

} // namespace velomi
