/*
 * Tests the startup check that chooses between a kill-switch card and an announcement card, each
 * decoded from a JSON text in remote configuration. Each test launches an AnnouncementHarness,
 * puts texts under the two keys (and maybe a last-seen id in preferences), runs the check, and
 * reads the presented card and the stored seen id. Other tests cover UI-testing mode, a null
 * configuration client, checks run back to back, waiting behind whatever is on screen, the app
 * name shown on the card, and the app's real launch path through its application delegate.
 */
#include "AnnouncementHarness.h"
#include "app/AppApplicationDelegate.h"
#include "app/AppDelegate.h"
#include "app/RootTabBarController.h"
#include "platform/ui/Label.h"
#include "services/ConsentInformation.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace velomi::test {
namespace {

// Builds an enabled announcement with the given id and default title; extra is spliced in just
// before the closing brace, so it must start with a comma. For example ("k", "Kill") gives
// {"enabled": true, "id": "k", "title": {"default": "Kill"}}.
QString announcement(const QString& id, const QString& title, const QString& extra = {})
{
    return QStringLiteral(R"({"enabled": true, "id": "%1", "title": {"default": "%2"}%3})")
        .arg(id, title, extra);
}

TEST(StartupAnnouncementCheck, TheKillSwitchWinsWhenDueElseTheAnnouncementShows)
{
    const struct {
        const char* name;
        QString killSwitch;
        QString announcement;
        // The id stored as last seen before the check, or nullptr to store none.
        const char* seen;
        const char* shownTitle; // nullptr: no card
    } cases[] = {
        { "both due", announcement("k", "Kill"), announcement("a", "Hello"), nullptr, "Kill" },
        { "kill switch disabled", R"({"enabled": false, "title": {"default": "Kill"}})",
            announcement("a", "Hello"), nullptr, "Hello" },
        { "kill switch behind its version gate",
            announcement("k", "Kill", R"(, "minSupportedVersion": "1.9")"), announcement("a", "Hello"),
            nullptr, "Hello" },
        { "kill switch seen", announcement("k", "Kill"), announcement("a", "Hello"), "k", "Hello" },
        { "kill switch undecodable", R"({"enabled": "true"})", announcement("a", "Hello"), nullptr, "Hello" },
        { "kill switch only", announcement("k", "Kill", R"(, "minSupportedVersion": "2.0.1")"), "", nullptr,
            "Kill" },
        { "announcement seen", "", announcement("a", "Hello"), "a", nullptr },
        { "announcement seen with another case", "", announcement("A", "Hello"), "a", "Hello" },
        { "nothing configured", "", "", nullptr, nullptr },
    };
    // The harness app is version 2.0.0, so a kill switch with minSupportedVersion 1.9 is expected
    // to stay hidden while one with 2.0.1 shows. The seen-id comparison is case-sensitive: "a"
    // seen does not hide id "A". An "enabled" given as a string fails decoding and lets the
    // announcement through.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh harness for each case, so the preferences and presented controllers of one case
        // cannot carry into the next.
        AnnouncementHarness harness;
        harness.launch();
        harness.config->strings.insert(kKillSwitchKey, c.killSwitch);
        harness.config->strings.insert(kAnnouncementKey, c.announcement);
        if (c.seen)
            harness.preferences().setString(
                QString::fromLatin1(PreferenceKeys::lastSeenStartupAnnouncementID),
                QString::fromLatin1(c.seen));
        harness.check();
        const auto card = harness.card();
        // Card presence must match whether a title is expected; the title is compared only when
        // both exist, so a missing card fails once instead of dereferencing null.
        EXPECT_EQ(card != nullptr, c.shownTitle != nullptr);
        if (card && c.shownTitle) {
            EXPECT_EQ(card->titleLabel->text(), QString::fromLatin1(c.shownTitle));
        }
        // Presenting stores nothing.
        EXPECT_EQ(harness.seenID(), c.seen ? std::optional(QString::fromLatin1(c.seen)) : std::nullopt);
    }
}

