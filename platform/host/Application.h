#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/host/PlatformContext.h"

#include <QVariantMap>
#include <memory>
#include <vector>

namespace velomi {

class ApplicationDelegate;
class Scene;
class Window;

// The application: runs the delegate's launch, connects window scenes and keeps them, knows the
// key window. One per process (shared()); GUI thread only.
class Application {
public:
    static Application& shared();

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    [[nodiscard]] std::shared_ptr<ApplicationDelegate> delegate() const { return m_delegate; }

    // didFinishLaunching once, then one window scene connects. A second launch while scenes are
    // connected is a programming error and is ignored.
    void launch(const std::shared_ptr<ApplicationDelegate>& delegate, const QVariantMap& launchOptions = {});
    [[nodiscard]] bool isLaunched() const { return m_launched; }

    // Asks the delegate for a configuration, makes the scene and its delegate, and runs
    // willConnect, willEnterForeground and didBecomeActive. A configuration without a delegate
    // factory still connects the scene, with no delegate and no window.
    std::shared_ptr<Scene> connectScene();
    // willResignActive, didEnterBackground, didDisconnect; the scene and its windows go.
    void disconnectScene(const std::shared_ptr<Scene>& scene);
    [[nodiscard]] const std::vector<std::shared_ptr<Scene>>& connectedScenes() const { return m_scenes; }

    [[nodiscard]] std::shared_ptr<Window> keyWindow() const { return m_keyWindow.lock(); }
    void setKeyWindow(const std::shared_ptr<Window>& window) { m_keyWindow = window; }

    // Whether visible windows get a Qt window on screen (off for pure offscreen rendering).
    [[nodiscard]] bool hostWindowsEnabled() const { return m_hostWindows; }
    void setHostWindowsEnabled(bool enabled) { m_hostWindows = enabled; }

    // The safe-area insets new windows get: zero on a desktop; a host may set a phone's to preview
    // how screens keep clear of a notch and a home indicator.
    [[nodiscard]] const EdgeInsets& defaultSafeAreaInsets() const { return m_safeAreaInsets; }
    void setDefaultSafeAreaInsets(const EdgeInsets& insets) { m_safeAreaInsets = insets; }

    // What main (or the UI test driver) gave the application for its windows; set before launch.
    [[nodiscard]] const PlatformContext& context() const { return m_context; }
    void setContext(PlatformContext context) { m_context = std::move(context); }

    // Whether the event loop quits once a window has painted its first frame (start-up timing).
    [[nodiscard]] bool exitsAfterFirstFrame() const { return m_exitsAfterFirstFrame; }
    void setExitsAfterFirstFrame(bool exits) { m_exitsAfterFirstFrame = exits; }

    // Disconnects every scene and forgets the delegate, so a test can launch again.
    void terminate();

private:
    Application() = default;

    std::shared_ptr<ApplicationDelegate> m_delegate;
    std::vector<std::shared_ptr<Scene>> m_scenes;
    std::weak_ptr<Window> m_keyWindow;
    int m_nextSessionNumber = 1;
    bool m_launched = false;
    bool m_hostWindows = true;
    bool m_exitsAfterFirstFrame = false;
    PlatformContext m_context;
    EdgeInsets m_safeAreaInsets;
};

} // namespace velomi
