/*
 * Exercises the navigation controller in a window built by NavigationRootFixture, whose screens
 * write appearance callbacks into a shared log. Each test drives pushes, pops, edge swipes or bar
 * taps through the UI test driver and calls settle so animations finish. It then checks the stack,
 * which screens exist on screen and the exact order of logged callbacks. pushSecond leaves a
 * settled two-screen stack with an empty log, so later steps see only their own callbacks.
 */
#include "RecordingRootFixture.h"
#include "platform/controllers/ScreenEdgePanGestureRecognizer.h"

#include <gtest/gtest.h>

using namespace velomi;
using namespace velomi::test;

namespace {

class NavigationTest : public NavigationRootFixture {
protected:
    // Hides the bar before the push when asked, so the bar state is in place once the second
    // screen is on top.
    void pushSecond(bool hideBar)
    {
        second = RecordingController::create("second", log);
        if (hideBar)
            nav->setNavigationBarHidden(true, Animated::No);
        nav->pushViewController(second, Animated::Yes);
        driver->settle();
        // Clears the push's own callbacks so the test's assertions cover only what follows.
        log->clear();
    }

    std::shared_ptr<RecordingController> second;
};

TEST_F(NavigationTest, PushAndPopSwapTheScreenWithAppearanceCallbacks)
{
    second = RecordingController::create("second", log);
    nav->pushViewController(second, Animated::Yes);
    EXPECT_EQ(nav->topViewController(), second);
    // The push is animated, so right after the call the controller is still mid-transition with
    // the new top already set.
    EXPECT_TRUE(nav->isTransitioning());
    driver->settle();

    EXPECT_FALSE(nav->isTransitioning());
    // Will-callbacks for both screens come before either did-callback.
    EXPECT_EQ(*log,
        (QStringList { "root.willDisappear", "second.willAppear", "root.didDisappear", "second.didAppear" }));
    EXPECT_TRUE(driver->exists("second"));
    EXPECT_FALSE(driver->exists("root")); // off screen once the push has finished
    EXPECT_EQ(second->navigationController(), nav);
    EXPECT_EQ(second->view()->frame().minX(), 0);

    log->clear();
    EXPECT_EQ(nav->popViewController(Animated::Yes), second);
    driver->settle();
    EXPECT_EQ(*log,
        (QStringList { "second.willDisappear", "root.willAppear", "second.didDisappear", "root.didAppear" }));
    EXPECT_EQ(nav->viewControllers(), (std::vector<std::shared_ptr<ViewController>> { root }));
    EXPECT_FALSE(second->parent());
    EXPECT_TRUE(driver->exists("root"));
    // A stack holding only the root returns an empty pointer instead of popping.
    EXPECT_FALSE(nav->popViewController(Animated::Yes)) << "the root is never popped";
}

TEST_F(NavigationTest, APushDuringATransitionWaitsForIt)
{
    second = RecordingController::create("second", log);
    auto third = RecordingController::create("third", log);
    nav->pushViewController(second, Animated::Yes);
    // Pushed while the first push is still animating; after settle both pushes have landed, giving
    // three screens with only the top one on screen.
    nav->pushViewController(third, Animated::Yes);
    driver->settle();
    EXPECT_EQ(nav->viewControllers().size(), 3u);
    EXPECT_EQ(nav->topViewController(), third);
    EXPECT_TRUE(driver->exists("third"));
    EXPECT_FALSE(driver->exists("second"));
}

TEST_F(NavigationTest, EdgeSwipePopsWithTheBarHiddenOnceTheDelegateIsCleared)
{
    pushSecond(true);
    // With its default delegate the swipe refuses while the bar is hidden.
    driver->swipeFromLeadingEdge(300);
    EXPECT_EQ(nav->topViewController(), second);
    EXPECT_TRUE(log->isEmpty());

    // A null delegate removes the check that refused the swipe while the bar was hidden.
    nav->interactivePopGestureRecognizer()->setDelegate(nullptr);
    driver->swipeFromLeadingEdge(300);
    EXPECT_EQ(nav->topViewController(), root);
    EXPECT_EQ(*log,
        (QStringList { "second.willDisappear", "root.willAppear", "second.didDisappear", "root.didAppear" }));
    EXPECT_TRUE(driver->exists("root"));
    EXPECT_FALSE(driver->exists("second"));
}

TEST_F(NavigationTest, EdgeSwipePopsWithTheBarShown)
{
    pushSecond(false);
    driver->swipeFromLeadingEdge(300);
    EXPECT_EQ(nav->topViewController(), root);
}

TEST_F(NavigationTest, ShortSlowSwipeIsCalledOff)
{
    pushSecond(true);
    nav->interactivePopGestureRecognizer()->setDelegate(nullptr);
    // 60 points over a second: neither far nor fast enough.
    driver->swipe(Point { 2, 400 }, Point { 62, 400 }, 30, 1.0);
    EXPECT_EQ(nav->topViewController(), second);
    // The interactive pop starts the pop callbacks, reverses the will-callbacks when it is called
    // off, and ends with did-callbacks for the second screen only.
    EXPECT_EQ(*log,
        (QStringList { "second.willDisappear", "root.willAppear", "second.willAppear", "root.willDisappear",
            "root.didDisappear", "second.didAppear" }));
    EXPECT_TRUE(driver->exists("second"));
    EXPECT_FALSE(driver->exists("root"));
    // A called-off swipe must leave no leftover offset on the screen that stayed.
    EXPECT_EQ(second->view()->transform(), AffineTransform::identity());
}

TEST_F(NavigationTest, SwipeNotFromTheEdgeOrAtTheRootDoesNothing)
{
    nav->interactivePopGestureRecognizer()->setDelegate(nullptr);
    driver->swipeFromLeadingEdge(300); // only the root: nothing to pop
    EXPECT_EQ(nav->topViewController(), root);
    EXPECT_TRUE(log->isEmpty());

    pushSecond(true);
    // Starts 120 points in, well away from the leading edge, so the pop gesture does not begin
    // even with its delegate cleared earlier.
    driver->swipe(Point { 120, 400 }, Point { 390, 400 });
    EXPECT_EQ(nav->topViewController(), second);
}

TEST_F(NavigationTest, TheBarShowsTheTitleAndItsBackButtonPops)
{
    // Looks up the bar's label by the top screen's current title, so each call follows the current
    // top.
    auto title = [&] { return UITestDriver::text(*driver->findByLabel(nav->topViewController()->title())); };
    EXPECT_EQ(title(), "root");
    EXPECT_FALSE(driver->exists("navigation.back")) << "no back button at the root";
    pushSecond(false);
    EXPECT_EQ(title(), "second");
    second->setTitle("Renamed");
    // A title change shows in the bar without another push.
    EXPECT_TRUE(driver->findByLabel("Renamed"));
    ASSERT_TRUE(driver->tap("navigation.back"));
    EXPECT_EQ(nav->topViewController(), root);
}

TEST_F(NavigationTest, HiddenBarGivesTheWholeHeightToTheScreen)
{
    // With the bar shown, the screen starts below its 44-point height.
    EXPECT_EQ(root->view()->frame().minY(), 44);
    nav->setNavigationBarHidden(true, Animated::No);
    driver->settle();
    EXPECT_TRUE(nav->navigationBar()->isHidden());
    EXPECT_EQ(root->view()->frame(), nav->view()->bounds());
}

} // namespace