TEST(StartupAnnouncementCheck, NothingIsShownUnderUiTestingOrWithoutAClient)
{
    AnnouncementHarness harness;
    // Even a blocking kill switch is expected to show nothing when the app runs with --ui-testing.
    harness.launch({ QStringLiteral("--ui-testing") });
    harness.config->strings.insert(kKillSwitchKey, announcement("k", "Kill", R"(, "blocking": true)"));
    harness.check();
    EXPECT_FALSE(harness.driver->presentedViewController());

    // Relaunching replaces the driver, so this half starts with default arguments and nothing
    // presented.
    harness.launch();
    // A null configuration client must be accepted; settle runs any pending work, so a deferred
    // presentation would have appeared before the assertion.
    presentStartupAnnouncementIfNeeded(nullptr, harness.context());
    harness.driver->settle();
    EXPECT_FALSE(harness.driver->presentedViewController());
}

TEST(StartupAnnouncementCheck, BackToBackChecksPresentOneCardAndNeverStackASecond)
{
    AnnouncementHarness harness;
    harness.launch();
    harness.config->strings.insert(kAnnouncementKey, announcement("a", "Hello"));
    // As after a scene connects and a fetch activates right away, before anything settles.
    presentStartupAnnouncementIfNeeded(harness.config, harness.context());
    // The second call runs before the driver advances, so nothing is on screen yet; after one tick
    // exactly one card must be up, with nothing over it.
    presentStartupAnnouncementIfNeeded(harness.config, harness.context());
    harness.driver->advance(1);
    const auto card = harness.card();
    ASSERT_TRUE(card);
    EXPECT_FALSE(card->presentedViewController());

    // A kill switch that becomes due meanwhile does not go over the card.
    harness.config->strings.insert(kKillSwitchKey, announcement("k", "Kill"));
    // The check runs again with the card already on top; the same card must stay the top with
    // nothing presented over it.
    harness.check();
    EXPECT_EQ(harness.card(), card);
    EXPECT_FALSE(card->presentedViewController());
}

TEST(StartupAnnouncementCheck, TheTopMostControllerFollowsThePresentedChain)
{
    // Before any launch there is no window, so the lookup gives null.
    EXPECT_EQ(topMostViewController(), nullptr) << "no scene, no key window";
    AnnouncementHarness harness;
    harness.launch();
    EXPECT_EQ(topMostViewController(), harness.root);
    auto sheet = ViewController::create();
    sheet->setModalPresentationStyle(ModalPresentationStyle::FullScreen);
    // Presented without animation and then settled, so the sheet is fully on screen and becomes
    // the top-most controller.
    ASSERT_TRUE(harness.root->present(sheet, Animated::No));
    harness.driver->settle();
    EXPECT_EQ(topMostViewController(), sheet);

    // The card waits for what is on screen to close, then shows; it never goes over it.
    harness.config->strings.insert(kAnnouncementKey, announcement("a", "Hello"));
    // While the sheet covers the root, the check must not put the card over it.
    harness.check();
    EXPECT_FALSE(sheet->presentedViewController());
    // A second request while the first is still waiting; the final assertion shows it adds no
    // second card.
    harness.check();
    sheet->dismiss(Animated::Yes);
    // One tick is enough for the dismissal to finish and the waiting card to appear.
    harness.driver->advance(1);
    ASSERT_TRUE(harness.card());
    EXPECT_EQ(harness.card()->announcement().id, QStringLiteral("a"));
    EXPECT_FALSE(harness.card()->presentedViewController()) << "asked twice, shown once";
}

