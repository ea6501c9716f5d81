/*
 * Tests TrackingSettingsPage as the toolkit presenter shows it over a plain root screen: its
 * message ends with the current choice, and the button tapped sets and reports the tracking status
 * kept in the driver context's preferences. openAndChoose presents the page and checks the
 * message. It then walks the button identifiers from index 0 until one is missing, taps the button
 * whose text matches, and returns what the completion reported. Other tests cover the restricted
 * status, where the only button closes the page, and presenting with no presenter.
 */
#include "platform/controllers/ViewController.h"
#include "platform/foundation/Preferences.h"
#include "platform/host/UITestDriver.h"
#include "platform/host/WindowApplicationDelegate.h"
#include "services/StandInSheetViewController.h"
#include "services/ToolkitStandInPresenter.h"
#include "services/TrackingSettingsPage.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>
#include <optional>

using namespace velomi;

namespace {

QString actionIdentifier(int index)
{
    return QString::fromLatin1(StandInSheetViewController::kActionIdentifierPrefix) + QString::number(index);
}

// The page drawn by the toolkit over a plain screen, answered by tapping its buttons.
class TrackingSettingsPageTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The window's root is the plain screen the page is presented over.
        driver.launch(WindowApplicationDelegate::create([this] { return screen; }));
    }

    // Opens the page, checks what it says and taps the button with `title`; the status the
    // completion reported.
    std::optional<TrackingAuthorizationStatus> openAndChoose(const char* currentChoice, const QString& title)
    {
        // Stays empty if the completion never runs.
        std::optional<TrackingAuthorizationStatus> reported;
        EXPECT_TRUE(TrackingSettingsPage::present(screen, permission, presenter,
            [&reported](TrackingAuthorizationStatus status) { reported = status; }));
        driver.settle();
        const auto message = driver.find(QString::fromLatin1(StandInSheetViewController::kMessageIdentifier));
        // Only the end of the message is compared, so the text before the current choice is free
        // to change.
        EXPECT_TRUE(message && UITestDriver::text(*message).endsWith(QString::fromUtf8(currentChoice)))
            << currentChoice;
        // The loop stops at the first index that has no button; only the button whose text equals
        // title is tapped.
        for (int index = 0; const auto button = driver.find(actionIdentifier(index)); ++index) {
            if (UITestDriver::text(*button) != title)
                continue;
            EXPECT_TRUE(driver.tap(button));
            driver.settle();
            // Once answered, the page must be gone.
            EXPECT_FALSE(driver.exists(QString::fromLatin1(StandInSheetViewController::kIdentifier)));
            return reported;
        }
        // No button had that title; the test fails and whatever was reported is returned.
        ADD_FAILURE() << "no button " << title.toStdString();
        return reported;
    }

    UITestDriver driver;
    std::shared_ptr<ViewController> screen = ViewController::create();
    std::shared_ptr<TrackingAuthorization> permission
        = std::make_shared<TrackingAuthorization>(*driver.context().preferences);
    std::shared_ptr<StandInPresenter> presenter = ToolkitStandInPresenter::create();
};

TEST_F(TrackingSettingsPageTest, ShowsTheAnswerAndChangesIt)
{
    permission->setStatus(TrackingAuthorizationStatus::Denied);
    EXPECT_EQ(openAndChoose("Current choice: Not allowed", TrackingSettingsPage::kAllowAction),
        TrackingAuthorizationStatus::Authorized);
    EXPECT_EQ(permission->status(), TrackingAuthorizationStatus::Authorized);

    // Close keeps Authorized and still reports it to the completion.
    EXPECT_EQ(openAndChoose("Current choice: Allowed", TrackingSettingsPage::kCloseAction),
        TrackingAuthorizationStatus::Authorized);
    EXPECT_EQ(openAndChoose("Current choice: Allowed", TrackingSettingsPage::kDenyAction),
        TrackingAuthorizationStatus::Denied);
    EXPECT_EQ(permission->status(), TrackingAuthorizationStatus::Denied);
}

TEST_F(TrackingSettingsPageTest, RestrictedOnlyCloses)
{
    permission->setStatus(TrackingAuthorizationStatus::Restricted);
    // For Restricted the page offers Close and nothing else.
    EXPECT_EQ(TrackingSettingsPage::sheet(TrackingAuthorizationStatus::Restricted).actions,
        QStringList { TrackingSettingsPage::kCloseAction });
    EXPECT_EQ(openAndChoose("Current choice: Restricted", TrackingSettingsPage::kCloseAction),
        TrackingAuthorizationStatus::Restricted);
}

TEST_F(TrackingSettingsPageTest, NothingToShowItWithMeansNoAnswer)
{
    bool answered = false;
    // With no presenter, present returns false and the completion never runs, even after settling.
    EXPECT_FALSE(
        TrackingSettingsPage::present(screen, permission, nullptr, [&answered](auto) { answered = true; }));
    driver.settle();
    EXPECT_FALSE(answered);
}

} // namespace
