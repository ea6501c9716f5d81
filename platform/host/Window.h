#pragma once

#include "platform/controllers/ControllerTypes.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/View.h"

#include <QImage>
#include <QRegion>

#include <memory>

class QPainter;

namespace velomi {

class DamageTracker;
class HostWindow;
class Renderer;
class Scene;
class ViewController;

struct WindowStyle {
    // A phone-sized window unless the host is told otherwise.
    Size defaultSize { 390, 844 };
    Color background = Color::white();
};

// The root of one scene's view tree: it holds the root view controller's view and, above it, the
// containers of presentations. Its size is the host window's; its safe-area insets are a setting
// of the host (zero on a desktop). Visible windows are painted by a HostWindow on screen.
class Window : public View {
public:
    static std::shared_ptr<Window> create(const std::shared_ptr<Scene>& scene, const WindowStyle& style = {});
    ~Window() override;

    [[nodiscard]] std::shared_ptr<Scene> windowScene() const { return m_scene.lock(); }

    [[nodiscard]] std::shared_ptr<ViewController> rootViewController() const { return m_root; }
    // The root controller's view fills the window; the old root leaves with its view.
    void setRootViewController(const std::shared_ptr<ViewController>& controller);

    // Shows the window (on screen through a host window) and makes it the key window of the
    // application; the root controller appears.
    void makeKeyAndVisible();
    [[nodiscard]] bool isKeyWindow() const;
    [[nodiscard]] bool isVisible() const { return m_visible; }

    void setSafeAreaInsets(const EdgeInsets& insets) { setRootSafeAreaInsets(insets); }
    void resize(Size size);

    // The controller at the top: the last one presented over the root, or the root.
    [[nodiscard]] std::shared_ptr<ViewController> topViewController() const;
    // The status-bar style the top controller asks for (following childForStatusBarStyle).
    [[nodiscard]] StatusBarStyle statusBarStyle() const;

    // Escape: an alert runs its cancel action, another presentation is dismissed as by the user.
    // Returns whether anything happened.
    bool handleEscape();

    // Lays the tree out and paints it into an image of the window's size at `devicePixelRatio`.
    [[nodiscard]] QImage renderImage(double devicePixelRatio);
    // Paints into a painter whose space is the window's (for the host window); only what reaches
    // the painter's clip.
    void render(QPainter& painter);
    // The device pixels of a target at `devicePixelRatio` whose picture changed since the last
    // call (the host's backing store: one caller). The whole window the first time, after
    // invalidateDamage() and when the ratio changes. Lays the tree out first.
    [[nodiscard]] QRegion takeDamage(double devicePixelRatio);
    void invalidateDamage();

    [[nodiscard]] HostWindow* hostWindow() const { return m_host.get(); }
    // Whether the window's pixels no longer match the tree (the host repaints then).
    [[nodiscard]] bool needsFrame() const { return m_needsFrame; }
    void frameDidRender() { m_needsFrame = false; }

    // Closes the host window and hides this window; the application disconnects its scene.
    void close();

protected:
    Window(const std::shared_ptr<Scene>& scene, const WindowStyle& style);
    void layoutSubviews() override;

private:
    void requestHostFrame();

    WindowStyle m_style;
    std::weak_ptr<Scene> m_scene;
    std::shared_ptr<ViewController> m_root;
    std::unique_ptr<Renderer> m_renderer;
    std::unique_ptr<DamageTracker> m_damage;
    std::unique_ptr<HostWindow> m_host;
    bool m_visible = false;
    bool m_needsFrame = true;
};

} // namespace velomi