TEST(StartupAnnouncementCheck, AKillSwitchAskedForDuringAnotherPresentationIsShownOnceThatCloses)
{
    AnnouncementHarness harness;
    harness.launch();
    // The update notice is still animating in when the check runs.
    auto notice = ViewController::create();
    notice->setModalPresentationStyle(ModalPresentationStyle::FullScreen);
    // Presented with animation and not settled, so the notice is still in transition when the
    // check runs.
    ASSERT_TRUE(harness.root->present(notice, Animated::Yes));
    harness.config->strings.insert(kKillSwitchKey, announcement("k", "Kill", R"(, "blocking": true)"));
    presentStartupAnnouncementIfNeeded(harness.config, harness.context());
    harness.driver->advance(1);
    // After one tick the notice is still the presented controller; the card has not replaced or
    // covered it.
    EXPECT_EQ(harness.driver->presentedViewController(), notice);

    notice->dismiss(Animated::Yes);
    // Once the notice closes, the kill switch asked for earlier must appear within one tick.
    harness.driver->advance(1);
    const auto card = harness.card();
    ASSERT_TRUE(card) << "not dropped for this launch";
    // The kill switch carries "blocking": true, which the test expects to show as a card that is
    // modal in presentation.
    EXPECT_TRUE(card->isModalInPresentation());
}

TEST(StartupAnnouncementCheck, TheNameOnTheCardComesFromTheInformationList)
{
    // A null QVariant stands for a key missing from the information list.
    const QVariant absent;
    const struct {
        QVariant displayName;
        QVariant name;
        const char* expected;
    } cases[] = {
        { QStringLiteral("Chat Opener"), QStringLiteral("Velomi App"), "Chat Opener" },
        { QString(""), QStringLiteral("Velomi App"), "" },
        { absent, QStringLiteral("Velomi App"), "Velomi App" },
        { 42, QStringLiteral("Velomi App"), "Velomi App" },
        { absent, absent, "Velomi" },
    };
    for (const auto& c : cases) {
        // A display name that is a string wins even when empty; a non-string value such as 42
        // falls back to the name, and with both missing a built-in fallback is used.
        const Bundle bundle = Bundle()
                                  .withInfoValue(QString::fromLatin1(Bundle::kDisplayNameKey), c.displayName)
                                  .withInfoValue(QString::fromLatin1(Bundle::kNameKey), c.name);
        EXPECT_EQ(appDisplayName(bundle), QString::fromUtf8(c.expected));
    }
}

// The app's own path: the scene connects with the tab shell, and one main-queue turn later the
// application delegate's check puts the card over it.
TEST(StartupAnnouncementCheck, TheAppPresentsTheCardOverTheTabShellAfterTheSceneConnects)
{
    AnnouncementHarness harness;
    harness.config->strings.insert(kAnnouncementKey,
        announcement("a", "Hello",
            R"(, "message": {"default": "Templates for every day are one tab away."},
            "primaryButton": {"default": "Show me"}, "primaryURL": "https://example.org")"));
    UITestOptions options;
    // The driver is built directly instead of through launch(), because this test roots the window
    // in the app's own delegate rather than the harness's plain screen; it must exist before
    // context(), which reads it.
    harness.driver = std::make_unique<UITestDriver>(options);
    AppContext context = harness.context();
    context.remoteConfig = harness.config;
    // Consent is marked as not required before launch; the test then expects the tab shell and the
    // card with nothing else in between.
    context.consent->setConsentRequired(false);
    harness.driver->launch(AppApplicationDelegate::create(AppDelegate::create({}, context)));
    // One tick: the scene connects, and the delegate's check presents the card on the next
    // main-queue turn.
    harness.driver->advance(1);

    EXPECT_TRUE(std::dynamic_pointer_cast<RootTabBarController>(harness.driver->rootViewController()));
    const auto card = std::dynamic_pointer_cast<StartupAnnouncementViewController>(topMostViewController());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->titleLabel->text(), "Hello");
    // Writes the screen to the tour directory as a picture; the result is asserted so a failed
    // write is reported.
    EXPECT_TRUE(harness.saveTourStop(QStringLiteral("app-announcement")));
    harness.driver.reset();
}

} // namespace
} // namespace velomi::test
