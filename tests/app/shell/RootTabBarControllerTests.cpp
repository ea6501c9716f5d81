/*
 * Checks the root tab controller: its three navigation tabs and their bar items, where the
 * floating bar sits for a given window and safe area, the bottom insets that placement pushes into
 * every tab and the toast, and how selection from code and from taps reaches the bar. launch()
 * builds a new UITestDriver whose application delegate creates the shell and stores it in the
 * fixture, then clears the haptic recorder. The static helpers scrollToTop and firstScrollView are
 * tested on bare controllers and views with no window.
 */
#include "app/FloatingTabBar.h"
#include "app/RootTabBarController.h"
#include "app/TabItemView.h"
#include "kit/Toast.h"
#include "platform/controllers/NavigationController.h"
#include "platform/host/UITestDriver.h"
#include "platform/host/Window.h"
#include "platform/host/WindowApplicationDelegate.h"
#include "platform/ui/HapticRecorder.h"
#include "platform/ui/ScrollView.h"

#include <gtest/gtest.h>

namespace velomi {
namespace {

// A screen whose view holds a scroll view two levels down, behind a plain sibling.
class ScrollingScreen : public ViewController {
public:
    static std::shared_ptr<ScrollingScreen> create()
    {
        return std::shared_ptr<ScrollingScreen>(new ScrollingScreen());
    }

    // Created with the controller, so tests can set offsets on it; it joins the view tree only in
    // viewDidLoad.
    std::shared_ptr<ScrollView> scrollView = ScrollView::create();

protected:
    void viewDidLoad() override
    {
        auto wrapper = View::create();
        wrapper->setFrame(Rect(0, 0, 390, 600));
        // The empty sibling added first makes the scroll view search step past a view with no
        // scroll view, and the wrapper puts the scroll view two levels down.
        view()->addSubview(View::create());
        view()->addSubview(wrapper);
        scrollView->setFrame(Rect(0, 0, 390, 600));
        // Content 3000 tall in a 600-tall frame leaves room for the offsets of 500 and 700 set
        // later.
        scrollView->setContentSize({ 390, 3000 });
        wrapper->addSubview(scrollView);
    }
};

class RootTabBarControllerTest : public ::testing::Test {
protected:
    void launch(EdgeInsets safeArea = {})
    {
        UITestOptions options;
        options.safeAreaInsets = safeArea;
        driver = std::make_unique<UITestDriver>(options);
        // The shell is created inside the delegate's factory, so the shell field is set only once
        // driver->launch runs it.
        driver->launch(WindowApplicationDelegate::create([this] {
            shell = RootTabBarController::create(AppContext { driver->context() });
            return shell;
        }));
        // Cleared after launch so haptics recorded during start-up don't count in the tests.
        HapticRecorder::clear();
    }

