/*
 * UI tests for the startup announcement card driven through AnnouncementHarness. Each test
 * launches the app, puts a JSON announcement under the announcement or kill-switch key of the fake
 * config, runs the check and inspects the presented card: its presentation style, label and button
 * texts, and spacing measured in window coordinates. The tests also follow how taps, Escape, later
 * checks and a new launch affect the stored seen id and what stays on screen. A non-blocking card
 * with an id is acknowledged by its link or by dismissal, while a blocking card cannot be
 * dismissed, stores nothing and returns on the next launch.
 */
#include "AnnouncementHarness.h"
#include "kit/GradientButton.h"
#include "kit/Theme.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace velomi::test {
namespace {

// Non-blocking with an id and a link, and the secondary title exists only in German, which leaves
// the built-in dismiss title for an English user.
const QString kWelcome = QStringLiteral(R"({"enabled": true, "id": "welcome-3",
    "title": {"default": "What’s new", "de": "Neu"},
    "message": {"default": "Saved messages now sync between your tabs."},
    "primaryButton": {"default": "Read more"}, "primaryURL": "https://example.org/news",
    "secondaryButton": {"de": "Später"}})");
// Blocking, with no secondary text, and placed under the kill-switch key in the tests below.
const QString kBlocking = QStringLiteral(R"({"enabled": true, "id": "update-now", "blocking": true,
    "minSupportedVersion": "3.0.0",
    "title": {"default": "Update required"},
    "message": {"default": "This version is no longer supported."},
    "primaryButton": {"default": "Update"}, "primaryURL": "https://example.org/update"})");

// In the window's space: the texts and the buttons sit in different containers.
double gapBetween(const View& upper, const View& lower)
{
    // Both views are converted to window coordinates (a null target), and the upper view's bottom
    // is subtracted from the lower view's top; overlapping views give a negative gap.
    return lower.convert(lower.bounds(), nullptr).minY() - upper.convert(upper.bounds(), nullptr).maxY();
}

TEST(StartupAnnouncementCard, ANonBlockingCardWithALinkIsAcknowledgedOncePerId)
{
    AnnouncementHarness harness;
    harness.launch();
    harness.config->strings.insert(kAnnouncementKey, kWelcome);
    harness.check();

    auto card = harness.card();
    ASSERT_TRUE(card);
    // Over full screen with a cross-dissolve, and not modal in presentation, so this card may be
    // dismissed.
    EXPECT_EQ(card->modalPresentationStyle(), ModalPresentationStyle::OverFullScreen);
    EXPECT_EQ(card->modalTransitionStyle(), ModalTransitionStyle::CrossDissolve);
    EXPECT_FALSE(card->isModalInPresentation());
    EXPECT_EQ(card->view()->backgroundColor(), std::optional(Theme::canvas().withAlpha(0.96)));
    // The first label shows the app's display name, not text from the announcement.
    EXPECT_EQ(card->nameLabel->text(), appDisplayName(harness.driver->context().bundle));
    EXPECT_EQ(card->titleLabel->text(), "What’s new");
    EXPECT_EQ(card->messageLabel->text(), "Saved messages now sync between your tabs.");
    ASSERT_TRUE(card->primaryButton);
    ASSERT_TRUE(card->secondaryButton);
    EXPECT_EQ(UITestDriver::text(*card->primaryButton), "Read more");
    // The dismiss title resolves to nothing for an English user, so the default stands.
    EXPECT_EQ(UITestDriver::text(*card->secondaryButton), "Not now");

    // The card: 22 points from the window's sides, centred vertically, the buttons in order.
    const Rect frame = card->cardView()->frame();
    const Rect window = harness.driver->window()->bounds();
    EXPECT_DOUBLE_EQ(frame.minX(), 22);
    EXPECT_DOUBLE_EQ(frame.maxX(), window.width() - 22);
    EXPECT_NEAR(frame.midY(), window.height() / 2, 0.5);
    // Expected vertical spacing from top to bottom: name to title 20, title to message 16, message
    // to primary 20, primary to secondary 16.
    EXPECT_DOUBLE_EQ(gapBetween(*card->messageLabel, *card->primaryButton), 20);
    EXPECT_DOUBLE_EQ(gapBetween(*card->primaryButton, *card->secondaryButton), 16);
    EXPECT_DOUBLE_EQ(gapBetween(*card->titleLabel, *card->messageLabel), 16);
    EXPECT_DOUBLE_EQ(gapBetween(*card->nameLabel, *card->titleLabel), 20);

    // The link opens and the id is stored; the card stays.
    ASSERT_TRUE(harness.driver->tap(card->primaryButton));
    EXPECT_EQ(harness.openedLinks(), QStringList { "https://example.org/news" });
    EXPECT_EQ(harness.seenID(), std::optional<QString>("welcome-3"));
    EXPECT_EQ(harness.card(), card);

    // Dismissing stores it again and takes the card away; the same id does not come back.
    ASSERT_TRUE(harness.driver->tapLabel(QStringLiteral("Not now")));
    // The driver moves time forward so the dismissal completes before the presentation is checked.
    harness.driver->advance(1);
    EXPECT_FALSE(harness.driver->presentedViewController());
    EXPECT_EQ(harness.seenID(), std::optional<QString>("welcome-3"));
    // A check with the same stored id presents nothing.
    harness.check();
    EXPECT_FALSE(harness.driver->presentedViewController());

    // Escape answers "Not now" as the button does: the id is stored and the card goes.
    QString escaped = kWelcome;
    // A fresh id, so the Escape case is not stopped by the id stored just above.
    escaped.replace(QStringLiteral("welcome-3"), QStringLiteral("welcome-escape"));
    harness.config->strings.insert(kAnnouncementKey, escaped);
    harness.check();
    ASSERT_TRUE(harness.card());
    // Escape is handled like the dismiss button, storing the new id.
    harness.driver->pressKey(Qt::Key_Escape);
    harness.driver->advance(1);
    EXPECT_FALSE(harness.driver->presentedViewController());
    EXPECT_EQ(harness.seenID(), std::optional<QString>("welcome-escape"));

    // A new id is due again.
    QString next = kWelcome;
    next.replace(QStringLiteral("welcome-3"), QStringLiteral("welcome-4"));
    harness.config->strings.insert(kAnnouncementKey, next);
    harness.check();
    EXPECT_TRUE(harness.card());
}

