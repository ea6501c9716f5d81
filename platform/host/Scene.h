#pragma once

#include <memory>
#include <vector>

namespace velomi {

class WindowSceneDelegate;
class SceneSession;
class Window;

enum class SceneActivationState { Unattached, ForegroundInactive, ForegroundActive, Background };

// One connected instance of the app's interface. The scene keeps its delegate alive; the
// application keeps the scene alive while it is connected. The scene knows its windows weakly
// (the delegate owns them).
class Scene : public std::enable_shared_from_this<Scene> {
public:
    virtual ~Scene() = default;

    [[nodiscard]] std::shared_ptr<SceneSession> session() const { return m_session; }
    [[nodiscard]] std::shared_ptr<WindowSceneDelegate> delegate() const { return m_delegate; }
    [[nodiscard]] SceneActivationState activationState() const { return m_activationState; }
    // The windows made for this scene that are still alive, oldest first.
    [[nodiscard]] std::vector<std::shared_ptr<Window>> windows() const;

protected:
    explicit Scene(std::shared_ptr<SceneSession> session);

private:
    friend class Application;
    friend class Window;
    void setDelegate(std::shared_ptr<WindowSceneDelegate> delegate) { m_delegate = std::move(delegate); }
    void setActivationState(SceneActivationState state) { m_activationState = state; }
    void addWindow(const std::shared_ptr<Window>& window) { m_windows.push_back(window); }

    std::shared_ptr<SceneSession> m_session;
    std::shared_ptr<WindowSceneDelegate> m_delegate;
    std::vector<std::weak_ptr<Window>> m_windows;
    SceneActivationState m_activationState = SceneActivationState::Unattached;
};

} // namespace velomi
