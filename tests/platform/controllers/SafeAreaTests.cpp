/*
 * Checks that safe area insets flow from the window, from a tab bar controller and navigation
 * controller with hidden bars, and from the screen itself down to a scroll view nested one plain
 * view deep. ScrollingScreen counts its layout passes and sizes its container and scroll view to
 * fill its view on each pass, so the scroll view's frame tracks the screen's. The single test adds
 * insets step by step and checks the summed insets, adjusted content inset and maximum scroll
 * offset after each settle.
 */
#include "ControllerTestSupport.h"
#include "platform/controllers/NavigationController.h"
#include "platform/controllers/TabBarController.h"
#include "platform/ui/ScrollView.h"

#include <gtest/gtest.h>

using namespace velomi;
using namespace velomi::test;

namespace {

// A screen whose scroll view sits one plain view deep and fills the screen.
class ScrollingScreen : public ViewController {
public:
    static std::shared_ptr<ScrollingScreen> create()
    {
        // Plain new instead of make_shared because the default constructor is not reachable from a
        // shared_ptr helper outside the class.
        return std::shared_ptr<ScrollingScreen>(new ScrollingScreen());
    }

    std::shared_ptr<View> container = View::create();
    std::shared_ptr<ScrollView> scrollView = ScrollView::create();
    // Counts layout passes so the test can prove that an inset change lays the screen out again.
    int layouts = 0;

protected:
    void viewDidLoad() override
    {
        view()->addSubview(container);
        container->addSubview(scrollView);
        scrollView->setContentSize(Size { 390, 3000 });
    }
    void viewDidLayoutSubviews() override
    {
        ++layouts;
        // Re-sizes both views on each pass, so a new bounds reaches the nested scroll view.
        container->setFrame(view()->bounds());
        scrollView->setFrame(container->bounds());
    }
};

TEST(SafeArea, AdditionalInsetsOfAnAncestorReachANestedScrollView)
{
    std::shared_ptr<TabBarController> tabs;
    std::shared_ptr<NavigationController> nav;
    auto screen = ScrollingScreen::create();
    // The tree is built inside the launch callback, which fills the outer pointers through
    // reference capture.
    auto driver = launchWith([&] {
        tabs = TabBarController::create();
        nav = NavigationController::create(screen);
        // Both bars are hidden, so at first nothing insets the scroll view.
        nav->setNavigationBarHidden(true, Animated::No);
        tabs->setViewControllers({ nav }, Animated::No);
        tabs->tabBar()->setHidden(true);
        return tabs;
    });
    driver->settle();
    EXPECT_EQ(screen->scrollView->safeAreaInsets(), EdgeInsets {});
    const int layoutsBefore = screen->layouts;

    // Insets set on an ancestor controller, two levels above the screen.
    nav->setAdditionalSafeAreaInsets(EdgeInsets { 0, 0, 70, 0 });
    driver->settle();
    EXPECT_GT(screen->layouts, layoutsBefore) << "a change lays the screen out again";
    EXPECT_EQ(screen->scrollView->safeAreaInsets().bottom, 70);
    EXPECT_EQ(screen->scrollView->adjustedContentInset().bottom, 70);

    // The screen's own insets add to its ancestor's.
    screen->setAdditionalSafeAreaInsets(EdgeInsets { 0, 0, 10, 0 });
    driver->settle();
    EXPECT_EQ(screen->scrollView->adjustedContentInset().bottom, 80);
    // Maximum offset is content height less the 844-point view height plus the bottom inset: 3000
    // - 844 + 80 = 2236.
    EXPECT_EQ(screen->scrollView->maximumContentOffset().y, 3000 - 844 + 80);

    // The window's own safe area counts too.
    driver->window()->setSafeAreaInsets(EdgeInsets { 47, 0, 34, 0 });
    driver->settle();
    EXPECT_EQ(screen->scrollView->safeAreaInsets().top, 47);
    // The window's 34-point bottom adds to the 80 from the controllers, giving 114; the top comes
    // only from the window.
    EXPECT_EQ(screen->scrollView->safeAreaInsets().bottom, 34 + 80);
}

} // namespace
