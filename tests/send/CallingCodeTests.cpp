#include "kit/PreferenceKeys.h"
#include "platform/foundation/Preferences.h"
#include "send/CallingCode.h"
#include "tests/support/QtPrinters.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace velomi {
namespace {

const QString kGlobe = QString::fromUtf16(kGlobeFlag);

QString flagOf(const char* upperRegion)
{
    QString flag;
    for (const char* c = upperRegion; *c; ++c) {
        const char32_t scalar = static_cast<char32_t>(*c) + 127397;
        flag += QString::fromUcs4(&scalar, 1);
    }
    return flag;
}

TEST(CallingCodeText, TrimsEndsRemovesEveryPlusAndPrefixesOne)
{
    const struct {
        QString input;
        QString expected;
    } cases[] = {
        { "49", "+49" }, { "+49", "+49" }, { "  ++7 \n", "+7" }, { "+ 49", "+ 49" }, // inner blanks stay
        { "+1abc", "+1abc" }, { "4+9", "+49" }, { "", "" }, { "   ", "" }, { "+++", "" },
        { QString::fromUtf16(u"\u2003+44\u0085"), "+44" }, // Unicode separators and NEL trimmed
    };
    for (const auto& c : cases)
        EXPECT_EQ(callingCodeText(c.input), c.expected) << c.input.toStdString();
}

class DefaultCallingCodeTest : public ::testing::Test {
protected:
    QTemporaryDir directory;
    Preferences preferences { directory.path() };
    const QString key = QString::fromLatin1(PreferenceKeys::defaultCountryCode);
};

TEST_F(DefaultCallingCodeTest, FollowsTheStoredValueThenTheRegion)
{
    const struct {
        std::optional<QJsonValue> stored;
        QString region;
        QString expected;
    } cases[] = {
        { std::nullopt, "DE", "+49" }, { QJsonValue(""), "DE", "+49" }, { QJsonValue("49"), "US", "+49" },
        { QJsonValue("+1"), "DE", "+1" }, { QJsonValue(" ++7 "), "DE", "+7" },
        { QJsonValue("   "), "DE", "" }, // not empty before trimming: the region is not asked
        { QJsonValue("++"), "DE", "" }, { QJsonValue(44), "DE", "+44" }, // a stored number reads as its text
        { QJsonValue(true), "DE", "+49" }, // another kind of value reads as absent
        { std::nullopt, "", "" }, { std::nullopt, "XK", "+383" },
        { std::nullopt, "QQ", "+0" }, // unknown to the library
    };
    for (const auto& c : cases) {
        if (c.stored)
            preferences.setValue(key, *c.stored);
        else
            preferences.remove(key);
        EXPECT_EQ(currentCallingCode(preferences, c.region), c.expected)
            << (c.stored ? c.stored->toVariant().toString().toStdString() : "absent") << " / "
            << c.region.toStdString();
    }
}

TEST(RegionFlag, TwoLettersGiveRegionalIndicatorsAnythingElseTheGlobe)
{
    EXPECT_EQ(flagEmojiForRegion("DE"), flagOf("DE"));
    EXPECT_EQ(flagEmojiForRegion("de"), flagOf("DE")); // upper-cased first
    EXPECT_EQ(flagEmojiForRegion("ZZ"), flagOf("ZZ"));
    for (const QString& code : { QString(), QString("D"), QString("001"), QString("D1"), QString("DEU") })
        EXPECT_EQ(flagEmojiForRegion(code), kGlobe) << code.toStdString();
}

TEST(RegionFlag, RawShiftChecksNothingButTheScalarRange)
{
    EXPECT_EQ(flagEmoji(""), "");
    // Lower-case letters shift past the regional indicators: two scalars, not a flag.
    const QList<uint> scalars = flagEmoji("de").toUcs4();
    ASSERT_EQ(scalars.size(), 2);
    EXPECT_EQ(scalars[0], 0x64u + 127397u);
    EXPECT_EQ(scalars[1], 0x65u + 127397u);
    // A scalar whose shift would leave the Unicode range is skipped.
    const char32_t high = 0x10FFF0;
    EXPECT_EQ(flagEmoji(QString::fromUcs4(&high, 1) + "A"), flagOf("A"));
}

TEST(CallingCodeFlag, MainRegionOfTheDigits)
{
    const struct {
        QString code;
        QString expected;
    } cases[] = {
        { "+49", flagOf("DE") }, { "+1", flagOf("US") }, { "+44", flagOf("GB") }, { "+7", flagOf("RU") },
        { "+0049", flagOf("DE") }, // leading zeros are accepted
        { "+1abc", flagOf("US") }, { "", kGlobe }, { "+", kGlobe }, { "abc", kGlobe },
        { "+800", kGlobe }, // non-geographic: region "001"
        { "+999", flagOf("ZZ") }, // assigned to no region
        { "+99999999999999999999", kGlobe }, // beyond 64 bits
        { "+9223372036854775807", flagOf("ZZ") }, // fits 64 bits but not the library's int
        { "+4294967345", flagOf("ZZ") }, // 2^32 + 49 must not narrow to 49
        { QString::fromUtf16(u"+\u0664\u0669"), kGlobe }, // Arabic-Indic digits
        { QString::fromUtf16(u"+4\u00B9"), kGlobe }, // superscript one
        { QString::fromUtf16(u"+\u00BD"), kGlobe }, // a fraction
    };
    for (const auto& c : cases)
        EXPECT_EQ(flagEmojiForCallingCode(c.code), c.expected) << c.code.toStdString();
}

} // namespace
} // namespace velomi
