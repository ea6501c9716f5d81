#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/host/PlatformContext.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>

namespace velomi {

class ApplicationDelegate;
class TestClock;
class View;
class ViewController;
class Window;

struct UITestOptions {
    // Launch arguments after the executable's path, e.g. "--ui-testing", "--ui-testing-reset".
    QStringList arguments;
    Size windowSize { 390, 844 };
    EdgeInsets safeAreaInsets;
    // Scale of snapshots (the renderer's device pixel ratio).
    double snapshotScale = 2;
    // The locale's region and preferred languages; the system's when absent.
    std::optional<QString> regionCode;
    std::optional<QStringList> preferredLanguages;
    // The information list (version, name) the app reads.
    Bundle bundle = Bundle::main();
};

// Runs the app in-process for a test, offscreen: a context of its own (launch arguments and region
// as given, accessibility settings at their defaults) given to the application, preferences in a temporary
// directory, animations and the main queue on a virtual clock. Finds views by accessibility identifier or
// label, and taps, types, swipes and scrolls by sending Qt input events to the host window, the same path a
// person's mouse and keyboard take. Every action settles afterwards: main-queue work and animations run until
// nothing is left to do now.
class UITestDriver {
public:
    explicit UITestDriver(UITestOptions options = {});
    ~UITestDriver();

    UITestDriver(const UITestDriver&) = delete;
    UITestDriver& operator=(const UITestDriver&) = delete;

    // Launches the application with the delegate; its first scene's window becomes the driver's.
    void launch(const std::shared_ptr<ApplicationDelegate>& delegate);
    [[nodiscard]] std::shared_ptr<Window> window() const;
    [[nodiscard]] const std::shared_ptr<TestClock>& clock() const { return m_clock; }
    [[nodiscard]] QString preferencesDirectory() const { return m_preferences.path(); }
    // The context the application runs with; a test builds its screens' context from it.
    [[nodiscard]] const PlatformContext& context() const { return m_context; }
    // The context's store, in preferencesDirectory().
    [[nodiscard]] Preferences& preferences() const { return *m_context.preferences; }

    // The front-most visible view with this identifier or label; nullptr when there is none.
    [[nodiscard]] std::shared_ptr<View> find(const QString& identifier) const;
    [[nodiscard]] std::shared_ptr<View> findByLabel(const QString& label) const;
    [[nodiscard]] bool exists(const QString& identifier) const { return find(identifier) != nullptr; }

    // Taps the centre of the view (or the point, window coordinates). False when the view is
    // missing.
    bool tap(const std::shared_ptr<View>& view);
    bool tap(const QString& identifier) { return tap(find(identifier)); }
    bool tapLabel(const QString& label) { return tap(findByLabel(label)); }
    void tapAt(Point point);
    // A drag from `from` to `to` (window coordinates) in `steps` moves over `duration` seconds.
    void swipe(Point from, Point to, int steps = 12, double duration = 0.25);
    // A drag from the leading edge of the window across `distance` points.
    void swipeFromLeadingEdge(double distance, double y = -1);
    // Wheel scrolling over the view; positive `dy` moves the content up (shows what is below).
    void scroll(const std::shared_ptr<View>& view, double dy);
    // Types into the focused view, one key event per character.
    void typeText(const QString& text);
    // Presses and releases a key as a keyboard does (Space carries its text).
    void pressKey(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Presses `qtKey` until `done()` holds, at most `limit` times; returns whether it held.
    bool pressKeyUntil(int qtKey, const std::function<bool()>& done, int limit = 60);
    // A right-click on the centre of the view (the context menu).
    bool rightClick(const std::shared_ptr<View>& view);
    bool rightClickAt(Point point);
    // The view with keyboard focus in the window.
    [[nodiscard]] std::shared_ptr<View> focusedView() const;

    // Runs main-queue work and animations until nothing is due now.
    void settle();
    // Moves the virtual clock (timed work runs), then settles.
    void advance(double seconds);

    // What the view shows: a label's text, a button's current title, else its accessibility
    // value or label.
    [[nodiscard]] static QString text(const View& view);
    [[nodiscard]] static bool isEnabled(const View& view);
    [[nodiscard]] static bool isSelected(const View& view);
    // The controller presented on top of the root; nullptr when nothing is presented.
    [[nodiscard]] std::shared_ptr<ViewController> presentedViewController() const;
    [[nodiscard]] std::shared_ptr<ViewController> rootViewController() const;

    [[nodiscard]] QImage snapshot();
    // Saves a PNG; returns false when it could not be written.
    bool saveSnapshot(const QString& path);

private:
    void sendMouse(int type, Point point);

    UITestOptions m_options;
    PlatformContext m_context;
    QTemporaryDir m_preferences;
    std::shared_ptr<TestClock> m_clock;
    std::weak_ptr<Window> m_window;
};

} // namespace velomi
