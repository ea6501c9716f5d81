/*
 * Tests the tab bar controller with tabs that wrap recording screens in navigation controllers.
 * CountingTabBarController counts every selection that reaches the setSelectedIndex override,
 * which shows that taps on the tab bar go through the same override as code. The tests check which
 * screen is on screen, the appearance callbacks on a switch, that a push in a hidden tab stays
 * silent until the tab is selected, and that a hidden tab bar gives the tab the full height.
 */
#include "ControllerTestSupport.h"
#include "platform/controllers/NavigationController.h"
#include "platform/controllers/TabBarController.h"

#include <gtest/gtest.h>

using namespace velomi;
using namespace velomi::test;

namespace {

// Counts the calls that reach the override, as a subclass that mirrors the index elsewhere does.
class CountingTabBarController : public TabBarController {
public:
    static std::shared_ptr<CountingTabBarController> create()
    {
        // The constructor is protected, so instances can only come from here, already owned by a
        // shared_ptr.
        return std::shared_ptr<CountingTabBarController>(new CountingTabBarController());
    }
    void setSelectedIndex(int index) override
    {
        ++calls;
        // Counts first, then defers to the base, so calls that the base ignores are counted too.
        TabBarController::setSelectedIndex(index);
    }
    int calls = 0;

protected:
    CountingTabBarController()
        : TabBarController(TabBarStyle {})
    {
    }
};

TEST(TabBarController, SwitchingTabsSwapsTheScreenWithAppearanceCallbacks)
{
    auto log = std::make_shared<QStringList>();
    std::shared_ptr<CountingTabBarController> tabs;
    std::vector<std::shared_ptr<RecordingController>> screens;
    auto driver = launchWith([&] {
        tabs = CountingTabBarController::create();
        for (const char* name : { "send", "library", "settings" })
            screens.push_back(RecordingController::create(name, log));
        std::vector<std::shared_ptr<ViewController>> navs;
        for (const auto& screen : screens) {
            navs.push_back(NavigationController::create(screen));
            // Title plus the plain and filled image names for the item.
            navs.back()->setTabBarItem({ screen->title(), "gearshape", "gearshape.fill" });
        }
        tabs->setViewControllers(navs, Animated::No);
        return tabs;
    });
    // Launching shows only the first tab, so only its screen gets callbacks.
    EXPECT_EQ(*log, (QStringList { "send.willAppear", "send.didAppear" }));
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_TRUE(driver->exists("send"));
    EXPECT_FALSE(driver->exists("library"));
    EXPECT_EQ(screens[1]->tabBarController(), tabs);
    // Each screen is reached through both containers: the tab bar controller and its own tab's
    // navigation controller.
    EXPECT_EQ(screens[1]->navigationController(), tabs->viewControllers()[1]);

    log->clear();
    tabs->setSelectedIndex(1);
    driver->settle();
    EXPECT_EQ(tabs->calls, 1);
    EXPECT_EQ(tabs->selectedViewController(), tabs->viewControllers()[1]);
    EXPECT_EQ(*log,
        (QStringList {
            "send.willDisappear", "library.willAppear", "send.didDisappear", "library.didAppear" }));
    EXPECT_TRUE(driver->exists("library"));
    EXPECT_FALSE(driver->exists("send"));

    // A tap on the system tab bar's item goes through the override too.
    log->clear();
    // The tab bar item is found by its identifier, the zero-based tab index.
    ASSERT_TRUE(driver->tap("tab.2"));
    // The tap went through the override, raising the count from 1 to 2.
    EXPECT_EQ(tabs->calls, 2);
    EXPECT_EQ(tabs->selectedIndex(), 2);
    EXPECT_TRUE(UITestDriver::isSelected(*driver->find("tab.2")));
    EXPECT_FALSE(UITestDriver::isSelected(*driver->find("tab.1")));
    EXPECT_EQ(UITestDriver::text(*driver->find("tab.2")), "settings");
    // Selects the library tab again so the no-op checks below start from index 1.
    tabs->setSelectedIndex(1);

    log->clear();
    // Selecting the current tab and an index past the three tabs both change nothing and log
    // nothing; index 1 stays selected.
    tabs->setSelectedIndex(1); // already selected
    tabs->setSelectedIndex(7); // out of range
    EXPECT_TRUE(log->isEmpty());
    EXPECT_EQ(tabs->selectedIndex(), 1);
}

TEST(TabBarController, APushInAnUnselectedTabShowsWhenTheTabIsSelected)
{
    auto log = std::make_shared<QStringList>();
    std::shared_ptr<TabBarController> tabs;
    std::shared_ptr<NavigationController> library;
    auto driver = launchWith([&] {
        tabs = TabBarController::create();
        library = NavigationController::create(RecordingController::create("categories", log));
        tabs->setViewControllers(
            { NavigationController::create(RecordingController::create("send", log)), library },
            Animated::No);
        return tabs;
    });
    log->clear();
    // The library tab is not selected, so its push sends no callbacks.
    library->pushViewController(RecordingController::create("list", log), Animated::Yes);
    driver->settle();
    EXPECT_TRUE(log->isEmpty()) << "nothing on screen changed";
    tabs->setSelectedIndex(1);
    driver->settle();
    // The pushed screen, not the tab's first screen, is what appears on selection.
    EXPECT_EQ(*log,
        (QStringList { "send.willDisappear", "list.willAppear", "send.didDisappear", "list.didAppear" }));
    EXPECT_TRUE(driver->exists("list"));
    EXPECT_FALSE(driver->exists("categories"));
}

TEST(TabBarController, HiddenTabBarGivesTheWholeHeightToTheTab)
{
    std::shared_ptr<TabBarController> tabs;
    std::shared_ptr<ViewController> screen = ViewController::create();
    auto driver = launchWith([&] {
        tabs = TabBarController::create();
        tabs->setViewControllers({ screen }, Animated::No);
        return tabs;
    });
    // The visible tab bar takes 49 points of the 844-point height.
    EXPECT_EQ(screen->view()->frame().height(), 844 - 49);
    tabs->tabBar()->setHidden(true);
    // Marks the view for layout, so the next settle lays the tab out again without the bar.
    tabs->view()->setNeedsLayout();
    driver->settle();
    EXPECT_EQ(screen->view()->frame(), tabs->view()->bounds());
}

} // namespace
