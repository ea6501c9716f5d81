#include "platform/host/HostWindow.h"

#include "platform/host/Application.h"
#include "platform/host/Scene.h"
#include "platform/host/TouchRouter.h"
#include "platform/host/Window.h"
#include "platform/host/WindowFit.h"
#include "platform/ui/Animator.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace velomi {

namespace {

// Work waiting for the process's first frame; nullopt once that frame was painted.
std::optional<std::vector<std::function<void()>>>& firstFrameTasks()
{
    static std::optional<std::vector<std::function<void()>>> tasks { std::in_place };
    return tasks;
}

void queue(std::function<void()> task)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task), Qt::QueuedConnection);
}

// One wheel notch (120 eighths of a degree) scrolls this many points, about three lines of text.
constexpr double kPointsPerNotch = 40;

// Qt's window takes dirty regions in points: the points that cover the damaged device pixels.
QRegion pointsCovering(const QRegion& pixels, double ratio)
{
    QRegion points;
    for (const QRect& rect : pixels)
        points += QRectF(rect.x() / ratio, rect.y() / ratio, rect.width() / ratio, rect.height() / ratio)
                      .toAlignedRect();
    return points;
}

// The area a window may take on its screen, in points; empty where there is no real screen to fit
// (the offscreen platform's made-up one), so that pictures drawn there keep the wanted size.
Size availableScreenArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || QGuiApplication::platformName() == u"offscreen")
        return {};
    return Size::fromQSizeF(screen->availableGeometry().size().toSizeF());
}

} // namespace

void HostWindow::afterFirstFrame(std::function<void()> task)
{
    auto& tasks = firstFrameTasks();
    if (tasks)
        tasks->push_back(std::move(task));
    else
        queue(std::move(task));
}

HostWindow::HostWindow(const std::shared_ptr<velomi::Window>& window)
    : m_window(window)
    , m_router(std::make_unique<TouchRouter>(window))
{
    m_focusObservation = KeyboardFocus::observeChanges([] {
        if (auto* method = QGuiApplication::inputMethod())
            method->update(Qt::ImQueryAll);
    });
    // The candidate window of an input method follows the caret.
    m_inputStateObservation = KeyboardFocus::observeInputState([] {
        if (auto* method = QGuiApplication::inputMethod())
            method->update(Qt::ImQueryInput);
    });
    // Animations start anywhere in any tree; every shown window draws their frames.
    m_needsFrameObservation = Animator::observeNeedsFrame([this] { scheduleFrame(); });
    // Moved to a screen of another density: the tree is painted at the new one.
    QObject::connect(this, &QWindow::screenChanged, this, [this] { scheduleFrame(); });
    const Size minimum = window->minimumSize();
    const Size size = fittedWindowSize(window->bounds().size, minimum, availableScreenArea());
    // The tree is laid out at the size it opens at, not first at the wanted one.
    if (size != window->bounds().size)
        window->resize(size);
    setMinimumSize(QSize(int(minimum.width), int(minimum.height)));
    resize(int(size.width), int(size.height));
    setTitle(QCoreApplication::applicationName());
}

HostWindow::~HostWindow() = default;

QAccessibleInterface* HostWindow::accessibleRoot() const
{
    return QAccessible::queryAccessibleInterface(const_cast<HostWindow*>(this));
}

void HostWindow::setOnFramePainted(std::function<void(const QImage&)> observer)
{
    m_onFramePainted = std::move(observer);
}

void HostWindow::scheduleFrame()
{
    if (m_frameScheduled)
        return;
    m_frameScheduled = true;
    requestUpdate();
}

bool HostWindow::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::UpdateRequest:
        m_frameScheduled = false;
        runFrame();
        // The base class paints the region runFrame marked dirty.
        return QRasterWindow::event(event);
    case QEvent::InputMethod: {
        // Text for a field behind a presented sheet or alert goes nowhere.
        auto window = m_window.lock();
        auto responder = KeyboardFocus::firstResponder();
        if (window && responder && window->acceptsKeyboardInput(*responder))
            KeyboardFocus::deliverInputMethodEvent(*static_cast<QInputMethodEvent*>(event));
        scheduleFrame();
        return true;
    }
    case QEvent::InputMethodQuery: {
        auto query = static_cast<QInputMethodQueryEvent*>(event);
        for (Qt::InputMethodQuery q : { Qt::ImEnabled, Qt::ImCursorRectangle, Qt::ImSurroundingText,
                 Qt::ImCursorPosition, Qt::ImAnchorPosition, Qt::ImCurrentSelection, Qt::ImHints }) {
            if (!(query->queries() & q))
                continue;
            const QVariant value = KeyboardFocus::inputMethodQuery(q);
            query->setValue(q, q == Qt::ImEnabled ? QVariant(value.isValid() && value.toBool()) : value);
        }
        query->accept();
        return true;
    }
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
        // The release will not come here: end the touch as the platform ends an interrupted one.
        if (m_router->isTracking())
            m_router->cancelled();
        break;
    default:
        break;
    }
    return QRasterWindow::event(event);
}

void HostWindow::runFrame()
{
    auto window = m_window.lock();
    if (!window)
        return;
    const bool animating = Animator::isRunning();
    if (animating)
        Animator::tick();
    window->layoutIfNeeded();
    window->refreshFocus();
    const double ratio = devicePixelRatio();
    const QRegion damage = window->takeDamage(ratio);
    if (!damage.isEmpty())
        update(pointsCovering(damage, ratio));
    if (Animator::isRunning())
        scheduleFrame();
}

