/*
 * Tests the free functions behind the startup announcement rule. They cover loading an
 * announcement from a remote config value by key, choosing a localized text by language, taking
 * the language code from a locale identifier, reading the app version from the bundle, matching
 * the stored seen id, and the order of the checks in shouldPresent. FakeRemoteConfig answers
 * string reads from a hash and ignores everything else. The fixture gives each test a Preferences
 * in a temporary folder and a Bundle whose short version string each case sets or leaves out.
 */
#include "app/StartupAnnouncementRule.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Preferences.h"
#include "services/RemoteConfig.h"
#include "tests/support/QtPrinters.h"

#include <QHash>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velomi {
namespace {

// Written out here rather than taken from PreferenceKeys, so it has to match the key that wasSeen
// reads.
const QString kSeenKey = QStringLiteral("lastSeenStartupAnnouncementID");
const QString kShortVersionKey = QStringLiteral("CFBundleShortVersionString");

class FakeRemoteConfig final : public RemoteConfig {
public:
    void setDefaults(const QString&) override { }
    void fetch(FetchCompletion) override { }
    void activate(ActivateCompletion) override { }
    bool boolValue(const QString&) const override { return false; }
    // A key missing from the hash reads as an empty string, which is what the "absent" lookup
    // below gets.
    QString stringValue(const QString& key) const override { return values.value(key); }

    QHash<QString, QString> values;
};

class StartupAnnouncementRuleTest : public testing::Test {
protected:
    void setAppVersion(const QVariant& version)
    {
        // The bundle is rebuilt for every call, so a version from an earlier case does not carry
        // over.
        m_bundle = Bundle().withInfoValue(kShortVersionKey, version);
    }

