/*
 * Runs the whole app start-up through AppStartup's delegate with the UI-testing arguments, opens a
 * library category, taps the first template's Use button, and checks that the template's text
 * lands in the first tab's send screen and that this tab becomes selected. The hand-off and the
 * translations are process-wide, so the test resets both at the end to keep them from reaching
 * later tests.
 */
#include "app/AppApplicationDelegate.h"
#include "app/AppStartup.h"
#include "app/FloatingTabBar.h"
#include "app/RootTabBarController.h"
#include "app/TabItemView.h"
#include "kit/GradientButton.h"
#include "library/MessageCardCell.h"
#include "library/MessageListTableViewController.h"
#include "library/SendScreenHandOff.h"
#include "library/Strings.h"
#include "platform/controllers/NavigationController.h"
#include "platform/host/UITestDriver.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"
#include "send/ViewController.h"
#include "services/RemoteConfig.h"
#include "services/StandInPresenter.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace velomi::test {
namespace {

// The app as it starts: a template's "Use" in the library tab lands in the send screen of the
// first tab, which comes to the front.
TEST(TabShellHandOff, UsingATemplateFromTheLibraryFillsTheSendScreen)
{
    UITestOptions options;
    options.arguments = { QStringLiteral("--ui-testing"), QStringLiteral("--ui-testing-reset") };
    auto driver = std::make_unique<UITestDriver>(options);
    auto delegate = AppStartup::makeApplicationDelegate(AppContext { driver->context() });
    // Building the delegate already installs the send-screen hand-off, before launch.
    EXPECT_TRUE(SendScreenHandOff::isInstalled());
    driver->launch(delegate);

    const auto shell = std::dynamic_pointer_cast<RootTabBarController>(driver->rootViewController());
    ASSERT_TRUE(shell);
    // Item 1 is the library tab.
    ASSERT_TRUE(driver->tap(shell->floatingTabBar->itemViews().at(1)));
    ASSERT_TRUE(driver->tapLabel(QStringLiteral("Marketplace")));
    // Lets the push to the category list finish before its top controller is read.
    driver->advance(1);
    const auto library = std::dynamic_pointer_cast<NavigationController>(shell->viewControllers().at(1));
    const auto list = std::dynamic_pointer_cast<MessageListTableViewController>(library->topViewController());
    ASSERT_TRUE(list);
    const auto firstCard
        = std::dynamic_pointer_cast<MessageCardCell>(list->tableView()->cellForRow(IndexPath::forRow(0)));
    ASSERT_TRUE(firstCard);
    // The card's text is kept before Use is tapped, to compare with the send screen's message.
    const QString text = firstCard->messageLabel->text();
    ASSERT_FALSE(text.isEmpty());

    ASSERT_TRUE(driver->tap(firstCard->useButton));
    driver->advance(2);
    EXPECT_EQ(shell->selectedIndex(), 0);
    EXPECT_EQ(shell->floatingTabBar->selectedIndex(), 0);
    const auto sendNavigation
        = std::dynamic_pointer_cast<NavigationController>(shell->viewControllers().at(0));
    const auto sendScreen
        = std::dynamic_pointer_cast<send::ViewController>(sendNavigation->viewControllers().at(0));
    ASSERT_TRUE(sendScreen);
    EXPECT_EQ(sendScreen->messageView()->text(), text);

    // The driver is destroyed first, so the app is torn down before the hand-off and translations
    // are reset.
    driver.reset();
    SendScreenHandOff::install({});
    Strings::removeTranslations();
}

} // namespace
} // namespace velomi::test