void HostWindow::paintEvent(QPaintEvent* event)
{
    auto window = m_window.lock();
    if (!window)
        return;
    window->layoutIfNeeded();
    const QRect whole(QPoint(0, 0), size());
    const bool full = event->region().contains(whole);
    // A whole repaint (the first frame, an expose, a resize) settles all damage at once.
    if (full)
        (void)window->takeDamage(devicePixelRatio());
    {
        QPainter painter(this);
        if (!full)
            painter.setClipRegion(event->region());
        window->render(painter);
        QPaintDevice* target = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
        if (m_onFramePainted && target && target->devType() == QInternal::Image)
            m_onFramePainted(*static_cast<QImage*>(target));
    }
    window->frameDidRender();
    ++m_paintedFrames;
    if (auto& tasks = firstFrameTasks()) {
        // Queued, so they run once this frame is on the screen.
        for (auto& task : *tasks)
            queue(std::move(task));
        tasks.reset();
    }
    if (m_paintedFrames == 1 && Application::shared().exitsAfterFirstFrame()) {
        // Start-up timing reads this line to tell a painted frame from an early exit.
        std::fputs("velomi: first frame\n", stdout);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }
}

void HostWindow::resizeEvent(QResizeEvent*)
{
    // Without a window manager to hold the minimum, a smaller window shows the tree laid out at
    // the minimum, cut off, rather than collapsed.
    if (auto window = m_window.lock()) {
        const Size minimum = window->minimumSize();
        window->resize(
            Size { std::max(double(width()), minimum.width), std::max(double(height()), minimum.height) });
    }
}

void HostWindow::mousePressEvent(QMouseEvent* event)
{
    auto window = m_window.lock();
    if (!window)
        return;
    const Point point = Point::fromQPointF(event->position());
    switch (event->button()) {
    case Qt::LeftButton:
        window->pointerPressed(point);
        m_router->began(point, Animator::now());
        break;
    case Qt::RightButton:
        if (!m_router->isTracking())
            window->showContextMenu(point);
        break;
    case Qt::BackButton: {
        // The mouse's back button goes back as Alt+Left does.
        QKeyEvent back(QEvent::KeyPress, Qt::Key_Back, Qt::NoModifier);
        window->handleKeyPress(back);
        break;
    }
    default:
        return;
    }
    scheduleFrame();
}

// Qt reports the second press of a quick double click as a double click instead of a press; for
// the toolkit it is the next touch.
void HostWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    mousePressEvent(event);
}

void HostWindow::updateCursor(Point point)
{
    auto window = m_window.lock();
    if (!window)
        return;
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (window->pointerStyleAt(point)) {
    case PointerStyle::PointingHand:
        shape = Qt::PointingHandCursor;
        break;
    case PointerStyle::IBeam:
        shape = Qt::IBeamCursor;
        break;
    case PointerStyle::Automatic:
    case PointerStyle::Arrow:
        break;
    }
    if (m_cursorShape == int(shape))
        return;
    m_cursorShape = int(shape);
    setCursor(QCursor(shape));
}

void HostWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() == Qt::NoButton) {
        updateCursor(Point::fromQPointF(event->position()));
        return;
    }
    if (!(event->buttons() & Qt::LeftButton) || !m_router->isTracking())
        return;
    m_router->moved(Point::fromQPointF(event->position()), Animator::now());
    scheduleFrame();
}

void HostWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_router->ended(Point::fromQPointF(event->position()), Animator::now());
    scheduleFrame();
}

void HostWindow::wheelEvent(QWheelEvent* event)
{
    auto window = m_window.lock();
    if (!window)
        return;
    Point delta;
    if (!event->pixelDelta().isNull())
        delta = { -double(event->pixelDelta().x()), -double(event->pixelDelta().y()) };
    else
        delta = { -event->angleDelta().x() / 120.0 * kPointsPerNotch,
            -event->angleDelta().y() / 120.0 * kPointsPerNotch };
    // The innermost scroll view under the pointer that can still move takes the step; a sideways
    // step over a table row swipes it. Over what does not scroll (a tab bar, a banner), the
    // visible screen's content scrolls.
    const Point point = window->convertFrom(Point::fromQPointF(event->position()), nullptr);
    bool used = false;
    for (auto v = window->hitTest(point); v && !used; v = v->superview()) {
        if (auto table = std::dynamic_pointer_cast<TableView>(v))
            used = table->swipeByWheel(delta, table->convertFrom(point, window.get()));
        if (auto scroll = std::dynamic_pointer_cast<ScrollView>(v); scroll && !used)
            used = scroll->scrollByWheel(delta);
    }
    if (!used)
        window->scrollContentByWheel(delta);
    scheduleFrame();
}

void HostWindow::keyPressEvent(QKeyEvent* event)
{
    auto window = m_window.lock();
    if (!window)
        return;
    if (!window->handleKeyPress(*event)) {
        QRasterWindow::keyPressEvent(event);
        return;
    }
    scheduleFrame();
}

void HostWindow::keyReleaseEvent(QKeyEvent* event)
{
    auto window = m_window.lock();
    if (!window || !window->handleKeyRelease(*event)) {
        QRasterWindow::keyReleaseEvent(event);
        return;
    }
    scheduleFrame();
}

void HostWindow::closeEvent(QCloseEvent* event)
{
    QRasterWindow::closeEvent(event);
    auto window = m_window.lock();
    if (!window)
        return;
    // The scene owns this window: disconnect it once this event has returned.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [weak = std::weak_ptr<Scene>(window->windowScene())] {
            if (auto scene = weak.lock())
                Application::shared().disconnectScene(scene);
        },
        Qt::QueuedConnection);
}

} // namespace velomi
