/*
 * Tests the settings text helpers: the country-code line chosen from a stored manual choice or
 * else the device region, the tracking-status labels, the support mail body, the version strings
 * read from bundle info, and the share text built from translations. The share-text fixture loads
 * resources once per suite and removes installed translations after each test. A test that
 * installs none therefore sees the raw key.
 */
#include "library/Strings.h"
#include "platform/foundation/Bundle.h"
#include "resources/VelomiResources.h"
#include "settings/SettingsTexts.h"
#include "tests/support/QtPrinters.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace velomi {
namespace {

// One table row: the stored manual choice (nullopt when none), the device region code and its
// display name, and the expected code and caption.
struct DisplayCase {
    const char* name;
    std::optional<QString> stored;
    QString region;
    QString regionName;
    CountryCodeDisplay expected;
};

TEST(CountryCodeDisplay, FollowsTheStoredChoiceElseTheRegion)
{
    // An empty stored string acts as no choice, while a region the library does not know yields
    // "+0" rather than an empty code. For example, stored "  +44 " is trimmed and reduced to a
    // single leading plus, giving "+44".
    const std::vector<DisplayCase> cases {
        { "region with a name", std::nullopt, "DE", "Germany", { "+49", "Current region: Germany" } },
        { "empty choice counts as none", QString(), "DE", "Germany", { "+49", "Current region: Germany" } },
        { "region without a name", std::nullopt, "DE", "", { "+49", "Current region" } },
        { "no region", std::nullopt, "", "", { "", "Current region" } },
        { "region the library does not know", std::nullopt, "QQ", "", { "+0", "Current region" } },
        { "manual with blanks", QStringLiteral("  +44 "), "DE", "Germany", { "+44", "Manually selected" } },
        { "manual without plus", QStringLiteral("44"), "DE", "Germany", { "+44", "Manually selected" } },
        { "manual with two plus signs", QStringLiteral("++44"), "DE", "Germany",
            { "+44", "Manually selected" } },
        // Only blanks or plus signs: still a manual choice, and the region is not asked.
        { "manual blanks only", QStringLiteral("   "), "DE", "Germany", { "", "Manually selected" } },
        { "manual plus only", QStringLiteral("+"), "", "", { "", "Manually selected" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(countryCodeDisplayFor(c.stored, c.region, c.regionName), c.expected) << c.name;
}

TEST(SettingsTexts, TrackingStatusTexts)
{
    EXPECT_EQ(
        trackingStatusText(TrackingAuthorizationStatus::NotDetermined), QStringLiteral("Not asked yet"));
    EXPECT_EQ(trackingStatusText(TrackingAuthorizationStatus::Restricted), QStringLiteral("Restricted"));
    EXPECT_EQ(trackingStatusText(TrackingAuthorizationStatus::Denied), QStringLiteral("Not allowed"));
    EXPECT_EQ(trackingStatusText(TrackingAuthorizationStatus::Authorized), QStringLiteral("Allowed"));
    // A value outside the enum falls back to the NotDetermined text.
    EXPECT_EQ(trackingStatusText(TrackingAuthorizationStatus(7)), QStringLiteral("Not asked yet"));
}

TEST(SettingsTexts, SupportMailBodyEndsWithDeviceAndVersion)
{
    const QString body
        = supportMailBody(QStringLiteral("Test"), QStringLiteral("17.5"), QStringLiteral("3.1 (build 42)"));
    EXPECT_EQ(body,
        QStringLiteral(
            "I wanted to say that:\n\n\n\n____________________\nTest, 17.5 \nAppVersion: 3.1 (build 42)"));
    // The device line keeps a trailing space after the OS version ("Test, 17.5 "), so the last two
    // lines are compared exactly.
    const QStringList lines = body.split(u'\n');
    EXPECT_EQ(lines.at(lines.size() - 2), QStringLiteral("Test, 17.5 "));
    EXPECT_EQ(lines.last(), QStringLiteral("AppVersion: 3.1 (build 42)"));
}

// Builds a Bundle whose short-version and build info values are the given variants; each call
// replaces both values.
class BundleVersionTest : public testing::Test {
protected:
    void setInfo(const QVariant& shortVersion, const QVariant& build)
    {
        m_bundle = Bundle()
                       .withInfoValue(QString::fromLatin1(Bundle::kShortVersionKey), shortVersion)
                       .withInfoValue(QString::fromLatin1(Bundle::kVersionKey), build);
    }

    Bundle m_bundle;
};

TEST_F(BundleVersionTest, VersionTextsTreatMissingOrNonTextValuesAsEmpty)
{
    setInfo(QStringLiteral("3.1"), QStringLiteral("42"));
    EXPECT_EQ(versionText(m_bundle), QStringLiteral("v3.1 (42)"));
    EXPECT_EQ(mailVersionText(m_bundle), QStringLiteral("3.1 (build 42)"));

    // Missing values read as empty but leave the separators in place: "v ()" and " (build )".
    setInfo(QVariant(), QVariant());
    EXPECT_EQ(versionText(m_bundle), QStringLiteral("v ()"));
    EXPECT_EQ(mailVersionText(m_bundle), QStringLiteral(" (build )"));

    // A non-text short version (the integer 3) is treated as empty rather than turned into "3".
    setInfo(QVariant(3), QStringLiteral("42"));
    EXPECT_EQ(versionText(m_bundle), QStringLiteral("v (42)"));

    // A version text that looks like a placeholder stays as it is.
    setInfo(QStringLiteral("%2"), QStringLiteral("%1"));
    EXPECT_EQ(versionText(m_bundle), QStringLiteral("v%2 (%1)"));
}

class ShareTextTest : public testing::Test {
protected:
    // Resources are registered once for the whole suite, before any test installs translations.
    static void SetUpTestSuite() { initResources(); }
    // Removing translations after every test keeps one test's locale from carrying into the next.
    void TearDown() override { Strings::removeTranslations(); }
};

TEST_F(ShareTextTest, PutsThePlayLinkBeforeTheAppStoreLink)
{
    ASSERT_TRUE(Strings::installTranslations(QLocale(QLocale::English)));
    const QString text = shareText(QStringLiteral("https://play/x"), QStringLiteral("https://apps/y"));
    // The raw key or a leftover % would show that the lookup or the argument substitution did not
    // happen.
    EXPECT_FALSE(text.contains(QStringLiteral("share_redesign_text")));
    EXPECT_FALSE(text.contains(QStringLiteral("%")));
    const auto play = text.indexOf(QStringLiteral("https://play/x"));
    const auto apps = text.indexOf(QStringLiteral("https://apps/y"));
    ASSERT_GE(play, 0);
    ASSERT_GE(apps, 0);
    EXPECT_LT(play, apps);

    // Missing links leave empty places, never a placeholder.
    EXPECT_FALSE(shareText({}, {}).contains(QStringLiteral("%")));
}

TEST_F(ShareTextTest, WithoutAnEntryTheTextIsTheKey)
{
    // Removed explicitly so the test does not depend on earlier state; shareText then returns its
    // lookup key unchanged, without either link.
    Strings::removeTranslations();
    EXPECT_EQ(shareText(QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("share_redesign_text"));
}

} // namespace
} // namespace velomi
