/*
 * Drives a 390×800 scroll view holding 2000 points of content, inside a 390×844 root, through its
 * offset, inset, wheel, drag, animation and indicator behaviour. Every animation and deceleration
 * runs on a test clock, so time moves only when a test calls `advance`. Touches go through a
 * dispatcher on the root, and the fixture records the scroll view's drag and deceleration
 * callbacks as strings in `events`. Tests then compare `events` against the exact sequence they
 * expect.
 */
#include "platform/foundation/TestClock.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Control.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TouchDispatcher.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace velomi {
namespace {

class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test clock is installed before any scrolling can start an animation. TearDown
        // removes it again so that the next test does not inherit this clock.
        Animator::useTestClock(clock);
        root->setFrame({ 0, 0, 390, 844 });
        scroll->setFrame({ 0, 0, 390, 800 });
        scroll->setContentSize({ 390, 2000 });
        // With no automatic adjustment, the range is just the content size minus the frame: 0 to
        // 2000 − 800 = 1200. The later tests rely on that range.
        scroll->setContentInsetAdjustmentBehavior(ContentInsetAdjustmentBehavior::Never);
        root->addSubview(scroll);
        scroll->onWillBeginDragging = [this] { events.push_back("begin"); };
        scroll->onDidEndDragging
            = [this](bool decelerate) { events.push_back(decelerate ? "end+coast" : "end"); };
        scroll->onDidEndDecelerating = [this] { events.push_back("stopped"); };
        scroll->onDidEndScrollingAnimation = [this] { events.push_back("animated"); };
    }
    void TearDown() override { Animator::useTestClock(nullptr); }

    // A finger moving from `from` to `to` over `duration` seconds in steps of 10 ms.
    void drag(Point from, Point to, double duration, bool release = true)
    {
        touches.touchBegan(from, clock->now());
        // `int()` truncates, so the number of moves is duration / 0.01 rounded down. Each move
        // advances the clock by 10 ms first, so the scroll view sees a steady finger speed of
        // distance over duration.
        const int steps = int(duration / 0.01);
        for (int i = 1; i <= steps; ++i) {
            clock->advance(0.01);
            const double t = double(i) / steps;
            touches.touchMoved({ from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t }, clock->now());
        }
        // With `release` false the finger stays down, so a test can wait and then end the touch
        // itself.
        if (release)
            touches.touchEnded(to, clock->now());
    }

    // Members are initialised in declaration order, and `touches` is built from `root`. It must
    // therefore stay declared after `root`.
    std::shared_ptr<TestClock> clock = TestClock::create();
    std::shared_ptr<View> root = View::create();
    std::shared_ptr<ScrollView> scroll = ScrollView::create();
    TouchDispatcher touches { root };
    std::vector<std::string> events;
};

TEST_F(ScrollViewTest, AdjustedInsetAddsTheSafeAreaAndSetsTheRange)
{
    // Under `Never`, the safe area set here has no effect: the adjusted inset equals the content
    // inset.
    root->setRootSafeAreaInsets({ 47, 0, 34, 0 });
    scroll->setFrame({ 0, 0, 390, 844 });
    scroll->setContentInset({ 10, 0, 20, 0 });
    EXPECT_EQ(scroll->adjustedContentInset(), (EdgeInsets { 10, 0, 20, 0 }));
    scroll->setContentInsetAdjustmentBehavior(ContentInsetAdjustmentBehavior::Automatic);
    // `Automatic` adds the safe area to the content inset: 10 + 47 = 57 on top and 20 + 34 = 54 at
    // the bottom. That makes the range −57 to 2000 + 54 − 844 = 1210.
    EXPECT_EQ(scroll->adjustedContentInset(), (EdgeInsets { 57, 0, 54, 0 }));
    EXPECT_EQ(scroll->minimumContentOffset(), (Point { 0, -57 }));
    EXPECT_EQ(scroll->maximumContentOffset(), (Point { 0, 2000 + 54 - 844 }));
    // The way a tab scrolls back to its top.
    scroll->setContentOffset({ 0, 500 });
    // The top of the content sits at minus the adjusted top inset, not at 0.
    scroll->setContentOffset({ 0, -scroll->adjustedContentInset().top });
    EXPECT_EQ(scroll->contentOffset(), (Point { 0, -57 }));
}

