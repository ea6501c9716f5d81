/*
 * Drives the settings screen through SettingsHarness, which builds it offscreen with English
 * texts, version 3.1 build 42, region DE and recorded links and sheets. Each test makes its own
 * harness, and SettingsSetup changes the region, the remote values or the stored preferences
 * before the screen is created. Rows are found by accessibility identifier or label and tapped
 * through the driver. The helpers below read what a row shows: its window position, the texts
 * among its trailing views and its masked corners. After a tap that pushes, presents or finishes a
 * choice, tests advance or settle the driver before they check the outcome.
 */
#include "SettingsHarness.h"
#include "kit/PreferenceKeys.h"
#include "platform/foundation/MainQueue.h"
#include "platform/graphics/Layer.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "send/CountryPickerSheetViewController.h"
#include "services/TrackingAuthorization.h"
#include "settings/HowToController.h"
#include "settings/SettingsRowView.h"
#include "tests/services/support/OffMainThreadWork.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace velomi::test {
namespace {

// Kept as QStrings so the tests read and write the same preference entries that the business
// switch and the code row use.
const QString kBusinessKey = QString::fromLatin1(PreferenceKeys::addWhatsappBusiness);
const QString kCodeKey = QString::fromLatin1(PreferenceKeys::defaultCountryCode);

// Null when the driver finds nothing with that identifier or the view it finds is not a
// SettingsRowView, so callers assert before using the result.
std::shared_ptr<SettingsRowView> row(const SettingsHarness& harness, const char* identifier)
{
    return std::dynamic_pointer_cast<SettingsRowView>(harness.driver->find(QString::fromLatin1(identifier)));
}

// Converts the view's own bounds with a null target and keeps the top edge, so rows in different
// cards and stacks can be compared for vertical order.
double windowTop(const View& view)
{
    return view.convert(Rect { {}, view.bounds().size }, nullptr).origin.y;
}

// The texts of the labels among the trailing views, in order.
QStringList trailingTexts(const SettingsRowView& row)
{
    // A trailing view counts when it is a Label itself or when its first subview is one, which
    // catches a wrapped label. Any other view, such as the chevron, adds no text, so a row with a
    // value and a chevron gives one text from two arranged views.
    QStringList texts;
    for (const auto& view : row.trailingContainer->arrangedSubviews()) {
        if (const auto label = std::dynamic_pointer_cast<Label>(view))
            texts.append(label->text());
        else if (!view->subviews().empty())
            if (const auto inner = std::dynamic_pointer_cast<Label>(view->subviews().front()))
                texts.append(inner->text());
    }
    return texts;
}

// Cards round only the outer corners of their first and last rows, and a lone row rounds all four.
RectCorners corners(const SettingsRowView& row)
{
    return row.layer()->maskedCorners();
}

// Rows must appear top to bottom in the listed order with their English titles; order[i] and
// titles[i] pair up by index.
TEST(SettingsScreen, ShowsItsRowsInOrderWithTheVersion)
{
    SettingsHarness harness;
    const char* order[] = { "settings.shareAppCell", "settings.whatsappBusinessCell",
        "settings.defaultCountryCodeCell", "settings.trackingCell", "settings.howToCell",
        "settings.contactDeveloperCell", "settings.appVersionCell" };
    const QStringList titles { "Share Velomi", "WhatsApp Business", "Default country code",
        "Personalized ads", "How it works", "Send feedback", "App version" };
    // Starts below zero, so the first row passes the strict greater-than check as long as its top
    // is not negative.
    double previousTop = -1;
    for (int i = 0; i < int(std::size(order)); ++i) {
        const auto settingsRow = std::dynamic_pointer_cast<SettingsRowView>(
            harness.settings->view()->viewWithAccessibilityIdentifier(QString::fromLatin1(order[i])));
        ASSERT_TRUE(settingsRow) << order[i];
        EXPECT_EQ(settingsRow->titleLabel->text(), titles[i]);
        const double top = windowTop(*settingsRow);
        EXPECT_GT(top, previousTop) << order[i];
        previousTop = top;
    }
    // The version row combines the bundle's short version and build, 3.1 and 42, into v3.1 (42)
    // and hides its subtitle.
    const auto version = harness.settings->view()->viewWithAccessibilityIdentifier(
        QStringLiteral("settings.appVersionCell"));
    EXPECT_EQ(
        trailingTexts(*std::static_pointer_cast<SettingsRowView>(version)), QStringList { "v3.1 (42)" });
    EXPECT_TRUE(std::static_pointer_cast<SettingsRowView>(version)->subtitleLabel->isHidden());

    // Section headers show their titles in upper case, between the cards.
    double headerTop = -1;
    // Headers are found by their upper-case text, and each must sit lower than the one before it.
    for (const char* header : { "MESSAGING", "PRIVACY", "SUPPORT", "ABOUT" }) {
        const auto label = harness.driver->findByLabel(QString::fromLatin1(header));
        ASSERT_TRUE(label) << header;
        EXPECT_GT(windowTop(*label), headerTop) << header;
        headerTop = windowTop(*label);
    }
    EXPECT_TRUE(harness.driver->findByLabel(QStringLiteral("Settings")));
}

// Share stands alone in its card, so it rounds all corners. Business with code and how-to with
// contact each share a card, so the first row rounds its top and the last row its bottom.
TEST(SettingsScreen, CardsRoundTheirOuterCornersAndSeparateTheirRows)
{
    SettingsHarness harness;
    const auto share = row(harness, "settings.shareAppCell");
    const auto business = row(harness, "settings.whatsappBusinessCell");
    const auto code = row(harness, "settings.defaultCountryCodeCell");
    const auto howTo = row(harness, "settings.howToCell");
    const auto contact = row(harness, "settings.contactDeveloperCell");
    ASSERT_TRUE(share && business && code && howTo && contact);
    EXPECT_EQ(corners(*share), RectCorners::all());
    EXPECT_EQ(corners(*business), RectCorners::top());
    EXPECT_EQ(corners(*code), RectCorners::bottom());
    EXPECT_EQ(corners(*howTo), RectCorners::top());
    EXPECT_EQ(corners(*contact), RectCorners::bottom());
    // The first row of each two-row card carries a separator; the last rows and the lone share row
    // do not.
    EXPECT_TRUE(business->separator);
    EXPECT_TRUE(howTo->separator);
    EXPECT_FALSE(code->separator);
    EXPECT_FALSE(contact->separator);
    EXPECT_FALSE(share->separator);
    // A radius of 24 with clipping, so row contents cannot draw past the rounded edge.
    EXPECT_DOUBLE_EQ(share->layer()->cornerRadius(), 24);
    EXPECT_TRUE(share->clipsToBounds());
}

// With the remote flag set, the business row and its switch are never built, so the code row
// stands alone in its card with all four corners rounded.
TEST(SettingsScreen, RemoteFlagLeavesOutTheBusinessRowAndKeepsTheStoredChoice)
{
    SettingsSetup setup;
    setup.hideBusinessRow = true;
    setup.preferences = [](Preferences& preferences) { preferences.setBool(kBusinessKey, true); };
    SettingsHarness harness(setup);
    EXPECT_FALSE(harness.driver->exists(QStringLiteral("settings.whatsappBusinessCell")));
    EXPECT_FALSE(harness.driver->exists(QStringLiteral("settings.openRegularWASwitch")));
    const auto code = row(harness, "settings.defaultCountryCodeCell");
    ASSERT_TRUE(code);
    EXPECT_EQ(corners(*code), RectCorners::all());
    EXPECT_FALSE(code->separator);
    // Hiding the row leaves the stored true in place, so the user's choice survives while the flag
    // is on.
    EXPECT_TRUE(harness.preferences().boolean(kBusinessKey));
}

TEST(SettingsScreen, BusinessSwitchStoresItsStateAndTheRowStaysStill)
{
    SettingsSetup setup;
    setup.preferences = [](Preferences& preferences) { preferences.setBool(kBusinessKey, true); };
    SettingsHarness harness(setup);
    const auto toggle = std::dynamic_pointer_cast<Switch>(
        harness.driver->find(QStringLiteral("settings.openRegularWASwitch")));
    ASSERT_TRUE(toggle);
    // The switch takes its starting state from the store when the screen is built.
    EXPECT_TRUE(toggle->isOn()) << "starts from the stored value";

    ASSERT_TRUE(harness.driver->tap(toggle));
    EXPECT_FALSE(toggle->isOn());
    // Each tap writes the new state at once, and the check compares the raw stored JSON value.
    EXPECT_EQ(harness.preferences().object(kBusinessKey), QJsonValue(false));
    ASSERT_TRUE(harness.driver->tap(toggle));
    EXPECT_EQ(harness.preferences().object(kBusinessKey), QJsonValue(true));

    // The row itself has no action: tapping its text changes nothing and it never lights up.
    const auto business = row(harness, "settings.whatsappBusinessCell");
    // Tapping the row's title must not reach the switch, because the row has no action of its own.
    harness.driver->tap(business->titleLabel);
    EXPECT_TRUE(toggle->isOn());
    // A row without an action gets no background when highlighted, while the tappable share row
    // takes the 244, 247, 253 fill and goes back to clear.
    business->setHighlighted(true);
    EXPECT_FALSE(business->backgroundColor().has_value());
    const auto share = row(harness, "settings.shareAppCell");
    share->setHighlighted(true);
    EXPECT_EQ(share->backgroundColor(), Color::fromRgb255(244, 247, 253));
    share->setHighlighted(false);
    EXPECT_EQ(share->backgroundColor(), Color::clear());
}

// With nothing stored, the code row shows the region's calling code, +49 for DE, and names the
// region in its subtitle.
TEST(SettingsScreen, DefaultCountryCodeFollowsTheRegionUntilChosen)
{
    SettingsHarness harness;
    const auto code = row(harness, "settings.defaultCountryCodeCell");
    ASSERT_TRUE(code);
    EXPECT_EQ(code->subtitleLabel->text(), QStringLiteral("Current region: Germany"));
    EXPECT_FALSE(code->subtitleLabel->isHidden());
    EXPECT_EQ(trailingTexts(*code), QStringList { "+49" });
    EXPECT_EQ(code->trailingContainer->arrangedSubviews().size(), 2u) << "value, then chevron";

    // A tap on the row opens an action sheet with three choices in a fixed order.
    ASSERT_TRUE(harness.driver->tap(code));
    const auto sheet = harness.presentedAlert();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->preferredStyle(), AlertControllerStyle::ActionSheet);
    EXPECT_EQ(sheet->alertTitle(), QStringLiteral("Default country code"));
    EXPECT_EQ(sheet->message(), QStringLiteral("Choose the country code used when the app starts."));
    QStringList actions;
    for (const auto& action : sheet->actions())
        actions.append(action->title());
    EXPECT_EQ(actions, (QStringList { "Choose Country Code", "Use Current Region", "Cancel" }));

