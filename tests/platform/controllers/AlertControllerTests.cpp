/*
 * Checks AlertController presented from the fixture's root: the order and timing of action
 * handlers, where the buttons are laid out, Escape handling with the tint dimmed, and repeated
 * triggers. makeAlert builds an alert with one action per title. Each handler records its title
 * and whether anything is still presented, so the handled list shows both order and timing.
 */
#include "RecordingRootFixture.h"
#include "platform/controllers/AlertController.h"

#include <Qt>
#include <gtest/gtest.h>

using namespace velomi;
using namespace velomi::test;

namespace {

class AlertTest : public RecordingRootFixture {
protected:
    // Titles and styles are paired by index, so styles needs at least as many entries as titles.
    std::shared_ptr<AlertController> makeAlert(
        AlertControllerStyle style, const QStringList& titles, std::vector<AlertActionStyle> styles)
    {
        auto alert = AlertController::create(QStringLiteral("New: My Messages"),
            QStringLiteral("You can now save your own messages and use them instantly."), style);
        for (int i = 0; i < titles.size(); ++i) {
            alert->addAction(
                AlertAction::create(titles[i], styles[std::size_t(i)], [this](AlertAction& action) {
                    handled << action.title();
                    // The alert has gone by the time a handler runs.
                    handled << (root->presentedViewController() ? "alert up" : "alert gone");
                }));
        }
        return alert;
    }

    QStringList handled;
};

// Each title is tapped on a fresh alert, and after each tap nothing stays presented.
TEST_F(AlertTest, TappedActionsRunTheirHandlersInOrderAfterTheAlertHasGone)
{
    const QStringList titles { "Download", "SMS", "Cancel" };
    const std::vector styles { AlertActionStyle::Default, AlertActionStyle::Default,
        AlertActionStyle::Cancel };
    for (const QString& tapped : titles) {
        auto alert = makeAlert(AlertControllerStyle::Alert, titles, styles);
        ASSERT_TRUE(root->present(alert, Animated::Yes));
        driver->settle();
        ASSERT_TRUE(driver->findByLabel("New: My Messages"));
        ASSERT_TRUE(driver->tapLabel(tapped));
        EXPECT_FALSE(driver->presentedViewController());
    }
    EXPECT_EQ(
        handled, (QStringList { "Download", "alert gone", "SMS", "alert gone", "Cancel", "alert gone" }));
    // The log stays empty, so presenting the alert sent root no appearance callbacks.
    EXPECT_TRUE(log->isEmpty()) << "an alert sends its presenter no appearance callbacks";
}

// actions() keeps the order they were added in, with Cancel first, yet the sheet draws Cancel
// below the other two.
TEST_F(AlertTest, ActionsKeepTheirOrderAndCancelIsPlacedLast)
{
    auto sheet = makeAlert(AlertControllerStyle::ActionSheet,
        { "Cancel", "Choose Country Code", "Use Current Region" },
        { AlertActionStyle::Cancel, AlertActionStyle::Default, AlertActionStyle::Default });
    ASSERT_EQ(sheet->actions().size(), 3u);
    EXPECT_EQ(sheet->actions()[0]->title(), "Cancel");
    root->present(sheet, Animated::No);
    driver->settle();
    // The origin converted with a null view gives each button's position in window coordinates.
    const double choose = driver->findByLabel("Choose Country Code")->convert(Point {}, nullptr).y;
    const double current = driver->findByLabel("Use Current Region")->convert(Point {}, nullptr).y;
    const double cancel = driver->findByLabel("Cancel")->convert(Point {}, nullptr).y;
    EXPECT_LT(choose, current);
    EXPECT_LT(current, cancel);
    EXPECT_GT(cancel, 844 - 70) << "an action sheet sits at the bottom";

    // Two actions side by side: cancel on the leading side.
    driver->tapLabel("Cancel");
    // Tapping Cancel dismissed the sheet, which leaves root free to present this alert.
    auto twoButtons = makeAlert(AlertControllerStyle::Alert, { "Try now", "Got it" },
        { AlertActionStyle::Default, AlertActionStyle::Cancel });
    root->present(twoButtons, Animated::No);
    driver->settle();
    // The cancel action, Got it, is placed to the left of Try now.
    EXPECT_LT(driver->findByLabel("Got it")->convert(Point {}, nullptr).x,
        driver->findByLabel("Try now")->convert(Point {}, nullptr).x);
}

TEST_F(AlertTest, EscapeRunsTheCancelActionAndTheTintDimsWhileUp)
{
    const Color tint = driver->window()->tintColor();
    auto alert = makeAlert(AlertControllerStyle::Alert, { "OK", "Cancel" },
        { AlertActionStyle::Default, AlertActionStyle::Cancel });
    root->present(alert, Animated::Yes);
    driver->settle();
    // While the alert is up, the root view's tint differs from the window's tint, and it comes
    // back once the alert is dismissed.
    EXPECT_NE(root->view()->tintColor(), tint);
    driver->pressKey(Qt::Key_Escape);
    EXPECT_EQ(handled, (QStringList { "Cancel", "alert gone" }));
    EXPECT_EQ(root->view()->tintColor(), tint);

    // Without a cancel action Escape chooses the only action, and with several it leaves the
    // alert up.
    handled.clear();
    // With no cancel action, Escape picks a single action.
    auto okOnly = makeAlert(AlertControllerStyle::Alert, { "OK" }, { AlertActionStyle::Default });
    root->present(okOnly, Animated::No);
    driver->settle();
    driver->pressKey(Qt::Key_Escape);
    EXPECT_EQ(handled, (QStringList { "OK", "alert gone" }));

    handled.clear();
    auto twoChoices = makeAlert(AlertControllerStyle::Alert, { "Keep", "Drop" },
        { AlertActionStyle::Default, AlertActionStyle::Destructive });
    root->present(twoChoices, Animated::No);
    driver->settle();
    driver->pressKey(Qt::Key_Escape);
    // With two actions and neither a cancel one, Escape leaves the alert up and runs no handler.
    EXPECT_EQ(driver->presentedViewController(), twoChoices);
    EXPECT_TRUE(handled.isEmpty());
}

TEST_F(AlertTest, ASecondTapWhileTheAlertLeavesDoesNothing)
{
    auto alert = makeAlert(AlertControllerStyle::Alert, { "OK" }, { AlertActionStyle::Default });
    root->present(alert, Animated::No);
    driver->settle();
    // Two triggers with no settle between them, so the second arrives while the alert is leaving;
    // the handler still runs once.
    alert->triggerAction(alert->actions()[0]);
    alert->triggerAction(alert->actions()[0]);
    driver->settle();
    EXPECT_EQ(handled, (QStringList { "OK", "alert gone" }));
}

} // namespace
