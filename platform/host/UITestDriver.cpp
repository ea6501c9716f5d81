/*
 * Runs the application in-process for a test and drives it with synthetic Qt input. The
 * constructor builds a context of its own and installs it in the shared Application, and points
 * the main queue and the animator at a virtual clock; the destructor undoes this in the opposite
 * order. Each input action sends Qt events synchronously to the host window and then calls
 * settle(), which pumps events, drains the main queue, lays out and refreshes focus until nothing
 * ran and no animation is running. Queries search the window's tree, front-most visible view
 * first, so launch() must come before any action.
 */
#include "platform/host/UITestDriver.h"

#include "platform/controllers/ViewController.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/Preferences.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/foundation/TestClock.h"
#include "platform/host/Application.h"
#include "platform/host/HostWindow.h"
#include "platform/host/Scene.h"
#include "platform/host/Window.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <functional>

namespace velomi {

namespace {

// A settle gives up after this many frames, so a looping animation cannot hang a test.
constexpr int kMaxSettleFrames = 2000;
// One 60 Hz frame: each settle pass with an animation running moves the clock this much, so the
// frame cap bounds a settle to about 33 seconds of virtual time.
constexpr double kFrame = 1.0 / 60.0;

// A view counts as shown only if it is not hidden and its alpha is above 0.01; a near-transparent
// view is treated as hidden.
bool isShown(const View& view)
{
    return !view.isHidden() && view.alpha() > 0.01;
}

// Front-most first: later subviews are searched before earlier ones.
std::shared_ptr<View> findFrontMost(
    const std::shared_ptr<View>& view, const std::function<bool(const View&)>& match)
{
    // A hidden view prunes its whole subtree. Descendants are tried before the view itself, so a
    // matching child wins over a matching ancestor, and the window itself can match.
    if (!view || !isShown(*view))
        return nullptr;
    const auto& subviews = view->subviews();
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it)
        if (auto hit = findFrontMost(*it, match))
            return hit;
    return match(*view) ? view : nullptr;
}

} // namespace

// The process arguments start with "velomi" in the executable's place, followed by the test's
// arguments. The region and the languages each fall back to the system's on their own.
UITestDriver::UITestDriver(UITestOptions options)
    : m_options(std::move(options))
    , m_context { ProcessInfo(QStringList { QStringLiteral("velomi") } + m_options.arguments),
        LocaleInfo(m_options.regionCode.value_or(LocaleInfo::system().regionCode()),
            m_options.preferredLanguages.value_or(LocaleInfo::system().preferredLanguages())),
        std::make_shared<AccessibilitySettings>(), nullptr, m_options.bundle }
    , m_clock(TestClock::create())
{
    // Set here rather than in the initializer list because m_preferences is declared after
    // m_context, so the temporary directory only exists once the body runs.
    m_context.preferences = std::make_shared<Preferences>(m_preferences.path());
    Application::shared().setContext(m_context);
    MainQueue::main().useTestClock(m_clock);
    Animator::useTestClock(m_clock);
    Application::shared().setHostWindowsEnabled(true);
}

UITestDriver::~UITestDriver()
{
    // Queued main-queue work is discarded before the clocks are detached, so nothing left over
    // runs against the real clock or a cleared context.
    Application::shared().terminate();
    MainQueue::main().discardAll();
    MainQueue::main().useTestClock(nullptr);
    Animator::useTestClock(nullptr);
    Application::shared().setContext({});
    // Everything the test changed is on disk before the temporary folder goes.
    m_context.preferences->flush();
}

void UITestDriver::launch(const std::shared_ptr<ApplicationDelegate>& delegate)
{
    Application::shared().launch(delegate);
    // Without a key window, the loops keep the last window of the last connected scene.
    auto window = Application::shared().keyWindow();
    if (!window) {
        for (const auto& scene : Application::shared().connectedScenes())
            for (const auto& w : scene->windows())
                window = w;
    }
    m_window = window;
    if (window) {
        // Size and insets are applied to both the tree's window and its host window, whose size is
        // truncated to whole pixels, then settle lets launch-time work finish.
        window->setSafeAreaInsets(m_options.safeAreaInsets);
        window->resize(m_options.windowSize);
        if (auto host = window->hostWindow())
            host->resize(int(m_options.windowSize.width), int(m_options.windowSize.height));
    }
    settle();
}

std::shared_ptr<Window> UITestDriver::window() const
{
    return m_window.lock();
}