TEST(StartupAnnouncementCard, ABlockingCardCannotBeDismissedAndItsLinkStoresNothing)
{
    AnnouncementHarness harness;
    harness.launch();
    harness.config->strings.insert(kKillSwitchKey, kBlocking);
    harness.check();

    auto card = harness.card();
    ASSERT_TRUE(card);
    // Modal in presentation, so interactive dismissal is refused.
    EXPECT_TRUE(card->isModalInPresentation());
    // A blocking card has no secondary button at all, and nothing labelled "Not now" exists
    // anywhere.
    EXPECT_FALSE(card->secondaryButton);
    EXPECT_FALSE(harness.driver->findByLabel(QStringLiteral("Not now")));
    EXPECT_TRUE(harness.saveTourStop(QStringLiteral("app-announcement-blocking")));

    // The window reports that it did not handle Escape.
    EXPECT_FALSE(harness.driver->window()->handleEscape());
    harness.driver->pressKey(Qt::Key_Escape);
    harness.driver->advance(1);
    EXPECT_EQ(harness.card(), card) << "Escape does nothing on a blocking card";
    // The key press neither dismisses the card nor stores anything.
    EXPECT_EQ(harness.seenID(), std::nullopt);
    ASSERT_TRUE(harness.driver->tap(card->primaryButton));
    harness.driver->advance(1);
    EXPECT_EQ(harness.openedLinks(), QStringList { "https://example.org/update" });
    // The link opens, but a blocking card never stores its id.
    EXPECT_EQ(harness.seenID(), std::nullopt);
    EXPECT_EQ(harness.card(), card);

    // Later checks keep the one card.
    harness.check();
    EXPECT_EQ(harness.card(), card);
    // Checking again neither replaces the card nor presents a second one on top of it.
    EXPECT_FALSE(card->presentedViewController());

    // The next launch shows it again.
    harness.launch();
    harness.check();
    EXPECT_TRUE(harness.card());
}

TEST(StartupAnnouncementCard, WithoutAnIdDismissingStoresNothingAndTheCardReturns)
{
    AnnouncementHarness harness;
    harness.launch();
    harness.config->strings.insert(
        kAnnouncementKey, QStringLiteral(R"({"enabled": true, "title": {"default": "Hello"}})"));
    harness.check();
    ASSERT_TRUE(harness.card());
    harness.card()->secondaryTapped();
    harness.driver->advance(1);
    EXPECT_FALSE(harness.driver->presentedViewController());
    // The preference key must be missing entirely, not merely empty.
    EXPECT_FALSE(
        harness.preferences().contains(QString::fromLatin1(PreferenceKeys::lastSeenStartupAnnouncementID)));
    harness.check();
    // With no id nothing counts as seen, so the next check presents the card again.
    EXPECT_TRUE(harness.card());
}