    Bundle m_bundle;
    QTemporaryDir m_folder;
    // m_folder is declared above this member, so its path already exists when this initializer
    // runs.
    Preferences m_preferences { m_folder.path() };
};

TEST_F(StartupAnnouncementRuleTest, LoadsFromRemoteConfigurationOrNothing)
{
    FakeRemoteConfig client;
    client.values.insert(
        QStringLiteral("kill_switch_ios"), QStringLiteral(R"({"enabled": true, "id": "k"})"));
    client.values.insert(QStringLiteral("startup_announcement_ios"), QStringLiteral(R"({"enabled": "yes"})"));
    client.values.insert(QStringLiteral("unicode"), QStringLiteral(R"({"title": {"default": "Grüße 👋"}})"));

    const auto kill = loadAnnouncement(client, QStringLiteral("kill_switch_ios"));
    ASSERT_TRUE(kill.has_value());
    EXPECT_TRUE(kill->enabled);
    EXPECT_EQ(kill->id, std::optional<QString>(QStringLiteral("k")));
    // Here "enabled" is a string instead of a bool, so the whole announcement is rejected rather
    // than loaded with enabled false.
    EXPECT_EQ(loadAnnouncement(client, QStringLiteral("startup_announcement_ios")), std::nullopt);
    EXPECT_EQ(loadAnnouncement(client, QStringLiteral("absent")), std::nullopt);
    const auto unicode = loadAnnouncement(client, QStringLiteral("unicode"));
    ASSERT_TRUE(unicode && unicode->title);
    EXPECT_EQ(unicode->title->values.value(QStringLiteral("default")), QStringLiteral("Grüße 👋"));
}

TEST_F(StartupAnnouncementRuleTest, CurrentTextUsesFirstLanguageThenDefault)
{
    LocalizedText deAndDefault;
    deAndDefault.values = { { QStringLiteral("de"), QStringLiteral("Hallo") },
        { QStringLiteral("default"), QStringLiteral("Hello") } };
    LocalizedText onlyEnglish;
    onlyEnglish.values = { { QStringLiteral("en"), QStringLiteral("Hello") } };
    LocalizedText ptAndEn;
    ptAndEn.values
        = { { QStringLiteral("pt"), QStringLiteral("Olá") }, { QStringLiteral("en"), QStringLiteral("Hi") } };

    struct Case {
        QStringList languages;
        const LocalizedText* text;
        QString expected;
    };
    // Only the first language counts, and its code is matched without regard to case against the
    // keys; a miss falls back to "default" but never to "en", while an empty list or a first entry
    // with no code, such as "C", is looked up as "en".
    const Case cases[] = {
        { { "de-CH", "en" }, &deAndDefault, "Hallo" },
        { { "de_AT" }, &deAndDefault, "Hallo" },
        { { "fr-FR", "de" }, &deAndDefault, "Hello" }, // only the first language counts
        { { "DE" }, &deAndDefault, "Hallo" },
        { { "de" }, &onlyEnglish, "" }, // no fallback to en
        { { "en-GB" }, &onlyEnglish, "Hello" },
        { {}, &onlyEnglish, "Hello" }, // no languages: en
        { { "C" }, &ptAndEn, "Hi" },
        { { "pt-BR" }, &ptAndEn, "Olá" },
        { { "zh-Hans-CN" }, &deAndDefault, "Hello" },
        { { "en" }, &deAndDefault, "Hello" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.languages.join(u',').toStdString());
        EXPECT_EQ(currentText(*c.text, c.languages), c.expected);
    }
    // A text with no values resolves to empty for any language.
    EXPECT_EQ(currentText(LocalizedText {}, QStringList { "de" }), QString());
}

TEST_F(StartupAnnouncementRuleTest, LanguageCodeOfLocaleIdentifiers)
{
    // The code is the leading letters before '-', '_', '.' or '@'; "C", "POSIX", an empty string,
    // a leading digit and a single letter all give an empty code.
    const std::pair<const char*, const char*> cases[] = {
        { "de-AT", "de" },
        { "pt-BR", "pt" },
        { "zh-Hans-CN", "zh" },
        { "en_US.UTF-8", "en" },
        { "fil-PH", "fil" },
        { "sr@latin", "sr" },
        { "C", "" },
        { "POSIX", "" },
        { "", "" },
        { "1-US", "" },
        { "x", "" },
    };
    for (const auto& [identifier, code] : cases)
        EXPECT_EQ(languageCode(QString::fromUtf8(identifier)), QString::fromUtf8(code)) << identifier;
}

TEST_F(StartupAnnouncementRuleTest, AppVersionMustBeAString)
{
    setAppVersion(QStringLiteral("3.1.0"));
    EXPECT_EQ(currentAppVersion(m_bundle), QStringLiteral("3.1.0"));
    // An integer version gives an empty result instead of being turned into "310", just as a
    // missing value does.
    setAppVersion(310);
    EXPECT_EQ(currentAppVersion(m_bundle), QString());
    setAppVersion(QVariant());
    EXPECT_EQ(currentAppVersion(m_bundle), QString());
}

TEST_F(StartupAnnouncementRuleTest, SeenOnlyForTheExactStoredId)
{
    EXPECT_FALSE(wasSeen(QStringLiteral("abc"), m_preferences));
    m_preferences.setString(kSeenKey, QStringLiteral("abc"));
    EXPECT_TRUE(wasSeen(QStringLiteral("abc"), m_preferences));
    // The comparison is exact and case-sensitive, and an empty id does not match a stored "abc".
    EXPECT_FALSE(wasSeen(QStringLiteral("ABC"), m_preferences));
    EXPECT_FALSE(wasSeen(QString(), m_preferences));
}

TEST_F(StartupAnnouncementRuleTest, ShouldPresentFollowsTheRuleInOrder)
{
    struct Case {
        const char* name;
        const char* json;
        const char* appVersion; // nullptr: no short version in the bundle
        const char* storedId; // nullptr: nothing stored
        bool due;
    };
    // Rows follow shouldPresent's order of checks. Enabled must be true. If a minimum version is
    // set and the app version is known, the announcement is due only when the app is below it,
    // comparing parts as numbers, so "2.9" is below "2.10" and "3.1" is below "3.1.1". An app at
    // or above the minimum stops even a blocking one. A blocking announcement then ignores the
    // seen id, and otherwise a stored id equal to its id, case included, stops it.
    const Case cases[] = {
        { "only enabled: due every time", R"({"enabled": true})", "3.0.0", "x", true },
        { "enabled absent", R"({"id": "a"})", "3.0.0", nullptr, false },
        { "disabled", R"({"enabled": false})", "3.0.0", nullptr, false },
        { "disabled though blocking", R"({"enabled": false, "blocking": true})", "3.0.0", nullptr, false },
        { "below minimum", R"({"enabled": true, "minSupportedVersion": "3.0.0"})", "2.9.9", nullptr, true },
        { "at minimum", R"({"enabled": true, "minSupportedVersion": "3.0.0"})", "3.0.0", nullptr, false },
        { "above minimum", R"({"enabled": true, "minSupportedVersion": "3.0.0"})", "3.0.1", nullptr, false },
        { "numeric order", R"({"enabled": true, "minSupportedVersion": "2.10"})", "2.9", nullptr, true },
        { "prefix orders first", R"({"enabled": true, "minSupportedVersion": "3.1.1"})", "3.1", nullptr,
            true },
        { "empty minimum: no gate", R"({"enabled": true, "minSupportedVersion": ""})", "9.9.9", nullptr,
            true },
        { "no app version passes gate", R"({"enabled": true, "minSupportedVersion": "1"})", nullptr, nullptr,
            true },
        { "gate before blocking", R"({"enabled": true, "blocking": true, "minSupportedVersion": "3"})", "3.0",
            nullptr, false },
        { "blocking though seen", R"({"enabled": true, "blocking": true, "id": "abc"})", "3.0.0", "abc",
            true },
        { "seen", R"({"enabled": true, "id": "abc"})", "3.0.0", "abc", false },
        { "seen id differs in case", R"({"enabled": true, "id": "ABC"})", "3.0.0", "abc", true },
        { "never seen", R"({"enabled": true, "id": "abc"})", "3.0.0", nullptr, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setAppVersion(c.appVersion ? QVariant(QString::fromUtf8(c.appVersion)) : QVariant());
        // The stored id is set or removed for every case, so no case inherits the previous one.
        if (c.storedId)
            m_preferences.setString(kSeenKey, QString::fromUtf8(c.storedId));
        else
            m_preferences.remove(kSeenKey);
        const auto announcement = StartupAnnouncement::decode(c.json);
        // Every JSON here must decode; an ASSERT failure ends the whole test rather than only this
        // case.
        ASSERT_TRUE(announcement.has_value());
        EXPECT_EQ(shouldPresent(*announcement, m_preferences, m_bundle), c.due);
    }
}

} // namespace
} // namespace velomi