    // Cancel changes nothing.
    ASSERT_TRUE(harness.chooseAlertAction(QStringLiteral("Cancel")));
    // Cancel leaves no key behind, and that is the state in which the row follows the region.
    EXPECT_FALSE(harness.preferences().contains(kCodeKey));

    ASSERT_TRUE(harness.driver->tap(code));
    ASSERT_TRUE(harness.chooseAlertAction(QStringLiteral("Choose Country Code")));
    const auto picker = std::dynamic_pointer_cast<CountryPickerSheetViewController>(
        harness.driver->presentedViewController());
    ASSERT_TRUE(picker);
    // The picker opens on the code in effect, which is +49 from the region even though nothing is
    // stored.
    EXPECT_EQ(picker->selectedCallingCode(), QStringLiteral("+49")) << "the code in effect, from the region";
    // Filtering on Canada and picking the first match stores +1, and the row switches to the
    // manual subtitle without leaving the screen.
    picker->filterCountries(QStringLiteral("Canada"));
    ASSERT_FALSE(picker->filteredCountries().isEmpty());
    picker->didSelectRow(*picker->tableView, IndexPath::forRow(0));
    // Advancing lets the selection finish before the store and the row are read.
    harness.driver->advance(1);
    EXPECT_EQ(harness.preferences().string(kCodeKey), QStringLiteral("+1"));
    EXPECT_EQ(code->subtitleLabel->text(), QStringLiteral("Manually selected"));
    EXPECT_EQ(trailingTexts(*code), QStringList { "+1" });
    EXPECT_EQ(code->trailingContainer->arrangedSubviews().size(), 2u);

