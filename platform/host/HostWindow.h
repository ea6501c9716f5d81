#pragma once

#include "platform/graphics/Geometry.h"

#include <QRasterWindow>
#include <functional>
#include <memory>

namespace velomi {

class TouchRouter;
class Window;

// The Qt window that shows one Window: paints its tree with the renderer at the screen's device
// pixel ratio, resizes it, and turns the person's input into the toolkit's: the left mouse button
// into touches, the wheel into scrolling, keys into Escape handling and text for the focused view.
// Frames are coalesced: any change asks for one update, and a running animation keeps asking.
class HostWindow : public QRasterWindow {
public:
    explicit HostWindow(const std::shared_ptr<velomi::Window>& window);
    ~HostWindow() override;

    void scheduleFrame();
    [[nodiscard]] int paintedFrames() const { return m_paintedFrames; }

    // Called after each paint with the backing store's whole picture (device pixels), so a test
    // can compare what repainting only the damage left on screen with a full repaint.
    void setOnFramePainted(std::function<void(const QImage&)> observer);

    // Runs `task` on the main queue once any window of the process has painted its first frame
    // (queued at once when one has): work that the first frame does not show waits here.
    static void afterFirstFrame(std::function<void()> task);

    // What assistive technology sees of this window: whatever accessibility factory serves it
    // (nothing unless one is installed).
    QAccessibleInterface* accessibleRoot() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void runFrame();
    void updateCursor(Point point);

    std::weak_ptr<velomi::Window> m_window;
    std::unique_ptr<TouchRouter> m_router;
    std::function<void(const QImage&)> m_onFramePainted;
    std::shared_ptr<void> m_focusObservation;
    std::shared_ptr<void> m_inputStateObservation;
    std::shared_ptr<void> m_needsFrameObservation;
    int m_paintedFrames = 0;
    bool m_frameScheduled = false;
    int m_cursorShape = -1; // the Qt::CursorShape set last
};

} // namespace velomi