TEST_F(ScrollViewTest, ContentAtTheTopStaysThereWhenTheSafeAreaArrives)
{
    // The offset starts at 0 with no safe area. When a 47-point top inset arrives, the offset
    // moves to −47 so the first content stays just below it.
    scroll->setContentInsetAdjustmentBehavior(ContentInsetAdjustmentBehavior::Automatic);
    scroll->setFrame({ 0, 0, 390, 844 });
    root->layoutIfNeeded();
    EXPECT_EQ(scroll->contentOffset(), (Point { 0, 0 }));
    root->setRootSafeAreaInsets({ 47, 0, 34, 0 });
    root->layoutIfNeeded();
    EXPECT_EQ(scroll->contentOffset(), (Point { 0, -47 }));

    // Scrolled away from the top, the offset is left alone.
    scroll->setContentOffset({ 0, 300 });
    root->setRootSafeAreaInsets({ 20, 0, 34, 0 });
    root->layoutIfNeeded();
    EXPECT_EQ(scroll->contentOffset(), (Point { 0, 300 }));
}

// An offset the content no longer allows comes back inside at once, whatever took the room away.
TEST_F(ScrollViewTest, ARestingOffsetIsClampedWhenTheRoomShrinks)
{
    // Each case starts from offset 1200, the maximum for 2000 points of content in an 800-point
    // frame. It then expects the new maximum, or 0 when the content fits.
    struct Case {
        const char* change;
        std::function<void(ScrollView&)> apply;
        double expectedY;
    };
    const Case cases[] = {
        { "shorter content",
            [](ScrollView& s) {
                // 1000 − 800 = 200.
                s.setContentSize({ 390, 1000 });
            },
            200 },
        { "content that fits",
            [](ScrollView& s) {
                // The content is shorter than the 800-point frame, so there is no room at all and
                // the offset goes to 0.
                s.setContentSize({ 390, 300 });
            },
            0 },
        { "a taller frame",
            [](ScrollView& s) {
                // 2000 − 1900 = 100. The case lays out after changing the frame.
                s.setFrame({ 0, 0, 390, 1900 });
                s.layoutIfNeeded();
            },
            100 },
        { "scrolling switched off", [](ScrollView& s) { s.setScrollEnabled(false); }, 1200 },
        { "scrolling off with content that fits",
            [](ScrollView& s) {
                s.setContentSize({ 390, 300 });
                s.setScrollEnabled(false);
            },
            0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // The case before may have left scrolling off or the content shrunk, so all of it is
        // restored first.
        scroll->setScrollEnabled(true);
        scroll->setFrame({ 0, 0, 390, 800 });
        scroll->setContentSize({ 390, 2000 });
        scroll->layoutIfNeeded();
        scroll->setContentOffset({ 0, 1200 });
        c.apply(*scroll);
        EXPECT_EQ(scroll->contentOffset().y, c.expectedY);
    }
}

TEST_F(ScrollViewTest, WheelScrollsWithinTheRange)
{
    int scrolled = 0;
    scroll->onDidScroll = [&] { ++scrolled; };
    // The wheel moves the offset by its delta but never past the range: 120 + 5000 stops at 1200.
    // A wheel step that changes nothing returns false and fires no `onDidScroll`, so `scrolled`
    // counts only the two real moves.
    EXPECT_TRUE(scroll->scrollByWheel({ 0, 120 }));
    EXPECT_EQ(scroll->contentOffset(), (Point { 0, 120 }));
    EXPECT_TRUE(scroll->scrollByWheel({ 0, 5000 }));
    EXPECT_EQ(scroll->contentOffset(), (Point { 0, 1200 }));
    EXPECT_FALSE(scroll->scrollByWheel({ 0, 10 }));
    // Sideways does nothing when the content is as wide as the view.
    EXPECT_FALSE(scroll->scrollByWheel({ 40, 0 }));
    EXPECT_EQ(scrolled, 2);
}

TEST_F(ScrollViewTest, FlickCoastsAndComesToRestInRange)
{
    // The finger moves 200 points up in 0.1 s. Release is fast enough to keep coasting.
    drag({ 200, 600 }, { 200, 400 }, 0.1);
    // The content follows the finger once it has moved past the slop.
    const double released = scroll->contentOffset().y;
    // The first `panSlop` points of travel only start the pan and are not applied to the offset.
    EXPECT_NEAR(released, 200 - ScrollViewStyle().panSlop, 1e-6);
    EXPECT_TRUE(scroll->isDecelerating());
    // After 0.2 s of coasting the content has gone more than 100 further. After 5 s more it has
    // stopped inside the range, and the callbacks came in the order begin, end with coasting,
    // stopped.
    clock->advance(0.2);
    const double coasting = scroll->contentOffset().y;
    EXPECT_GT(coasting, released + 100);
    clock->advance(5);
    EXPECT_FALSE(scroll->isDecelerating());
    EXPECT_GE(scroll->contentOffset().y, coasting);
    EXPECT_LE(scroll->contentOffset().y, scroll->maximumContentOffset().y);
    EXPECT_EQ(events, (std::vector<std::string> { "begin", "end+coast", "stopped" }));
}

TEST_F(ScrollViewTest, OverscrollRubberBandsAndBouncesBack)
{
    // The drag pulls down 300 points from the top and does not release, so the offset goes below
    // the minimum of 0.
    drag({ 200, 100 }, { 200, 400 }, 0.5, false);
    const double y = scroll->contentOffset().y;
    EXPECT_LT(y, 0);
    EXPECT_GT(y, -300); // the content follows the finger less than one to one
    // Holding still before letting go leaves no velocity: only the bounce back remains.
    clock->advance(0.2);
    touches.touchEnded({ 200, 400 }, clock->now());
    clock->advance(2);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 0);
    // The bounce back is reported as coasting and then stopping, even with no velocity.
    EXPECT_EQ(events, (std::vector<std::string> { "begin", "end+coast", "stopped" }));

    events.clear();
    // Without bounces, the same pull leaves the offset pinned at 0.
    scroll->setBounces(false);
    drag({ 200, 100 }, { 200, 400 }, 0.5);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 0);
}

