/*
 * Tests PresentationQueue, which holds presentation requests that would collide with one already
 * on screen or arriving and shows them one at a time. Requests go through
 * PresentationQueue::present, which presents at once when the way is clear and otherwise logs a
 * "waits" line and keeps the request. Urgent requests run ahead of normal ones. The fixture's
 * TearDown clears the queue's shared state before the window goes, so no request reaches the next
 * test. SystemLogCapture collects the log lines that the tests read.
 */
#include "RecordingRootFixture.h"
#include "platform/controllers/PresentationQueue.h"
#include "platform/foundation/SystemLog.h"

#include <gtest/gtest.h>

using namespace velomi;
using namespace velomi::test;

namespace {

class PresentationQueueTest : public RecordingRootFixture {
protected:
    void TearDown() override
    {
        // The queue is static and outlives each test, so it is emptied before the base class drops
        // the window.
        PresentationQueue::clear();
        RecordingRootFixture::TearDown();
    }

    std::shared_ptr<RecordingController> screen(const QString& name)
    {
        auto controller = RecordingController::create(name, log);
        // OverFullScreen keeps the presenter on screen, so every queued screen is shown over the
        // same root.
        controller->setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
        return controller;
    }

    // Closes what is on screen as the user does and lets everything finish.
    void closeTop()
    {
        const auto top = driver->presentedViewController();
        ASSERT_TRUE(top);
        // Dismissing the top screen is what frees the way for the next queued request.
        top->dismiss(Animated::Yes);
        driver->settle();
    }
};

TEST_F(PresentationQueueTest, PresentationsThatMeetWaitTheirTurnAndTheUrgentOneGoesFirst)
{
    SystemLogCapture capture;
    auto notice = screen("notice");
    auto card = screen("card");
    auto form = screen("form");
    auto killSwitch = screen("killSwitch");

    // The notice is still animating in when the others ask.
    EXPECT_TRUE(PresentationQueue::present(root, notice, Animated::Yes));
    EXPECT_TRUE(notice->isBeingPresented());
    EXPECT_TRUE(PresentationQueue::present(root, card, Animated::Yes));
    // The presenter here is the notice, which is itself only arriving.
    EXPECT_TRUE(PresentationQueue::present(notice, form, Animated::Yes));
    EXPECT_TRUE(PresentationQueue::present(root, killSwitch, Animated::Yes, PresentationPriority::Urgent));
    EXPECT_TRUE(PresentationQueue::isWaiting(*card));
    // One "waits" line for each of the three held requests.
    EXPECT_EQ(capture.lines().filter(QStringLiteral("waits")).size(), 3)
        << capture.lines().join('\n').toStdString();
    EXPECT_TRUE(capture.lines().filter(QStringLiteral("Attempt")).isEmpty());
    driver->settle();
    EXPECT_EQ(driver->presentedViewController(), notice);

    QStringList shown;
    // Four rounds, one per requested screen; each round must find exactly one screen on screen,
    // then close it.
    for (int i = 0; i < 4; ++i) {
        const auto top = driver->presentedViewController();
        ASSERT_TRUE(top) << "nothing dropped";
        EXPECT_FALSE(top->presentedViewController()) << "never stacked";
        shown.append(top->title());
        closeTop();
    }
    // The urgent request jumps ahead of the card and the form, which keep the order they were
    // asked in.
    EXPECT_EQ(shown, (QStringList { "notice", "killSwitch", "card", "form" }));
    EXPECT_FALSE(driver->presentedViewController());
    EXPECT_FALSE(PresentationQueue::isWaiting(*form));
}

TEST_F(PresentationQueueTest, WithTheWayClearItPresentsAtOnceWithoutALogLine)
{
    SystemLogCapture capture;
    auto first = screen("first");
    bool completed = false;
    EXPECT_TRUE(PresentationQueue::present(
        root, first, Animated::No, PresentationPriority::Normal, [&] { completed = true; }));
    EXPECT_FALSE(PresentationQueue::isWaiting(*first));
    EXPECT_EQ(root->presentedViewController(), first);
    driver->settle();
    // The completion is still handed through when the queue presents at once.
    EXPECT_TRUE(completed);
    EXPECT_TRUE(capture.lines().isEmpty()) << capture.lines().join('\n').toStdString();
}

// A stand-in composer is titled with its recipient; the log must not show the number.
TEST_F(PresentationQueueTest, LogLinesNameAScreenByItsClassNeverByItsTitle)
{
    SystemLogCapture capture;
    EXPECT_TRUE(PresentationQueue::present(root, screen("first"), Animated::Yes));
    EXPECT_TRUE(PresentationQueue::present(root, screen("To: +4930123456"), Animated::Yes));
    // A direct present while the first is still arriving is refused and writes its own line, the
    // second of the two expected.
    EXPECT_FALSE(root->present(screen("To: +4930123456"), Animated::No));
    const QStringList lines = capture.lines();
    ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
    for (const auto& line : lines) {
        EXPECT_FALSE(line.contains("4930123456")) << line.toStdString();
        // The class name appears in each line, which lets a reader tell screens apart without the
        // title.
        EXPECT_TRUE(line.contains("RecordingController (")) << line.toStdString();
    }
}

} // namespace
