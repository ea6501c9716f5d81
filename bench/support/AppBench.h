#pragma once

// The app's tab shell in a window of a chosen size, laid out and painted by the benchmarks the
// way the host paints it, without a window on screen: a frame takes the window's damage and
// repaints that region of a device-pixel canvas.

#include "app/RootTabBarController.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/TestClock.h"
#include "platform/host/Application.h"
#include "platform/host/UITestDriver.h"
#include "platform/host/Window.h"
#include "platform/host/WindowApplicationDelegate.h"
#include "platform/ui/Animator.h"
#include "platform/ui/TextView.h"
#include "resources/VelomiResources.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <cmath>
#include <memory>

namespace velomi::bench {

class AppBench {
public:
    static constexpr double kScale = 2;
    static constexpr double kFrame = 1.0 / 60.0;

    explicit AppBench(Size windowSize)
    {
        initResources();
        UITestOptions options;
        options.arguments = { QStringLiteral("--ui-testing") };
        options.windowSize = windowSize;
        m_driver = std::make_unique<UITestDriver>(options);
        // Frames are painted here, not by a host window, so nothing else takes the damage.
        Application::shared().setHostWindowsEnabled(false);
        m_driver->launch(WindowApplicationDelegate::create([this] {
            m_shell = RootTabBarController::create(AppContext { m_driver->context() });
            return m_shell;
        }));
        m_canvas
            = QImage(int(std::ceil(windowSize.width * kScale)), int(std::ceil(windowSize.height * kScale)),
                QImage::Format_RGB32); // an opaque window's backing store, as xcb and offscreen keep it
        m_canvas.setDevicePixelRatio(kScale);
        settle();
    }

    [[nodiscard]] UITestDriver& driver() { return *m_driver; }
    [[nodiscard]] Window& window() { return *m_driver->window(); }
    [[nodiscard]] const std::shared_ptr<RootTabBarController>& shell() const { return m_shell; }
    // The send screen's message box, which the text benchmarks fill and type into.
    [[nodiscard]] std::shared_ptr<TextView> messageTextView()
    {
        return std::dynamic_pointer_cast<TextView>(m_driver->find(QStringLiteral("main.messageTextView")));
    }

    enum class Repaint { Damage, Full };

    // Runs what is due and paints whatever changed, as between measured frames.
    void settle()
    {
        m_driver->settle();
        (void)paint(Repaint::Damage);
    }

    // One measured frame: animations step to now, the tree is laid out, and the damaged region
    // (or the whole window) is repainted. Returns the repainted area in device pixels. Not
    // inlined, so that callgrind can count it alone (--toggle-collect); framesMeasured() counts
    // the calls of the whole process, to divide its total by.
    [[gnu::noinline]] qint64 frame(Repaint repaint)
    {
        ++measuredFrames();
        return paint(repaint);
    }
    [[nodiscard]] static long long framesMeasured() { return measuredFrames(); }

private:
    static long long& measuredFrames()
    {
        static long long frames = 0;
        return frames;
    }

    qint64 paint(Repaint repaint)
    {
        if (Animator::isRunning())
            Animator::tick();
        const QRegion damage = window().takeDamage(kScale);
        const QRegion region = repaint == Repaint::Full ? QRegion(m_canvas.rect()) : damage;
        if (region.isEmpty())
            return 0;
        QPainter painter(&m_canvas);
        QRegion points;
        for (const QRect& rect : region)
            points
                += QRectF(rect.x() / kScale, rect.y() / kScale, rect.width() / kScale, rect.height() / kScale)
                       .toAlignedRect();
        if (repaint == Repaint::Damage)
            painter.setClipRegion(points);
        window().render(painter);
        qint64 area = 0;
        for (const QRect& rect : region)
            area += qint64(rect.width()) * rect.height();
        return area;
    }

public:
    // Moves the animation clock by one frame and runs what fell due.
    void advanceFrame()
    {
        m_driver->clock()->advance(kFrame);
        MainQueue::main().drain();
    }

private:
    std::unique_ptr<UITestDriver> m_driver;
    std::shared_ptr<RootTabBarController> m_shell;
    QImage m_canvas;
};

} // namespace velomi::bench
