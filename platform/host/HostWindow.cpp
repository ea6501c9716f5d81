#include "platform/host/HostWindow.h"

#include "platform/graphics/ImageRenderer.h"
#include "platform/host/Application.h"
#include "platform/host/Scene.h"
#include "platform/host/TouchRouter.h"
#include "platform/host/Window.h"
#include "platform/ui/Animator.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/ScrollView.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPaintEvent>
#include <QWheelEvent>

#include <cstdio>

namespace velomi {

namespace {

bool& exitAfterFirstFrame()
{
    static bool exit = false;
    return exit;
}

// One wheel notch (120 eighths of a degree) scrolls this many points, about three lines of text.
constexpr double kPointsPerNotch = 40;

// Qt's window takes dirty regions in points: the points that cover the damaged device pixels.
QRegion pointsCovering(const QRegion& pixels, double ratio)
{
    QRegion points;
    for (const QRect& rect : pixels)
        points += QRectF(rect.x() / ratio, rect.y() / ratio, rect.width() / ratio, rect.height() / ratio).toAlignedRect();
    return points;
}

} // namespace

void HostWindow::setExitAfterFirstFrame(bool exit) { exitAfterFirstFrame() = exit; }

HostWindow::HostWindow(const std::shared_ptr<velomi::Window>& window)
    : m_window(window)
    , m_router(std::make_unique<TouchRouter>(window))
{
    KeyboardFocus::setOnFocusChanged([] {
        if (auto* method = QGuiApplication::inputMethod())
            method->update(Qt::ImQueryAll);
    });
    // Animations start anywhere in any tree; every shown window draws their frames.
    Animator::setOnNeedsFrame([] {
        for (const auto& scene : Application::shared().connectedScenes())
            for (const auto& w : scene->windows())
                if (auto host = w->hostWindow())
                    host->scheduleFrame();
    });
    // Moved to a screen of another density: images drawn from now on follow it.
    QObject::connect(this, &QWindow::screenChanged, this, [this] {
        ImageRenderer::setDefaultScale(devicePixelRatio());
        scheduleFrame();
    });
    const Size size = window->bounds().size;
    resize(int(size.width), int(size.height));
    setTitle(QCoreApplication::applicationName());
}

HostWindow::~HostWindow() = default;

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
    case QEvent::InputMethod:
        KeyboardFocus::deliverInputMethodEvent(*static_cast<QInputMethodEvent*>(event));
        scheduleFrame();
        return true;
    case QEvent::InputMethodQuery: {
        auto query = static_cast<QInputMethodQueryEvent*>(event);
        for (Qt::InputMethodQuery q : { Qt::ImEnabled, Qt::ImCursorRectangle, Qt::ImSurroundingText, Qt::ImCursorPosition,
                 Qt::ImAnchorPosition, Qt::ImCurrentSelection, Qt::ImHints }) {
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
    if (m_paintedFrames == 1 && exitAfterFirstFrame()) {
        // Start-up timing reads this line to tell a painted frame from an early exit.
        std::fputs("velomi: first frame\n", stdout);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }
}

void HostWindow::resizeEvent(QResizeEvent*)
{
    if (auto window = m_window.lock())
        window->resize(Size { double(width()), double(height()) });
}

void HostWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_router->began(Point::fromQPointF(event->position()), Animator::now());
    scheduleFrame();
}

// Qt reports the second press of a quick double click as a double click instead of a press; for
// the toolkit it is the next touch.
void HostWindow::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void HostWindow::mouseMoveEvent(QMouseEvent* event)
{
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
        delta = { -event->angleDelta().x() / 120.0 * kPointsPerNotch, -event->angleDelta().y() / 120.0 * kPointsPerNotch };
    // The innermost scroll view under the pointer that can still move takes the step.
    auto hit = window->hitTest(window->convertFrom(Point::fromQPointF(event->position()), nullptr));
    for (auto v = hit; v; v = v->superview())
        if (auto scroll = std::dynamic_pointer_cast<ScrollView>(v); scroll && scroll->scrollByWheel(delta))
            break;
    scheduleFrame();
}

void HostWindow::keyPressEvent(QKeyEvent* event)
{
    auto window = m_window.lock();
    if (!window)
        return;
    // The focused field comes first (Escape may end its editing); then Escape closes what is
    // presented on top.
    const bool used = KeyboardFocus::deliverKeyPress(*event) || (event->key() == Qt::Key_Escape && window->handleEscape());
    if (!used) {
        QRasterWindow::keyPressEvent(event);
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
