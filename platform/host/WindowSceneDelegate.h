#pragma once

#include <QUrl>
#include <memory>
#include <vector>

namespace velomi {

class Scene;
class SceneSession;
class Window;

struct SceneConnectionOptions {
    std::vector<QUrl> urls;
};

// A window scene's own hooks, which the app's scene delegate overrides. They are called in this
// order over the scene's life: willConnect, willEnterForeground, didBecomeActive, then (when its
// window closes) willResignActive, didEnterBackground, didDisconnect. Every hook does nothing
// unless overridden.
class WindowSceneDelegate {
public:
    virtual ~WindowSceneDelegate() = default;

    virtual void sceneWillConnect(const std::shared_ptr<Scene>& scene,
        const std::shared_ptr<SceneSession>& session, const SceneConnectionOptions& options);
    virtual void sceneDidDisconnect(Scene& scene);
    virtual void sceneDidBecomeActive(Scene& scene);
    virtual void sceneWillResignActive(Scene& scene);
    virtual void sceneWillEnterForeground(Scene& scene);
    virtual void sceneDidEnterBackground(Scene& scene);

    // The scene's window; the delegate keeps it alive.
    [[nodiscard]] std::shared_ptr<Window> window() const { return m_window; }
    void setWindow(std::shared_ptr<Window> window) { m_window = std::move(window); }

private:
    std::shared_ptr<Window> m_window;
};

} // namespace velomi
