/*
 * Tests StartupAnnouncement::decode. A full object fills every known member, and unknown members
 * are skipped. Absent or null members keep their defaults. Input that is not a JSON object, or any
 * member of the wrong type, makes the whole result nullopt. Each localized text is cut to its
 * member's limit at a whole character, with an ellipsis added.
 */
#include "app/StartupAnnouncement.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace velomi {
namespace {

// Builds the expected LocalizedText from literal code and value pairs.
LocalizedText text(std::initializer_list<std::pair<const char*, const char*>> values)
{
    LocalizedText result;
    for (const auto& [code, value] : values)
        result.values.insert(QString::fromUtf8(code), QString::fromUtf8(value));
    return result;
}

TEST(StartupAnnouncementDecodeTest, FullObjectDecodesEveryField)
{
    const auto decoded = StartupAnnouncement::decode(R"({
        "enabled": true, "id": "spring-2027", "blocking": true, "minSupportedVersion": "3.0.0",
        "title": {"en": "Update", "default": "Update!"}, "message": {"de": "Bitte", "default": "Please"},
        "primaryButton": {"default": "Open"}, "primaryURL": "https://example.com/update",
        "secondaryButton": {}, "unknown": [1, 2]
    })");
    ASSERT_TRUE(decoded.has_value());
    StartupAnnouncement expected;
    expected.enabled = true;
    expected.id = QStringLiteral("spring-2027");
    expected.blocking = true;
    expected.minSupportedVersion = QStringLiteral("3.0.0");
    expected.title = text({ { "en", "Update" }, { "default", "Update!" } });
    expected.message = text({ { "de", "Bitte" }, { "default", "Please" } });
    expected.primaryButton = text({ { "default", "Open" } });
    expected.primaryURL = QStringLiteral("https://example.com/update");
    expected.secondaryButton = LocalizedText {};
    // Whole-struct equality, so a member decoded that the expected value does not set would fail
    // too.
    EXPECT_EQ(*decoded, expected);
}

TEST(StartupAnnouncementDecodeTest, AbsentAndNullMembersTakeDefaults)
{
    struct Case {
        const char* json;
        bool enabled;
    };
    // A null member is treated as absent, for every member, and enabled then defaults to false.
    const Case cases[] = {
        { R"({})", false },
        { R"({"enabled": true})", true },
        { R"({"enabled": false})", false },
        { R"({"enabled": null, "id": null, "blocking": null, "minSupportedVersion": null, "title": null,
              "message": null, "primaryButton": null, "primaryURL": null, "secondaryButton": null})",
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const auto decoded = StartupAnnouncement::decode(c.json);
        ASSERT_TRUE(decoded.has_value());
        StartupAnnouncement expected;
        expected.enabled = c.enabled;
        EXPECT_EQ(*decoded, expected);
    }
}

TEST(StartupAnnouncementDecodeTest, OneBadMemberVoidsTheWholeValue)
{
    // Types must match exactly: a string "true" or the number 1 is not a bool, ids and versions
    // must be strings, and a text must be an object whose values are all strings, so a null inside
    // a text is rejected even though a null member is not.
    const char* const undecodable[] = {
        "",
        "not json",
        R"({"enabled": true)",
        R"([{"enabled": true}])",
        R"("enabled")",
        R"({"enabled": "true"})",
        R"({"enabled": 1})",
        R"({"blocking": 0})",
        R"({"enabled": true, "id": 42})",
        R"({"enabled": true, "id": true})",
        R"({"enabled": true, "minSupportedVersion": 3})",
        R"({"enabled": true, "primaryURL": ["https://example.com"]})",
        R"({"enabled": true, "primaryURL": {"default": "https://example.com"}})",
        R"({"enabled": true, "title": "Hello", "message": {"default": "Fine"}})",
        R"({"enabled": true, "message": ["Hello"]})",
        R"({"enabled": true, "primaryButton": {"en": "Open", "de": 1}})",
        R"({"enabled": true, "secondaryButton": {"default": null}})",
    };
    for (const char* json : undecodable) {
        SCOPED_TRACE(json);
        EXPECT_EQ(StartupAnnouncement::decode(json), std::nullopt);
    }
}

// A server may send texts of any length below the body cap; 700 KB of message once kept the
// window busy laying out for most of a minute. Each text is cut at a whole character.
TEST(StartupAnnouncementDecodeTest, TextsAreCutToTheirLimits)
{
    // One code point outside the Basic Multilingual Plane, so it takes two UTF-16 units in a
    // QString.
    const QString grin = QStringLiteral("\U0001F600");
    struct Case {
        const char* member;
        qsizetype limit;
        std::optional<LocalizedText> StartupAnnouncement::*field;
    };
    const Case cases[] = {
        { "title", StartupAnnouncement::kTitleLimit, &StartupAnnouncement::title },
        { "message", StartupAnnouncement::kMessageLimit, &StartupAnnouncement::message },
        { "primaryButton", StartupAnnouncement::kButtonLimit, &StartupAnnouncement::primaryButton },
        { "secondaryButton", StartupAnnouncement::kButtonLimit, &StartupAnnouncement::secondaryButton },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        // 350000 x's followed by 175000 emoji, 700000 UTF-16 units in all, far past every limit.
        const QString huge = QString(350000, u'x') + grin.repeated(175000);
        const QString atLimit = QString(c.limit, u'y');
        // Odd: the emoji after the x's would straddle the cut.
        const QString straddling = QString(c.limit - 2, u'x') + grin + grin;
        const QString json = QStringLiteral(R"({"%1": {"default": "%2", "en": "%3", "de": "%4"}})")
                                 .arg(QString::fromLatin1(c.member), huge, atLimit, straddling);
        const auto decoded = StartupAnnouncement::decode(json.toUtf8());
        ASSERT_TRUE(decoded.has_value());
        // The pointer to member picks the text for the current case.
        const auto& values = ((*decoded).*c.field)->values;
        // A cut keeps limit − 1 units and adds one ellipsis; with a limit of 100 that gives 99 x's
        // and "…", 100 units.
        EXPECT_EQ(values["default"], QString(c.limit - 1, u'x') + QChar(0x2026));
        // A text exactly at the limit is kept as it is, with no ellipsis.
        EXPECT_EQ(values["en"], atLimit);
        // Keeping limit − 1 units would split the first emoji, which starts at index limit − 2, so
        // it is dropped whole and only limit − 2 x's remain before the ellipsis.
        EXPECT_EQ(values["de"], QString(c.limit - 2, u'x') + QChar(0x2026));
    }
}

} // namespace
} // namespace velomi