    ASSERT_TRUE(harness.driver->tap(code));
    // Use Current Region removes the key instead of storing +49, so the row follows the region
    // again.
    ASSERT_TRUE(harness.chooseAlertAction(QStringLiteral("Use Current Region")));
    EXPECT_FALSE(harness.preferences().contains(kCodeKey));
    EXPECT_EQ(trailingTexts(*code), QStringList { "+49" });
    EXPECT_EQ(code->subtitleLabel->text(), QStringLiteral("Current region: Germany"));
}

// Stored text that is only blank still counts as a manual choice: the code text is empty, but the
// chevron stays, so the row keeps two views.
TEST(SettingsScreen, CountryCodeRowShowsOddStoredValuesAndRegionlessLocales)
{
    {
        SettingsSetup setup;
        setup.preferences
            = [](Preferences& preferences) { preferences.setString(kCodeKey, QStringLiteral("  ")); };
        SettingsHarness harness(setup);
        const auto code = row(harness, "settings.defaultCountryCodeCell");
        EXPECT_EQ(trailingTexts(*code), QStringList { "" });
        EXPECT_EQ(code->trailingContainer->arrangedSubviews().size(), 2u);
        EXPECT_EQ(code->subtitleLabel->text(), QStringLiteral("Manually selected"));
    }
    // No region, or one that the locale names by a number (es_419) rather than two letters.
    for (const char* region : { "", "419" }) {
        // Both an empty region and the numeric 419 leave the code empty and drop the region name
        // from the subtitle.
        SettingsSetup setup;
        setup.region = QString::fromLatin1(region);
        SettingsHarness harness(setup);
        const auto code = row(harness, "settings.defaultCountryCodeCell");
        EXPECT_EQ(trailingTexts(*code), QStringList { "" }) << region;
        EXPECT_EQ(code->subtitleLabel->text(), QStringLiteral("Current region")) << region;
    }
}

