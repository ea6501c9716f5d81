#pragma once

#include "platform/controllers/ControllerTypes.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/View.h"

#include <QImage>
#include <QRegion>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QKeyEvent;
class QPainter;

namespace velomi {

class DamageTracker;
class HostWindow;
class PresentationController;
class Renderer;
class Scene;
class ViewController;

struct WindowStyle {
    // A phone-sized window unless the host is told otherwise.
    Size defaultSize { 390, 844 };
    // The smallest size at which every screen still lays out without overlap (an empty list's
    // call to action stays above the banner) and no row title breaks inside a word.
    Size minimumSize { 360, 560 };
    Color background = Color::white();
    // The keyboard-focus ring: a line this wide, this far outside the focused view's shape.
    Color focusRingColor = Color::fromRgb255(0, 122, 255);
    double focusRingWidth = 2.5;
    double focusRingGap = 2;
};

enum class FocusMove { Next, Previous };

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
    [[nodiscard]] Size minimumSize() const { return m_style.minimumSize; }
    void resize(Size size);

    // The controller at the top: the last one presented over the root, or the root.
    [[nodiscard]] std::shared_ptr<ViewController> topViewController() const;
    // The status-bar style the top controller asks for (following childForStatusBarStyle).
    [[nodiscard]] StatusBarStyle statusBarStyle() const;

    // Escape: the presented controller's dismissing control acts (an alert's cancel, a sheet's
    // Close), else the presentation is dismissed as by the user. Returns whether anything happened.
    bool handleEscape();

    // --- Keyboard focus
    // The one view with keyboard focus (held weakly): the editing text, or the control, row or
    // tile Tab or a click last moved to; nullptr when none, or when it is behind a presentation.
    [[nodiscard]] std::shared_ptr<View> focusedView() const;
    // Focus hook: `observer(focused)` runs after every change of focusedView(). Returns an id.
    int addFocusObserver(std::function<void(const std::shared_ptr<View>&)> observer);
    void removeFocusObserver(int id);
    // Moves focus to a stop of focusChain() (a text begins editing), scrolling it into view, or
    // clears it (nullptr). False when the view is not a stop or a text refuses to change.
    bool setFocusedView(const std::shared_ptr<View>& view);
    bool moveFocus(FocusMove move);
    // The stops of the controller on top, in reading order: a presented sheet or alert owns
    // the keyboard and nothing behind it is a stop.
    [[nodiscard]] std::vector<std::shared_ptr<View>> focusChain() const;
    // The ring is drawn once the keyboard was used and until the pointer is.
    [[nodiscard]] bool isFocusRingVisible() const;
    void setFocusRingColor(const Color& color);
    // Whether keys may reach `view`: it is inside the controller on top.
    [[nodiscard]] bool acceptsKeyboardInput(const View& view) const;

    // --- Host input
    // A key goes to the editing text, then to the focused view and its superviews, then to the
    // controllers from the deepest visible one up to the one on top, then to the window's own
    // rules (Tab, arrows between stops, Escape, page keys, the Menu key). Returns whether it was used.
    bool handleKeyPress(const QKeyEvent& event);
    bool handleKeyRelease(const QKeyEvent& event);
    // A button press at `point` (window coordinates): focus follows the click, the ring hides.
    void pointerPressed(Point point);
    // The choices of the view under `point` (or of the focused view, for nullopt: the Menu
    // key) as a popup menu at the pointer (below the focused view); false when there are none.
    bool showContextMenu(std::optional<Point> point);
    [[nodiscard]] PointerStyle pointerStyleAt(Point point);
    // A wheel step nothing under the pointer used (a tab bar, a banner): the visible screen's
    // content scrolls. Returns whether anything moved.
    bool scrollContentByWheel(Point delta);
    // Brings focus up to date with the tree (a presentation came or went, the focused view
    // left) and places the ring; the host runs it each frame.
    void refreshFocus();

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
    [[nodiscard]] std::shared_ptr<View> keyboardRoot() const;
    [[nodiscard]] std::shared_ptr<ViewController> keyCommandController() const;
    bool performWindowKey(const QKeyEvent& event);
    void recordFocus(const std::shared_ptr<View>& view);
    // Moves focus to the arrival stop of a screen that just arrived under `root`, if one did.
    void focusArrivedScreen(const std::shared_ptr<View>& root);
    void notifyFocusIfChanged();
    void placeFocusRing();
    void revealFocusedView();
    // A presentation that has just arrived takes the keyboard (unless something in it has it).
    void focusArrivedPresentation();
    // Focus that was on a view which has left the focus chain moves to the nearest stop.
    void replaceLostFocus();

    WindowStyle m_style;
    std::weak_ptr<Scene> m_scene;
    std::shared_ptr<ViewController> m_root;
    std::unique_ptr<Renderer> m_renderer;
    std::unique_ptr<DamageTracker> m_damage;
    std::unique_ptr<HostWindow> m_host;
    std::shared_ptr<void> m_focusObservation;
    std::shared_ptr<void> m_textSizeObservation;
    bool m_visible = false;
    bool m_needsFrame = true;

    // Focus state: every view is held weakly, so a view that leaves simply stops being focused.
    struct SavedFocus {
        std::weak_ptr<ViewController> controller;
        std::weak_ptr<View> view;
    };
    std::weak_ptr<View> m_focused;
    // The heading an arriving screen gave focus to: no stop, yet focus stays on it.
    std::weak_ptr<View> m_arrivalHeading;
    // The focused view's superviews and the screen (deepest visible controller) it was in.
    std::vector<std::weak_ptr<View>> m_focusAncestors;
    std::weak_ptr<ViewController> m_focusController;
    Rect m_focusedFrame; // in the window, as it got focus
    std::weak_ptr<View> m_lastResponder;
    std::weak_ptr<View> m_notifiedFocus;
    std::weak_ptr<View> m_keyPressTarget;
    std::weak_ptr<PresentationController> m_focusedPresentation;
    // Where focus was under each controller, so it comes back when a presentation goes.
    std::vector<SavedFocus> m_savedFocus;
    std::vector<std::pair<int, std::function<void(const std::shared_ptr<View>&)>>> m_focusObservers;
    int m_nextFocusObserver = 1;
    bool m_keyboardInUse = false;
    std::shared_ptr<Layer> m_focusRing;
};

} // namespace velomi