std::shared_ptr<View> UITestDriver::find(const QString& identifier) const
{
    return findFrontMost(window(), [&](const View& v) { return v.accessibilityIdentifier() == identifier; });
}

std::shared_ptr<View> UITestDriver::findByLabel(const QString& label) const
{
    return findFrontMost(window(), [&](const View& v) { return v.accessibilityLabel() == label; });
}

// `type` is a QEvent::Type passed as an int. A press has the left button as both the acting and
// the held button; a move acts with no button but keeps the left one held, so it reads as a drag;
// a release acts with the left button and leaves none held. The local and window positions are the
// same point. The caller settles.
void UITestDriver::sendMouse(int type, Point point)
{
    auto w = window();
    if (!w || !w->hostWindow())
        return;
    const auto eventType = QEvent::Type(type);
    const Qt::MouseButton button = eventType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = eventType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(eventType, point.toQPointF(), point.toQPointF(), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w->hostWindow(), &event);
}

bool UITestDriver::tap(const std::shared_ptr<View>& view)
{
    if (!view)
        return false;
    // Taps the centre of the view's bounds, converted into window coordinates.
    const Point center = view->convert(view->bounds().center(), nullptr);
    tapAt(center);
    return true;
}

void UITestDriver::tapAt(Point point)
{
    // The press and the release are sent with no clock advance between them, so the tap takes no
    // time.
    sendMouse(QEvent::MouseButtonPress, point);
    sendMouse(QEvent::MouseButtonRelease, point);
    settle();
}

void UITestDriver::swipe(Point from, Point to, int steps, double duration)
{
    // A step count below 1 becomes a single move straight to `to`. With 12 steps over 0.25 s, each
    // move comes after 0.25 / 12 ≈ 0.021 s of virtual time, move i is at fraction i / 12, and the
    // last move lands exactly on `to`.
    steps = std::max(1, steps);
    sendMouse(QEvent::MouseButtonPress, from);
    for (int i = 1; i <= steps; ++i) {
        m_clock->advance(duration / steps);
        const double t = double(i) / steps;
        sendMouse(QEvent::MouseMove, Point { from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t });
    }
    sendMouse(QEvent::MouseButtonRelease, to);
    settle();
}

void UITestDriver::swipeFromLeadingEdge(double distance, double y)
{
    auto w = window();
    if (!w)
        return;
    const Rect b = w->bounds();
    // A negative `y` means the window's vertical middle.
    const double atY = y < 0 ? b.midY() : y;
    const bool rtl = w->effectiveUserInterfaceLayoutDirection() == LayoutDirection::RightToLeft;
    // Starts 2 points inside the leading edge: the left edge, or the right one in right-to-left
    // layouts. For example, a 390-wide RTL window gives x = 388, and a distance of 200 ends at
    // 188.
    const double x = rtl ? b.maxX() - 2 : b.minX() + 2;
    swipe(Point { x, atY }, Point { rtl ? x - distance : x + distance, atY });
}

void UITestDriver::scroll(const std::shared_ptr<View>& view, double dy)
{
    auto w = window();
    if (!view || !w || !w->hostWindow())
        return;
    const Point at = view->convert(view->bounds().center(), nullptr);
    // Both deltas point opposite to `dy`; the angle delta counts 40 points per 120-unit wheel
    // notch. For dy = 80, the pixel delta is -80 and the angle delta is -240; a dy below one point
    // truncates to 0.
    QWheelEvent event(at.toQPointF(), at.toQPointF(), QPoint(0, int(-dy)), QPoint(0, int(-dy / 40 * 120)),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w->hostWindow(), &event);
    settle();
}

void UITestDriver::typeText(const QString& text)
{
    auto w = window();
    if (!w || !w->hostWindow())
        return;
    // Each character is sent as a press and a release with key code 0 and only its text, so
    // receivers must go by the event's text. One settle follows the whole string.
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(w->hostWindow(), &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(w->hostWindow(), &release);
    }
    settle();
}

void UITestDriver::pressKey(int qtKey, Qt::KeyboardModifiers modifiers)
{
    auto w = window();
    if (!w || !w->hostWindow())
        return;
    // Only an unmodified Space carries text; other keys arrive with empty text and act through
    // their key code alone.
    const QString text
        = qtKey == Qt::Key_Space && modifiers == Qt::NoModifier ? QStringLiteral(" ") : QString();
    QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, text);
    QCoreApplication::sendEvent(w->hostWindow(), &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers, text);
    QCoreApplication::sendEvent(w->hostWindow(), &release);
    settle();
}