TEST(StartupAnnouncementCard, ACardTallerThanTheWindowScrollsItsTextAndKeepsItsButtonInView)
{
    AnnouncementHarness harness;
    // A window of 390 by 600 points, far shorter than thirty copies of the message need.
    harness.launch({}, { 390, 600 });
    QString longText = kBlocking;
    longText.replace(QStringLiteral("This version is no longer supported."),
        QStringLiteral("This version is no longer supported. ").repeated(30));
    harness.config->strings.insert(kKillSwitchKey, longText);
    harness.check();
    const auto card = harness.card();
    ASSERT_TRUE(card);
    ASSERT_TRUE(card->primaryButton);

    const Rect window = harness.driver->window()->bounds();
    const Rect cardFrame = card->cardView()->convert(card->cardView()->bounds(), nullptr);
    // The card stays at least 22 points inside the window at top and bottom.
    EXPECT_GE(cardFrame.minY(), 22);
    EXPECT_LE(cardFrame.maxY(), window.height() - 22);
    const Rect button = card->primaryButton->convert(card->primaryButton->bounds(), nullptr);
    EXPECT_GT(button.height(), 0);
    // The primary button keeps at least 24 points above the card's bottom edge.
    EXPECT_LE(button.maxY(), cardFrame.maxY() - 24) << "the button stays inside the card";

    const auto scroll = card->textScrollView();
    ASSERT_TRUE(scroll);
    // The text's content is more than 100 points taller than the scroll view showing it.
    EXPECT_GT(scroll->contentSize().height, scroll->bounds().height() + 100);
    harness.driver->scroll(scroll, 200);
    EXPECT_GT(scroll->contentOffset().y, 0) << "the text scrolls";

    ASSERT_TRUE(harness.driver->tap(card->primaryButton));
    EXPECT_EQ(harness.openedLinks(), QStringList { "https://example.org/update" });

    // In a window where it fits, nothing scrolls and the card is as tall as its content.
    harness.driver->window()->resize({ 390, 2600 });
    harness.driver->settle();
    EXPECT_DOUBLE_EQ(scroll->bounds().height(), scroll->contentSize().height);
    EXPECT_NEAR(card->cardView()->frame().midY(), 1300, 0.5);
}

TEST(StartupAnnouncementCard, ButtonRowsFollowTheTextsAndTheLink)
{
    const struct {
        const char* name;
        const char* json;
        bool primary;
        const char* secondaryTitle;
    } cases[] = {
        { "text without link", R"({"enabled": true, "primaryButton": {"default": "Go"}})", false, "Not now" },
        { "link without text", R"({"enabled": true, "primaryURL": "https://example.org"})", false,
            "Not now" },
        { "empty text",
            R"({"enabled": true, "primaryButton": {"default": ""}, "primaryURL": "https://example.org"})",
            false, "Not now" },
        { "own dismiss title",
            R"({"enabled": true, "secondaryButton": {"en": "Later", "default": "Plus tard"}})", false,
            "Later" },
        { "dismiss title resolving empty", R"({"enabled": true, "secondaryButton": {"default": ""}})", false,
            "Not now" },
        { "both",
            R"({"enabled": true, "primaryButton": {"default": "Go"}, "primaryURL": "https://example.org"})",
            true, "Not now" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnnouncementHarness harness;
        harness.launch();
        harness.config->strings.insert(kAnnouncementKey, QString::fromUtf8(c.json));
        harness.check();
        const auto card = harness.card();
        ASSERT_TRUE(card);
        EXPECT_EQ(card->primaryButton != nullptr, c.primary);
        ASSERT_TRUE(card->secondaryButton);
        EXPECT_EQ(UITestDriver::text(*card->secondaryButton), QString::fromUtf8(c.secondaryTitle));
        // None of these rows sets a title, so the title label is empty.
        EXPECT_TRUE(card->titleLabel->text().isEmpty());
        if (!c.primary) {
            // Without a primary button, the secondary button sits 16 points below the message.
            EXPECT_DOUBLE_EQ(gapBetween(*card->messageLabel, *card->secondaryButton), 16);
        }
    }
}

TEST(StartupAnnouncementCard, AnInvalidLinkLeavesThePrimaryButtonWithoutEffect)
{
    AnnouncementHarness harness;
    harness.launch();
    // The link contains a space and a malformed percent escape.
    harness.config->strings.insert(kAnnouncementKey,
        QStringLiteral(
            R"({"enabled": true, "id": "x", "primaryButton": {"default": "Go"}, "primaryURL": "http://exa mple.org/%zz"})"));
    harness.check();
    const auto card = harness.card();
    ASSERT_TRUE(card && card->primaryButton);
    // The button is still shown and can be tapped, but nothing opens, nothing is stored and the
    // card stays.
    ASSERT_TRUE(harness.driver->tap(card->primaryButton));
    EXPECT_TRUE(harness.openedLinks().isEmpty());
    EXPECT_EQ(harness.seenID(), std::nullopt);
    EXPECT_EQ(harness.card(), card);
}

} // namespace
} // namespace velomi::test
