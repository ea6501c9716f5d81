/*
 * Checks fonts as the toolkit resolves them: the system family in every weight, the fallback list
 * that brings colour emoji, and faces looked up by name. It also checks sizes in points, scaling
 * by the content size setting, and the observers of that setting. The family and style come from
 * QRawFont, which reports what Qt actually loaded rather than what was asked for.
 */
#include "platform/graphics/Font.h"
#include "platform/graphics/FontMetrics.h"
#include "tests/support/QtPrinters.h"

#include <QFontInfo>
#include <QRawFont>
#include <gtest/gtest.h>

namespace velomi {
namespace {

// The face Qt actually picks for a font, by the font file's own style name.
QString resolvedStyle(const Font& font)
{
    return QRawFont::fromFont(font.toQFont()).styleName();
}
QString resolvedFamily(const Font& font)
{
    return QRawFont::fromFont(font.toQFont()).familyName();
}

TEST(FontTest, SystemFontIsInterInEveryWeight)
{
    struct Case {
        FontWeight weight;
        const char* style;
    };
    // At the light end the weight names and face names are offset: UltraLight resolves to the face
    // styled Thin, and Thin to Extra Light.
    const Case cases[] = {
        { FontWeight::UltraLight, "Thin" },
        { FontWeight::Thin, "Extra Light" },
        { FontWeight::Light, "Light" },
        { FontWeight::Regular, "Regular" },
        { FontWeight::Medium, "Medium" },
        { FontWeight::Semibold, "Semi Bold" },
        { FontWeight::Bold, "Bold" },
        { FontWeight::Heavy, "Extra Bold" },
        { FontWeight::Black, "Black" },
    };
    for (const Case& c : cases) {
        const Font font = Font::system(15, c.weight);
        EXPECT_EQ(resolvedFamily(font), QStringLiteral("Inter")) << c.style;
        EXPECT_EQ(resolvedStyle(font), QString::fromLatin1(c.style));
        EXPECT_TRUE(font.isSystemFont());
        // The point size passes through unchanged.
        EXPECT_DOUBLE_EQ(font.pointSize(), 15);
    }
    EXPECT_EQ(Font::systemFamily(), QStringLiteral("Inter"));
}

TEST(FontTest, ColourEmojiFollowTheTextFamily)
{
    // Emoji and flags draw in colour only when the emoji family is in the font's own list.
    const QStringList families = Font::system(13).toQFont().families();
    ASSERT_GE(families.size(), 2);
    EXPECT_EQ(families.first(), QStringLiteral("Inter"));
    EXPECT_TRUE(families.contains(QStringLiteral("Noto Color Emoji")));
}

TEST(FontTest, NamedFaceResolvesOrIsMissing)
{
    // A name that joins family and style resolves to that style and takes its weight from it. Even
    // in the system family, a named font is not the system font.
    const auto semibold = Font::named(QStringLiteral("Inter-SemiBold"), 13.5);
    ASSERT_TRUE(semibold);
    EXPECT_EQ(resolvedStyle(*semibold), QStringLiteral("Semi Bold"));
    EXPECT_EQ(semibold->weight(), FontWeight::Semibold);
    EXPECT_DOUBLE_EQ(semibold->pointSize(), 13.5);
    EXPECT_FALSE(semibold->isSystemFont());
    // A bare family name also resolves.
    EXPECT_TRUE(Font::named(QStringLiteral("Inter"), 12).has_value());
    // Faces that are not installed yield nothing, so callers can fall back.
    EXPECT_FALSE(Font::named(QStringLiteral("GoogleSans-Bold"), 15));
    EXPECT_FALSE(Font::named(QStringLiteral("Inter-Hairline"), 15));
    // An empty name yields nothing too.
    EXPECT_FALSE(Font::named(QString(), 15));
}

TEST(FontTest, SizesAreInPoints)
{
    // One point is one unit of the toolkit's space: Inter's line is about 1.21 em.
    const Font body = Font::system(17);
    // 17 points at about 1.21 em gives about 20.6 points of line, within 0.6.
    EXPECT_NEAR(body.lineHeight(), 17 * 1.21, 0.6);
    // Doubling the size doubles the line height, within the same tolerance.
    EXPECT_NEAR(body.withSize(34).lineHeight(), 2 * body.lineHeight(), 0.6);
    EXPECT_GT(body.ascender(), body.descender());
    EXPECT_EQ(body.withWeight(FontWeight::Bold).weight(), FontWeight::Bold);
}

TEST(FontMetricsTest, ScalesWithTheContentSize)
{
    const Font title = Font::system(23, FontWeight::Bold);
    // At the default size the styles keep the size they were given.
    EXPECT_DOUBLE_EQ(FontMetrics(TextStyle::Title2).scaledFont(title).pointSize(), 23);
    EXPECT_DOUBLE_EQ(FontMetrics(TextStyle::Footnote).pointSize(), 13);
    EXPECT_DOUBLE_EQ(FontMetrics(TextStyle::Caption1).pointSize(), 12);
    EXPECT_DOUBLE_EQ(FontMetrics(TextStyle::Title3).pointSize(), 20);
    EXPECT_DOUBLE_EQ(FontMetrics(TextStyle::Body).pointSize(), 17);

    const auto xxxl = ContentSizeCategory::ExtraExtraExtraLarge;
    // At ExtraExtraExtraLarge, Title2 scales by 28/22: 23 × 28 / 22 ≈ 29.27 points, and the weight
    // is kept.
    EXPECT_DOUBLE_EQ(FontMetrics(TextStyle::Title2, xxxl).scaledFont(title).pointSize(), 23.0 * 28 / 22);
    EXPECT_EQ(FontMetrics(TextStyle::Title2, xxxl).scaledFont(title).weight(), FontWeight::Bold);
    // Footnote scales by 19/13 whatever the value: 13.5 becomes 13.5 × 19 / 13 ≈ 19.73.
    EXPECT_DOUBLE_EQ(FontMetrics(TextStyle::Footnote, xxxl).scaledValue(13.5), 13.5 * 19 / 13);
    // ExtraSmall shrinks a Caption1 font below its 12 points.
    EXPECT_LT(FontMetrics(TextStyle::Caption1, ContentSizeCategory::ExtraSmall)
                  .scaledFont(Font::system(12))
                  .pointSize(),
        12);
}

TEST(ContentSizeTest, ObserversHearEachActualChangeWhileTheyKeepTheirToken)
{
    ContentSize textSize;
    int calls = 0;
    int others = 0;
    const auto token = textSize.observe([&calls] { ++calls; });
    auto other = textSize.observe([&others] { ++others; });
    // Setting the category it already holds is no change: no observer is called and the generation
    // stays 0.
    textSize.setCategory(ContentSizeCategory::Large);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(textSize.generation(), 0u);
    textSize.setCategory(ContentSizeCategory::AccessibilityLarge);
    // The repeated setting is no change, so each observer hears just one call.
    textSize.setCategory(ContentSizeCategory::AccessibilityLarge);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(others, 1);
    EXPECT_EQ(textSize.category(), ContentSizeCategory::AccessibilityLarge);
    // Resetting a token ends that observer's calls, while the kept token keeps its own.
    other.reset();
    textSize.setCategory(ContentSizeCategory::Large);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(others, 1);
    EXPECT_EQ(textSize.generation(), 2u) << "back at Large, yet two changes later";
}

} // namespace
} // namespace velomi
