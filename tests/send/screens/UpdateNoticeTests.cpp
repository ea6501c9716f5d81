/*
 * Checks the notice announcing My Messages on launch, together with the launch counter and the
 * installed version stored beside it. Each test builds a LiveLaunchHarness whose setup callback
 * writes a chosen past into preferences before launch and whose bundle reports a given short
 * version. notice() then says whether the presented controller is that alert, going by its title.
 * The table test traces combinations of stored count, installed version, last answered version and
 * bundle version. The other tests answer with each button, present another sheet first, and check
 * that the UI-testing harness neither reads nor writes the keys.
 */
#include "LiveLaunchHarness.h"
#include "kit/PreferenceKeys.h"
#include "platform/controllers/AlertController.h"
#include "platform/foundation/Preferences.h"
#include "send/FromSavedPickerSheet.h"
#include "tests/support/QtPrinters.h"

#include <QVariant>
#include <gtest/gtest.h>

namespace velomi::test {
namespace {

// The preference keys are Latin-1 C strings; this turns them into the QString form Preferences
// takes.
QString key(const char* name)
{
    return QString::fromLatin1(name);
}

const QString kOpens = key(PreferenceKeys::numberOfAppOpen);
const QString kInstalled = key(PreferenceKeys::installedAppVersion);
const QString kLastSeen = key(PreferenceKeys::lastSeenCustomTemplatesPopupVersion);

// What the preferences hold before a launch; absent members are not stored.
struct Stored {
    std::optional<qint64> opens;
    std::optional<QString> installed;
    std::optional<QString> lastSeen;
};

void store(const Stored& stored, Preferences& preferences)
{
    // Each member is written only if set, so an absent one leaves its key missing, which a launch
    // treats differently from a stored value (see the stored-0 case).
    if (stored.opens)
        preferences.setInteger(kOpens, *stored.opens);
    if (stored.installed)
        preferences.setString(kInstalled, *stored.installed);
    if (stored.lastSeen)
        preferences.setString(kLastSeen, *stored.lastSeen);
}

// The app as launched with a stored past, at `version`.
std::unique_ptr<LiveLaunchHarness> launchAt(const Stored& stored, const QVariant& version)
{
    // The callback writes stored into the launch's own preferences; the bundle reports version
    // under the short-version key, even when version is empty or not text.
    return std::make_unique<LiveLaunchHarness>(
        [&stored](LiveLaunchHarness& launch) { store(stored, launch.preferences()); }, false,
        std::make_shared<StandInLoadErrors>(),
        Bundle().withInfoValue(key(Bundle::kShortVersionKey), version));
}

std::shared_ptr<AlertController> notice(const UITestDriver& driver)
{
    const auto alert = std::dynamic_pointer_cast<AlertController>(driver.presentedViewController());
    // Matched by title, so any other alert counts as no notice.
    return alert && alert->alertTitle() == QStringLiteral("New: My Messages") ? alert : nullptr;
}

TEST(UpdateNotice, FirstAppearanceOfALaunch)
{
    const std::optional<QString> none;
    // Each case stores a past, launches at a version, and expects whether the notice shows plus
    // the stored count and installed version afterwards. The count goes up by one per launch and
    // wraps after 4, so 4 becomes 0. Any stored count, even 0, marks a returning user. Examples:
    // 1.9 to 1.10 shows the notice; a downgrade, or a version already answered, does not. A
    // missing or non-text version shows nothing and keeps the old installed version.
    const struct {
        const char* situation;
        Stored before;
        QVariant version;
        bool shows;
        qint64 opensAfter;
        std::optional<QString> installedAfter;
    } cases[] = {
        { "fresh install", {}, "3.1", false, 1, "3.1" },
        { "same version again", { 1, "3.1", none }, "3.1", false, 2, "3.1" },
        { "fifth start wraps the counter", { 4, "3.1", none }, "3.1", false, 0, "3.1" },
        { "a stored 0 still means opened before", { 0, none, none }, "3.1", true, 1, "3.1" },
        { "update 1.9 to 1.10", { 2, "1.9", none }, "1.10", true, 3, "1.10" },
        { "downgrade", { 2, "3.1", "3.0" }, "3.0", false, 3, "3.0" },
        { "update back to an answered version", { 2, "3.0", "3.1" }, "3.1", false, 3, "3.1" },
        { "no short version", { 2, "1.9", none }, QVariant(), false, 3, "1.9" },
        { "short version not a text", { 2, "1.9", none }, QVariant(2), false, 3, "1.9" },
    };
    // Each case is a separate launch with its own harness and preferences.
    for (const auto& c : cases) {
        const auto harness = launchAt(c.before, c.version);
        EXPECT_EQ(notice(*harness->driver) != nullptr, c.shows) << c.situation;
        const Preferences& preferences = harness->preferences();
        EXPECT_EQ(preferences.integer(kOpens), c.opensAfter) << c.situation;
        EXPECT_EQ(preferences.string(kInstalled), c.installedAfter) << c.situation;
        // Only an answer writes it.
        EXPECT_EQ(preferences.string(kLastSeen), c.before.lastSeen) << c.situation;
    }
}

TEST(UpdateNotice, GotItRemembersTheVersionAndStaysOnTheSendTab)
{
    const auto launched = launchAt({ 2, "1.9", std::nullopt }, QStringLiteral("1.10"));
    LiveLaunchHarness& harness = *launched;
    const auto alert = notice(*harness.driver);
    ASSERT_TRUE(alert);
    // The message is compared as an optional because the alert may have none.
    EXPECT_EQ(alert->message(),
        std::optional(QStringLiteral("You can now save your own messages and use them instantly.")));
    EXPECT_EQ(alert->preferredStyle(), AlertControllerStyle::Alert);
    ASSERT_EQ(alert->actions().size(), 2u);
    EXPECT_EQ(alert->actions()[0]->title(), "Try now");
    EXPECT_EQ(alert->actions()[0]->style(), AlertActionStyle::Default);
    EXPECT_EQ(alert->actions()[1]->title(), "Got it");
    EXPECT_EQ(alert->actions()[1]->style(), AlertActionStyle::Cancel);
    // Recorded while the notice is still up.
    EXPECT_EQ(harness.preferences().string(kInstalled), std::optional(QStringLiteral("1.10")));
    EXPECT_FALSE(harness.preferences().contains(kLastSeen));

    ASSERT_TRUE(harness.driver->tapLabel(QStringLiteral("Got it")));
    EXPECT_EQ(harness.driver->presentedViewController(), nullptr);
    EXPECT_EQ(harness.preferences().string(kLastSeen), std::optional(QStringLiteral("1.10")));
    // Index 0 is the send tab the launch started on; Got it does not move away from it.
    EXPECT_EQ(harness.shell->selectedIndex(), 0);

    // Later appearances of the same screen do nothing.
    ASSERT_TRUE(harness.driver->tapLabel(QStringLiteral("Settings")));
    ASSERT_TRUE(harness.driver->tapLabel(QStringLiteral("Send")));
    EXPECT_EQ(harness.driver->presentedViewController(), nullptr);
    // 2 stored plus this launch gives 3; the screen appearing again neither counts nor shows the
    // notice.
    EXPECT_EQ(harness.preferences().integer(kOpens), 3);
}

TEST(UpdateNotice, TryNowOpensTheLibrary)
{
    const auto launched = launchAt({ 1, std::nullopt, std::nullopt }, QStringLiteral("3.1"));
    LiveLaunchHarness& harness = *launched;
    ASSERT_TRUE(notice(*harness.driver));
    ASSERT_TRUE(harness.driver->tapLabel(QStringLiteral("Try now")));
    EXPECT_EQ(harness.driver->presentedViewController(), nullptr);
    EXPECT_EQ(harness.preferences().string(kLastSeen), std::optional(QStringLiteral("3.1")));
    // Try now records the version too, and moves the shell to the tab at index 1.
    EXPECT_EQ(harness.shell->selectedIndex(), 1);
}

TEST(UpdateNotice, IsLostWhileAnotherScreenIsPresented)
{
    // No stored past, so this launch counts as a fresh install and shows nothing.
    const auto launched = launchAt({}, QStringLiteral("1.10"));
    LiveLaunchHarness& harness = *launched;
    ASSERT_FALSE(notice(*harness.driver));
    ASSERT_TRUE(harness.driver->tap(QStringLiteral("main.fromSavedButton")));
    const auto picker
        = std::dynamic_pointer_cast<FromSavedPickerSheet>(harness.driver->presentedViewController());
    ASSERT_TRUE(picker);

    // Fakes an update while the picker is up; the re-evaluation shows no notice over the picker,
    // yet still records 1.10 as installed.
    harness.preferences().setString(kInstalled, QStringLiteral("1.9"));
    harness.sendScreen()->evaluateMyMessagesPopup(true);
    harness.driver->settle();
    EXPECT_EQ(harness.driver->presentedViewController(), picker);
    EXPECT_EQ(harness.preferences().string(kInstalled), std::optional(QStringLiteral("1.10")));
}

TEST(UpdateNotice, UITestingReadsAndWritesNothing)
{
    // A plain SendScreenHarness instead of a live launch: handleAppStart there leaves the stored
    // version as it is, writes no count and presents nothing.
    SendScreenHarness harness;
    harness.driver->preferences().setString(kInstalled, QStringLiteral("0.1"));
    harness.sendScreen()->handleAppStart();
    EXPECT_EQ(harness.driver->presentedViewController(), nullptr);
    EXPECT_FALSE(harness.driver->preferences().contains(kOpens));
    EXPECT_EQ(harness.driver->preferences().string(kInstalled), std::optional(QStringLiteral("0.1")));
}

} // namespace
} // namespace velomi::test