    std::unique_ptr<UITestDriver> driver;
    std::shared_ptr<RootTabBarController> shell;
};

TEST_F(RootTabBarControllerTest, ThreeNavigationTabsBehindTheFloatingBar)
{
    launch();
    ASSERT_EQ(shell->viewControllers().size(), 3u);
    // The expected title and symbol of each tab in order; the selected image is the same symbol
    // with ".fill" appended.
    const struct {
        QString title;
        QString image;
    } expected[]
        = { { "Send", "paperplane" }, { "Velomi Texts", "text.bubble" }, { "Settings", "gearshape" } };
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& tab = shell->viewControllers()[i];
        EXPECT_NE(std::dynamic_pointer_cast<NavigationController>(tab), nullptr);
        EXPECT_EQ(tab->tabBarItem(),
            (TabBarItem { expected[i].title, expected[i].image, expected[i].image + ".fill" }));
        EXPECT_EQ(shell->floatingTabBar->itemViews()[i]->accessibilityLabel(), expected[i].title);
    }
    // The built-in tab bar stays hidden while the floating bar is shown in its place.
    EXPECT_TRUE(shell->tabBar()->isHidden());
    EXPECT_EQ(shell->selectedIndex(), 0);
}

TEST_F(RootTabBarControllerTest, BarPlacementLiftsEveryTabAndPublishesTheToastInset)
{
    // A 34-point bottom safe area in the driver's default 390 by 844 window.
    launch({ 0, 0, 34, 0 });
    const Rect bar = shell->floatingTabBar->frame();
    EXPECT_DOUBLE_EQ(bar.minX(), 14);
    EXPECT_DOUBLE_EQ(bar.maxX(), 390 - 14);
    // The bar sits 14 points in from each side and ends 4 points above the bottom safe area.
    EXPECT_DOUBLE_EQ(bar.maxY(), 844 - 34 - 4);
    for (const auto& tab : shell->viewControllers())
        EXPECT_DOUBLE_EQ(tab->additionalSafeAreaInsets().bottom, 844 - bar.minY() - 34 + 10);
    // The toast inset is measured from the window bottom to 12 points above the bar, with no safe
    // area taken off.
    EXPECT_DOUBLE_EQ(Toast::bottomInset(*keyWindow()), 844 - bar.minY() + 12);
    // The content of the shown tab ends 10 points above the bar.
    const auto tabView = shell->selectedViewController()->view();
    EXPECT_DOUBLE_EQ(tabView->bounds().height() - tabView->safeAreaInsets().bottom, bar.minY() - 10);
}

TEST_F(RootTabBarControllerTest, TheContentInsetFollowsEveryWindowSize)
{
    launch();
    // Short, wide and narrow windows, ending back at the default 390 by 844.
    for (const Size size : { Size { 390, 520 }, Size { 430, 932 }, Size { 320, 600 }, Size { 390, 844 } }) {
        driver->window()->resize(size);
        driver->settle();
        const Rect bar = shell->floatingTabBar->frame();
        // With no safe area the bar ends 4 points above the window bottom at every size.
        EXPECT_DOUBLE_EQ(bar.maxY(), size.height - 4);
        for (const auto& tab : shell->viewControllers())
            EXPECT_DOUBLE_EQ(tab->additionalSafeAreaInsets().bottom, size.height - bar.minY() + 10)
                << tab->tabBarItem().title.toStdString() << " at " << size.height;
        // The shown screen ends 10 points above the bar.
        const auto navigation
            = std::dynamic_pointer_cast<NavigationController>(shell->selectedViewController());
        ASSERT_TRUE(navigation);
        const auto screen = navigation->topViewController()->view();
        // The top screen still fills the window; only its safe area shrinks.
        EXPECT_EQ(screen->bounds().size, size);
        EXPECT_DOUBLE_EQ(screen->bounds().height() - screen->safeAreaInsets().bottom, bar.minY() - 10);
    }
}

TEST_F(RootTabBarControllerTest, SelectedIndexFromCodeMovesTheBarSilently)
{
    launch();
    shell->setSelectedIndex(1);
    driver->settle();
    EXPECT_EQ(shell->selectedViewController(), shell->viewControllers()[1]);
    EXPECT_EQ(shell->floatingTabBar->selectedIndex(), 1);
    // Setting the index that is already selected must stay silent too.
    shell->setSelectedIndex(1);
    // Neither call from code records a selection haptic.
    EXPECT_EQ(HapticRecorder::count(HapticRecorder::Kind::SelectionChanged), 0);
}

TEST_F(RootTabBarControllerTest, TappingAnItemSelectsItsTab)
{
    launch();
    ASSERT_TRUE(driver->tapLabel("Settings"));
    EXPECT_EQ(shell->selectedIndex(), 2);
    EXPECT_EQ(shell->floatingTabBar->selectedIndex(), 2);
    // A tap through the driver records exactly one selection haptic.
    EXPECT_EQ(HapticRecorder::count(HapticRecorder::Kind::SelectionChanged), 1);
}

TEST(RootTabBarControllerScroll, ScrollsTheTopScreenOfATabToItsTop)
{
    auto root = ScrollingScreen::create();
    auto pushed = ScrollingScreen::create();
    auto navigation = NavigationController::create(root);
    // Both screens go on the stack, so the pushed one ends up on top.
    navigation->setViewControllers({ root, pushed }, Animated::No);
    // The views are loaded by hand because neither controller is in a window; viewDidLoad is what
    // attaches each scroll view.
    pushed->loadViewIfNeeded();
    root->loadViewIfNeeded();
    root->scrollView->setContentOffset({ 0, 500 });
    pushed->scrollView->setContentOffset({ 0, 700 });
    // With a 20-point top inset, the top of the content sits at offset -20, not 0.
    pushed->scrollView->setContentInset({ 20, 0, 0, 0 });

    RootTabBarController::scrollToTop(navigation);
    // Only the top controller of the stack moves, and it moves to minus its top inset.
    EXPECT_EQ(pushed->scrollView->contentOffset(), (Point { 0, -20 })); // the pushed screen, not the root
    EXPECT_EQ(root->scrollView->contentOffset(), (Point { 0, 500 }));

    // A controller that isn't a navigation controller has its own view searched.
    RootTabBarController::scrollToTop(root); // a screen outside a navigation controller
    EXPECT_EQ(root->scrollView->contentOffset(), (Point { 0, 0 }));
    // Passing null must not crash.
    RootTabBarController::scrollToTop(nullptr);
}

TEST(RootTabBarControllerScroll, FirstScrollViewIsDepthFirstPreOrder)
{
    auto top = View::create();
    auto branch = View::create();
    auto deep = ScrollView::create();
    auto later = ScrollView::create();
    branch->addSubview(deep);
    top->addSubview(branch);
    top->addSubview(later);
    // The scroll view inside the first subview is found before the direct child added after it.
    EXPECT_EQ(RootTabBarController::firstScrollView(top), deep);
    // A scroll view passed in is itself the first match.
    EXPECT_EQ(RootTabBarController::firstScrollView(later), later);
    // A view with no scroll view in it gives nullptr.
    EXPECT_EQ(RootTabBarController::firstScrollView(View::create()), nullptr);
}

} // namespace
} // namespace velomi
