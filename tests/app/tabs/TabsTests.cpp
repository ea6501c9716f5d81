/*
 * Tests the root tab shell launched through ShellHarness with "--ui-testing". The shell has three
 * tabs, each wrapped in a NavigationController, and a tab's root screen is built the first time it
 * is shown and reused after that. Tapping a floating-bar item view switches the selected index and
 * swaps which accessibility identifiers exist. Each tap also changes the snapshot and may save a
 * tour image. Every tab's usable content ends 10 points above the bar's top edge. Each step taps,
 * then calls harness.layOut() before checking.
 */
#include "ShellHarness.h"
#include "app/FloatingTabBar.h"
#include "app/TabItemView.h"
#include "library/MessageCategoryTableViewController.h"
#include "platform/controllers/NavigationController.h"
#include "send/ViewController.h"
#include "settings/SettingsViewController.h"
#include "tests/support/QtPrinters.h"

#include <QImage>
#include <gtest/gtest.h>

namespace velomi::test {
namespace {

// Gives the root screen of a tab, or nullptr when the tab's controller is not a
// NavigationController or its stack is still empty, which is how a tab that was never shown
// appears. at(index) throws std::out_of_range past the last tab.
std::shared_ptr<ViewController> rootOfTab(const RootTabBarController& shell, std::size_t index)
{
    const auto navigation
        = std::dynamic_pointer_cast<NavigationController>(shell.viewControllers().at(index));
    return navigation && !navigation->viewControllers().empty() ? navigation->viewControllers().at(0)
                                                                : nullptr;
}

TEST(TabShellTabs, EachTabHoldsItsScreenInsideANavigationControllerBuiltWhenFirstShown)
{
    ShellHarness harness;
    harness.launch({ QStringLiteral("--ui-testing") });
    auto& driver = *harness.driver;
    const auto& shell = *harness.shell;
    // ASSERT rather than EXPECT, because the at(1) and at(2) lookups below would throw if there
    // were fewer tabs.
    ASSERT_EQ(shell.viewControllers().size(), 3u);
    EXPECT_TRUE(std::dynamic_pointer_cast<send::ViewController>(rootOfTab(shell, 0)));
    // The first frame needs only the send screen.
    EXPECT_EQ(rootOfTab(shell, 1), nullptr);
    EXPECT_EQ(rootOfTab(shell, 2), nullptr);

    ASSERT_TRUE(driver.tap(shell.floatingTabBar->itemViews().at(1)));
    // Kept so that the return visit can be compared by identity.
    const auto library = std::dynamic_pointer_cast<MessageCategoryTableViewController>(rootOfTab(shell, 1));
    EXPECT_TRUE(library);
    EXPECT_EQ(rootOfTab(shell, 2), nullptr);
    ASSERT_TRUE(driver.tap(shell.floatingTabBar->itemViews().at(2)));
    EXPECT_TRUE(std::dynamic_pointer_cast<SettingsViewController>(rootOfTab(shell, 2)));
    // Built once: coming back finds the same screen.
    ASSERT_TRUE(driver.tap(shell.floatingTabBar->itemViews().at(1)));
    // Pointer equality shows the library screen is the same instance, not one rebuilt on the
    // second tap.
    EXPECT_EQ(rootOfTab(shell, 1), library);
    // Once all three tabs have been visited, each stack holds only its root, so tapping a bar item
    // never pushed anything.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(std::dynamic_pointer_cast<NavigationController>(shell.viewControllers()[i])
                      ->viewControllers()
                      .size(),
            1u);
}

TEST(TabShellTabs, TappingTheBarShowsTheLibraryAndTheSettingsScreens)
{
    ShellHarness harness;
    harness.launch({ QStringLiteral("--ui-testing") });
    auto& driver = *harness.driver;
    EXPECT_TRUE(driver.exists(QStringLiteral("main.phoneField")));
    EXPECT_FALSE(driver.exists(QStringLiteral("categories.table")));

    // Each step gives a trace label, the bar index, an identifier that must exist, one that must
    // not, and a tour-stop name, or nullptr to save nothing. Each step's hidden identifier is the
    // previous step's shown one, so the steps only work in this order, ending back on Send.
    const struct {
        const char* item;
        int index;
        const char* shown;
        const char* hidden;
        const char* stop;
    } steps[] = {
        { "Velomi Texts", 1, "categories.table", "main.phoneField", "app-tab-library" },
        { "Settings", 2, "settings.shareAppCell", "categories.table", "app-tab-settings" },
        { "Send", 0, "main.phoneField", "settings.shareAppCell", nullptr },
    };
    // Starts from the launch frame, so the first tap is compared against the send screen.
    QImage previous = driver.snapshot();
    for (const auto& step : steps) {
        SCOPED_TRACE(step.item);
        // The bar item, found by its label, is the front-most view with that label only until
        // a screen with the same title shows, so tap through the bar's own item view.
        ASSERT_TRUE(driver.tap(harness.shell->floatingTabBar->itemViews().at(step.index)));
        harness.layOut();
        EXPECT_EQ(harness.shell->selectedIndex(), step.index);
        EXPECT_TRUE(driver.exists(QString::fromLatin1(step.shown)));
        EXPECT_FALSE(driver.exists(QString::fromLatin1(step.hidden)));
        const QImage image = driver.snapshot();
        // Every tab switch must change the rendered pixels; an identical frame would mean the
        // switch showed nothing new.
        EXPECT_NE(image, previous);
        previous = image;
        if (step.stop) {
            EXPECT_TRUE(harness.saveTourStop(QString::fromLatin1(step.stop)));
        }
    }
}

TEST(TabShellTabs, EveryTabsContentEndsAboveTheBar)
{
    ShellHarness harness;
    // A 34-point bottom inset makes the check depend on the tab view's own safe area rather than
    // on the window edge.
    harness.launch({ QStringLiteral("--ui-testing") }, { 390, 844 }, { 47, 0, 34, 0 });
    // Read once before any switch, so every tab is measured against the same bar edge.
    const double barTop = harness.shell->floatingTabBar->frame().minY();
    for (int index = 0; index < 3; ++index) {
        harness.shell->setSelectedIndex(index);
        harness.layOut();
        const auto tabView = harness.shell->selectedViewController()->view();
        // Usable height is the bounds height minus the bottom safe-area inset. For example, with
        // the bar top at 780, every tab's content must end at 770.
        EXPECT_DOUBLE_EQ(tabView->bounds().height() - tabView->safeAreaInsets().bottom, barTop - 10) << index;
    }
}

} // namespace
} // namespace velomi::test