// Values changed behind the screen's back show after it returns from the how-to screen.
TEST(SettingsScreen, EveryAppearanceRefreshesWithoutPilingUpTrailingViews)
{
    SettingsHarness harness;
    const auto code = row(harness, "settings.defaultCountryCodeCell");
    const auto tracking = row(harness, "settings.trackingCell");
    ASSERT_TRUE(code && tracking);
    // A choice made elsewhere shows on the next appearance.
    harness.preferences().setString(kCodeKey, QStringLiteral("44"));
    // Restricted is set directly on the harness's tracking object rather than through a prompt.
    harness.tracking->setStatus(TrackingAuthorizationStatus::Restricted);
    // Two round trips, so a trailing view added again on each appearance would show up as extra
    // entries.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(harness.driver->tap(QStringLiteral("settings.howToCell")));
        harness.driver->advance(1);
        ASSERT_TRUE(harness.driver->tapLabel(QStringLiteral("Back")));
        harness.driver->advance(1);
    }
    // The stored 44 has no plus sign but is shown as +44.
    EXPECT_EQ(trailingTexts(*code), QStringList { "+44" });
    EXPECT_EQ(code->trailingContainer->arrangedSubviews().size(), 2u);
    EXPECT_EQ(trailingTexts(*tracking), QStringList { "Restricted" });
    // The tracking row then holds its status text as its only trailing view.
    EXPECT_EQ(tracking->trailingContainer->arrangedSubviews().size(), 1u);
}

// Share hands one share sheet to the presenter, whose message is the shareText built from both
// remote links, with the Play link first.
TEST(SettingsScreen, ShareOffersTheTextWithBothStoreLinks)
{
    SettingsSetup setup;
    setup.playLink = QStringLiteral("https://play.example/p");
    setup.appStoreLink = QStringLiteral("https://apps.example/a");
    SettingsHarness harness(setup);
    ASSERT_TRUE(harness.driver->tap(QStringLiteral("settings.shareAppCell")));
    ASSERT_EQ(harness.presenter->shown.size(), 1u);
    const auto& sheet = harness.presenter->shown.front().sheet;
    EXPECT_EQ(sheet.kind, StandInSheet::Kind::ShareSheet);
    EXPECT_EQ(sheet.message, shareText(setup.playLink, setup.appStoreLink));
    EXPECT_LT(sheet.message.indexOf(setup.playLink), sheet.message.indexOf(setup.appStoreLink));
    // Without this check a missing Play link would give an index of -1, which passes the less-than
    // check above.
    EXPECT_GE(sheet.message.indexOf(setup.playLink), 0);
}

