/*
 * Checks how a host window turns changes in the view tree into painted frames. It paints on an
 * update request only while the window reports that it needs a frame, passes a resize of the host
 * down to the root view, and runs work registered for after the first frame from the main queue.
 * Each test launches a fresh window through a UITestDriver whose delegate returns one view
 * controller.
 */
#include "platform/controllers/ViewController.h"
#include "platform/host/HostWindow.h"
#include "platform/host/UITestDriver.h"
#include "platform/host/Window.h"
#include "platform/host/WindowApplicationDelegate.h"
#include "platform/ui/View.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

using namespace velomi;

namespace {

// Sends the request synchronously, so the paint counter can be read right after the call without
// settling the driver.
void deliverUpdateRequest(HostWindow& host)
{
    QEvent update(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(&host, &update);
}

TEST(HostWindow, RepaintsAfterAChangeAndOnlyThen)
{
    UITestDriver driver;
    auto screen = ViewController::create();
    driver.launch(WindowApplicationDelegate::create([&] { return screen; }));
    auto* host = driver.window()->hostWindow();
    ASSERT_TRUE(host);
    EXPECT_EQ(host->size(), QSize(390, 844));

    // The first request paints whatever the launch left pending, which gives a baseline; the
    // second request shows that an unchanged tree paints nothing.
    deliverUpdateRequest(*host);
    const int settled = host->paintedFrames();
    deliverUpdateRequest(*host);
    EXPECT_EQ(host->paintedFrames(), settled) << "nothing changed, nothing painted";

    // A property change marks the window as needing a frame; one request then paints exactly one
    // frame and clears the mark.
    screen->view()->setBackgroundColor(Color::black());
    EXPECT_TRUE(driver.window()->needsFrame());
    deliverUpdateRequest(*host);
    EXPECT_EQ(host->paintedFrames(), settled + 1);
    EXPECT_FALSE(driver.window()->needsFrame());
}

TEST(HostWindow, ResizingTheHostResizesTheTree)
{
    UITestDriver driver;
    auto screen = ViewController::create();
    driver.launch(WindowApplicationDelegate::create([&] { return screen; }));
    driver.window()->hostWindow()->resize(500, 700);
    // Settling lets the resize reach the window bounds and the root view's layout before they are
    // read.
    driver.settle();
    EXPECT_EQ(driver.window()->bounds().size, (Size { 500, 700 }));
    EXPECT_EQ(screen->view()->frame(), Rect(0, 0, 500, 700));
}

// What waits for the first frame runs from the main queue once a frame is painted, never from
// inside the paint; once there is a frame, later work is queued at once.
TEST(HostWindow, WorkAfterTheFirstFrameRunsQueuedOnceAFrameIsPainted)
{
    UITestDriver driver;
    auto screen = ViewController::create();
    driver.launch(WindowApplicationDelegate::create([&] { return screen; }));
    auto* host = driver.window()->hostWindow();
    ASSERT_TRUE(host);
    int ran = 0;
    int framesWhenRun = -1;
    HostWindow::afterFirstFrame([&] {
        ++ran;
        framesWhenRun = host->paintedFrames();
    });
    EXPECT_EQ(ran, 0) << "never at once";
    screen->view()->setBackgroundColor(Color::black());
    deliverUpdateRequest(*host);
    driver.settle();
    EXPECT_EQ(ran, 1);
    EXPECT_GE(framesWhenRun, 1);

    HostWindow::afterFirstFrame([&] { ++ran; });
    EXPECT_EQ(ran, 1);
    driver.settle();
    EXPECT_EQ(ran, 2);
}

} // namespace