TEST_F(ScrollViewTest, DragStartingOnAControlCancelsItsTouch)
{
    // The control covers y 300–360 inside the scroll content. The drag starts on it at y 330.
    auto control = Control::create();
    control->setFrame({ 50, 300, 200, 60 });
    scroll->addSubview(control);
    std::vector<std::string> controlEvents;
    control->addAction(ControlEvent::TouchDown, [&] { controlEvents.push_back("down"); });
    control->addAction(ControlEvent::TouchCancel, [&] { controlEvents.push_back("cancel"); });
    control->addAction(ControlEvent::TouchUpInside, [&] { controlEvents.push_back("up"); });
    drag({ 100, 330 }, { 100, 230 }, 0.2, false);
    // The control first gets the touch. Once the pan passes the slop, the scroll view takes the
    // touch and the control sees only a cancel, never a touch up.
    EXPECT_EQ(controlEvents, (std::vector<std::string> { "down", "cancel" }));
    EXPECT_FALSE(control->isHighlighted());
    EXPECT_NEAR(scroll->contentOffset().y, 100 - ScrollViewStyle().panSlop, 1e-6);
    EXPECT_TRUE(scroll->isDragging());
    clock->advance(0.2);
    touches.touchEnded({ 100, 230 }, clock->now());
    // Ending the captured touch sends the control nothing more.
    EXPECT_EQ(controlEvents.size(), 2u);

    // A tap stays the control's.
    controlEvents.clear();
    // The content is now scrolled up by about 100, so `− 100` finds the control again on screen. A
    // 3-point move stays within the slop, so the touch stays a tap.
    touches.touchBegan({ 100, 330 - 100 }, clock->now());
    touches.touchMoved({ 102, 333 - 100 }, clock->now() + 0.05);
    touches.touchEnded({ 102, 333 - 100 }, clock->now() + 0.1);
    EXPECT_EQ(controlEvents, (std::vector<std::string> { "down", "up" }));
}

TEST_F(ScrollViewTest, AnimatedOffsetArrivesAndReports)
{
    // An animated change leaves the offset where it is until the clock advances. It is partway
    // after 0.15 s and arrives by 0.35 s. Only the animation callback fires, with no drag events.
    scroll->setContentOffset({ 0, 600 }, Animated::Yes);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 0);
    clock->advance(0.15);
    EXPECT_GT(scroll->contentOffset().y, 0);
    EXPECT_LT(scroll->contentOffset().y, 600);
    clock->advance(0.2);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 600);
    EXPECT_EQ(events, std::vector<std::string> { "animated" });
}

TEST_F(ScrollViewTest, IndicatorTracksTheOffset)
{
    scroll->setVerticalScrollIndicatorInsets({ 0, 0, 0, 0 });
    auto top = scroll->verticalIndicatorFrame();
    ASSERT_TRUE(top);
    // The track is the 800-point height less 3 at each end, scaled by the visible fraction: (800 −
    // 6) × 800 / 2000 = 317.6. The expected x is 390 − 3 − 3 = 384.
    EXPECT_NEAR(top->height(), (800 - 6) * 800.0 / 2000.0, 1e-6);
    EXPECT_NEAR(top->x(), 390 - 3 - 3, 1e-6);
    scroll->setContentOffset(scroll->maximumContentOffset());
    auto bottom = scroll->verticalIndicatorFrame();
    // At the maximum offset, the indicator's bottom sits 3 points above the visible bottom, which
    // in content coordinates is offset + 800.
    EXPECT_NEAR(bottom->maxY(), scroll->contentOffset().y + 800 - 3, 1e-6);
    scroll->setShowsVerticalScrollIndicator(false);
    // With the indicator switched off, there is no frame at all: an empty optional.
    EXPECT_FALSE(scroll->verticalIndicatorFrame());
}

} // namespace
} // namespace velomi