TEST(SettingsScreen, FeedbackOpensTheSupportMail)
{
    SettingsHarness harness;
    // Mail is reported as available for mailto, so feedback goes to the presenter as a mail
    // composer sheet.
    harness.composers->setAnswer(QStringLiteral("mailto:"), true);
    ASSERT_TRUE(harness.driver->tap(QStringLiteral("settings.contactDeveloperCell")));
    ASSERT_EQ(harness.presenter->shown.size(), 1u);
    const auto& sheet = harness.presenter->shown.front().sheet;
    EXPECT_EQ(sheet.kind, StandInSheet::Kind::MailComposer);
    // The subject, the recipient line and the opening of the body are fixed texts, and the body
    // ends with the bundle's version and build.
    EXPECT_EQ(sheet.title, QStringLiteral("Support - Velomi - iOS"));
    EXPECT_TRUE(
        sheet.message.startsWith(QStringLiteral("To: support@velomi.app\n\nI wanted to say that:\n\n\n\n")))
        << sheet.message.toStdString();
    EXPECT_TRUE(sheet.message.endsWith(QStringLiteral(" \nAppVersion: 3.1 (build 42)")))
        << sheet.message.toStdString();

    // The composer itself is checked for its single recipient and its plain-text body.
    const auto composer = harness.settings->makeSupportMail();
    EXPECT_EQ(composer->toRecipients(), QStringList { "support@velomi.app" });
    EXPECT_FALSE(composer->isBodyHTML());

    // Cancelling closes it and nothing else appears.
    harness.presenter->shown.front().onAction(1);
    // After the cancel answer, settling must leave nothing presented, so no fallback alert follows
    // a cancelled mail.
    harness.driver->settle();
    EXPECT_FALSE(harness.driver->presentedViewController());
}

TEST(SettingsScreen, FeedbackWithoutMailShowsTheAlertInstead)
{
    SettingsHarness harness;
    // When mail is unavailable, nothing reaches the presenter and the screen shows its own alert
    // with a single OK action.
    harness.composers->setAnswer(QStringLiteral("mailto:"), false);
    ASSERT_TRUE(harness.driver->tap(QStringLiteral("settings.contactDeveloperCell")));
    EXPECT_TRUE(harness.presenter->shown.empty());
    const auto alert = harness.presentedAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->preferredStyle(), AlertControllerStyle::Alert);
    // Both texts use the typographic apostrophe U+2019, so a plain ASCII quote would not match
    // them.
    EXPECT_EQ(alert->alertTitle(), QString::fromUtf16(u"Couldn\u2019t send email"));
    EXPECT_EQ(alert->message(),
        QString::fromUtf16(u"Your device can\u2019t send email. Check your email settings and try again."));
    ASSERT_EQ(alert->actions().size(), 1u);
    EXPECT_EQ(alert->actions().front()->title(), QStringLiteral("OK"));
    EXPECT_EQ(alert->actions().front()->style(), AlertActionStyle::Default);
}