bool UITestDriver::pressKeyUntil(int qtKey, const std::function<bool()>& done, int limit)
{
    // `done` is checked before each press, so nothing is pressed when it already holds. It is
    // checked once more after `limit` presses; a limit of 0 just returns done().
    for (int i = 0; i < limit; ++i) {
        if (done())
            return true;
        pressKey(qtKey);
    }
    return done();
}

bool UITestDriver::rightClick(const std::shared_ptr<View>& view)
{
    return view && rightClickAt(view->convert(view->bounds().center(), nullptr));
}

bool UITestDriver::rightClickAt(Point at)
{
    auto w = window();
    if (!w || !w->hostWindow())
        return false;
    // The press holds the right button, and the release leaves no button held.
    QMouseEvent press(QEvent::MouseButtonPress, at.toQPointF(), at.toQPointF(), Qt::RightButton,
        Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w->hostWindow(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at.toQPointF(), at.toQPointF(), Qt::RightButton,
        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w->hostWindow(), &release);
    settle();
    return true;
}

std::shared_ptr<View> UITestDriver::focusedView() const
{
    auto w = window();
    return w ? w->focusedView() : nullptr;
}

void UITestDriver::settle()
{
    // The loop stops after the first pass in which no main-queue work ran and no animation is
    // running. The clock moves only while an animation runs, so work timed for later stays pending
    // until advance(). After the frame cap, it returns quietly even if an animation is still
    // running.
    for (int frame = 0; frame < kMaxSettleFrames; ++frame) {
        // Window-system events (a resize, an expose) and posted events come first.
        QCoreApplication::processEvents();
        const int ran = MainQueue::main().drain();
        // What a host frame does: layout, then focus follows the tree.
        if (auto w = window()) {
            w->layoutIfNeeded();
            w->refreshFocus();
        }
        if (!Animator::isRunning() && ran == 0)
            return;
        if (Animator::isRunning())
            m_clock->advance(kFrame);
    }
}

void UITestDriver::advance(double seconds)
{
    // Timed main-queue work whose time has come runs during the settle's drain.
    m_clock->advance(seconds);
    settle();
}

QString UITestDriver::text(const View& view)
{
    // The order matters: a Label, Button, TextField or TextView answers with its own text, even
    // when that text is empty. Any other view gives its accessibility value when non-empty, else
    // its accessibility label.
    if (auto label = dynamic_cast<const Label*>(&view))
        return label->text();
    if (auto button = dynamic_cast<const Button*>(&view))
        return button->currentTitle();
    if (auto field = dynamic_cast<const TextField*>(&view))
        return field->text();
    if (auto textView = dynamic_cast<const TextView*>(&view))
        return textView->text();
    if (!view.accessibilityValue().isEmpty())
        return view.accessibilityValue();
    return view.accessibilityLabel();
}

bool UITestDriver::isEnabled(const View& view)
{
    // Controls report their own state; any other view counts as enabled unless it carries the
    // NotEnabled trait.
    if (auto control = dynamic_cast<const Control*>(&view))
        return control->isEnabled();
    return !view.accessibilityTraits().contains(AccessibilityTrait::NotEnabled);
}

bool UITestDriver::isSelected(const View& view)
{
    if (auto control = dynamic_cast<const Control*>(&view))
        return control->isSelected();
    return view.accessibilityTraits().contains(AccessibilityTrait::Selected);
}

std::shared_ptr<ViewController> UITestDriver::presentedViewController() const
{
    auto w = window();
    if (!w)
        return nullptr;
    auto top = w->topViewController();
    // When nothing is presented, the top controller is the root, which is reported as nullptr.
    return top == w->rootViewController() ? nullptr : top;
}

std::shared_ptr<ViewController> UITestDriver::rootViewController() const
{
    auto w = window();
    return w ? w->rootViewController() : nullptr;
}

QImage UITestDriver::snapshot()
{
    auto w = window();
    // Without a window, this gives a null image, and saveSnapshot then returns false without
    // writing a file.
    return w ? w->renderImage(m_options.snapshotScale) : QImage();
}

bool UITestDriver::saveSnapshot(const QString& path)
{
    const QImage image = snapshot();
    return !image.isNull() && image.save(path, "PNG");
}

} // namespace velomi