TEST(SettingsScreen, TrackingAsksOnceThenOpensItsOwnPageToChangeTheAnswer)
{
    SettingsHarness harness;
    const auto tracking = row(harness, "settings.trackingCell");
    // Before any answer, the row reads Not asked yet.
    EXPECT_EQ(trailingTexts(*tracking), QStringList { "Not asked yet" });

    // The first tap goes to the presenter as the tracking prompt.
    ASSERT_TRUE(harness.driver->tap(tracking));
    ASSERT_EQ(harness.presenter->shown.size(), 1u);
    EXPECT_EQ(harness.presenter->shown.front().sheet.kind, StandInSheet::Kind::TrackingPrompt);
    harness.presenter->shown.front().onAction(0); // ask not to track
    // The work triggered by the answer is awaited on the off-main-thread pool, then the driver
    // settles so the row refreshes before it is read.
    waitForOffMainThreadWork();
    harness.driver->settle();
    EXPECT_EQ(trailingTexts(*tracking), QStringList { "Not allowed" })
        << "refreshed without leaving the screen";
    EXPECT_TRUE(harness.opener->openedUrls().isEmpty());

    // The desktop has no settings page of the app: the stand-in's own page shows the answer.
    ASSERT_TRUE(harness.driver->tap(tracking));
    // Once answered, a tap opens the tracking settings page instead of a second prompt.
    ASSERT_EQ(harness.presenter->shown.size(), 2u) << "the system asks only once";
    const StandInSheet& page = harness.presenter->shown.back().sheet;
    EXPECT_EQ(page.kind, StandInSheet::Kind::TrackingSettings);
    // The page ends with the current choice, and its actions are indexed 0 Allow, 1 Ask Not to
    // Track and 2 Done.
    EXPECT_TRUE(page.message.endsWith(QStringLiteral("Current choice: Not allowed")))
        << page.message.toStdString();
    EXPECT_EQ(page.actions, (QStringList { "Allow Tracking", "Ask App Not to Track", "Done" }));
    // Action 0 sets the status to Authorized, and the row shows Allowed after settling.
    harness.presenter->shown.back().onAction(0);
    harness.driver->settle();
    EXPECT_EQ(harness.tracking->status(), TrackingAuthorizationStatus::Authorized);
    EXPECT_EQ(trailingTexts(*tracking), QStringList { "Allowed" });

    // Closing the page keeps the answer, and so does the next appearance.
    ASSERT_TRUE(harness.driver->tap(tracking));
    ASSERT_EQ(harness.presenter->shown.size(), 3u);
    // Action 2, Done, closes the page and leaves the status as it was.
    harness.presenter->shown.back().onAction(2);
    // A round trip through the how-to screen makes the screen read the status again on its next
    // appearance.
    ASSERT_TRUE(harness.driver->tap(QStringLiteral("settings.howToCell")));
    harness.driver->advance(1);
    ASSERT_TRUE(harness.driver->tapLabel(QStringLiteral("Back")));
    harness.driver->advance(1);
    EXPECT_EQ(trailingTexts(*tracking), QStringList { "Allowed" });
    EXPECT_TRUE(harness.opener->openedUrls().isEmpty()) << "no link that nothing on the desktop handles";
}

// How it works pushes HowToViewController with the navigation bar hidden, and Back is tapped as a
// label.
TEST(SettingsScreen, HowItWorksPushesTheHowToScreenAndComesBack)
{
    SettingsHarness harness;
    ASSERT_TRUE(harness.driver->tap(QStringLiteral("settings.howToCell")));
    harness.driver->advance(1);
    const auto howTo
        = std::dynamic_pointer_cast<HowToViewController>(harness.navigation->topViewController());
    ASSERT_TRUE(howTo);
    EXPECT_TRUE(harness.navigation->isNavigationBarHidden());
    // Every listed text must be found as a label once the how-to screen has been pushed.
    for (const char* text : { "How to use", "Velomi", "Send messages without saving contacts", "STEP 1",
             "STEP 2", "STEP 3", "Enter a phone number", "Add a message", "Open the chat",
             "Choose a country code and enter the number.", "Write a message or insert one from My Messages.",
             "Choose an app and open the chat." })
        EXPECT_TRUE(harness.driver->findByLabel(QString::fromLatin1(text))) << text;

    ASSERT_TRUE(harness.driver->tapLabel(QStringLiteral("Back")));
    harness.driver->advance(1);
    EXPECT_EQ(harness.navigation->topViewController(), harness.settings);

    // The edge swipe returns too, with the bar hidden.
    ASSERT_TRUE(harness.driver->tap(QStringLiteral("settings.howToCell")));
    harness.driver->advance(1);
    ASSERT_TRUE(std::dynamic_pointer_cast<HowToViewController>(harness.navigation->topViewController()));
    // The driver swipes in from the leading edge by 300, which must pop back to settings even with
    // the bar hidden.
    harness.driver->swipeFromLeadingEdge(300);
    harness.driver->advance(1);
    EXPECT_EQ(harness.navigation->topViewController(), harness.settings);
}

} // namespace
} // namespace velomi::test
