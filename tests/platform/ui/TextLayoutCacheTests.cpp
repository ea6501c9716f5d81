/*
 * Checks that TextLayoutCache answers measurements and blocks that match a TextBlock laid out
 * directly for the same text, font, width, line limit and scale. Measurements are counted per
 * text, font and scale, so another width or line limit of the same text adds no text entry. Blocks
 * are shared per request, colour included, and the least recently used one goes when the block
 * limit is reached. Every test builds its own cache, except the Label test, which clears the
 * shared cache first so its counts start at zero.
 */
#include "platform/ui/Label.h"
#include "platform/ui/TextBlock.h"
#include "platform/ui/TextLayoutCache.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace velomi {
namespace {

// Long enough to wrap at 120 and 150 points and to overflow one or two lines, which the wrapped,
// truncated and "does not fit" cases rely on.
const QString kLong
    = QStringLiteral("Saved messages can be copied, edited or put straight into the send screen.");

// One measure request; the cases use width 0 for unbounded and maxLines 0 for no line limit, and
// `name` becomes the test name suffix.
struct MeasureCase {
    const char* name;
    QString text;
    double width;
    int maxLines;
    double scale;
};

class TextLayoutCacheMeasure : public ::testing::TestWithParam<MeasureCase> { };

// The cache answers what a block laid out for the same request measures, the first time and
// every time after.
TEST_P(TextLayoutCacheMeasure, MatchesATextBlockLaidOutForTheSameRequest)
{
    const MeasureCase& c = GetParam();
    const Font font = Font::system(15);
    TextBlock block(AttributedText(c.text), font, Color::black());
    block.layout(c.width, c.maxLines, c.scale);
    // The expected value carries the three things a TextMeasurement compares: used size, line
    // count and whether the text was cut.
    const TextMeasurement expected { block.usedSize(), block.lineCount(), block.isTruncated() };

    TextLayoutCache cache;
    EXPECT_EQ(cache.measure(AttributedText(c.text), font, c.width, c.maxLines, c.scale), expected);
    // The second call is answered from the cache; a textCount of 1 shows that a hit adds no entry.
    EXPECT_EQ(cache.measure(AttributedText(c.text), font, c.width, c.maxLines, c.scale), expected);
    EXPECT_EQ(cache.textCount(), 1u);
}

// The flag case is one glyph built from several code units; the empty case checks a request with
// no text at a bounded width.
INSTANTIATE_TEST_SUITE_P(Layout, TextLayoutCacheMeasure,
    ::testing::Values(MeasureCase { "unbounded", kLong, 0, 0, 1.0 },
        MeasureCase { "wrapped", kLong, 120, 0, 1.0 }, MeasureCase { "truncated", kLong, 120, 2, 1.0 },
        MeasureCase { "scaled", kLong, 200, 1, 0.8 }, MeasureCase { "flag", QStringLiteral("🇩🇪"), 0, 1, 1.0 },
        MeasureCase { "empty", QString(), 100, 1, 1.0 }),
    [](const auto& info) { return std::string(info.param.name); });

// A wrapping label is measured unbounded, then at the width it is given: the second measurement
// reuses the first one's layout and must still match a block laid out afresh.
TEST(TextLayoutCache, MeasuringAtAWidthAfterUnboundedMatchesAFreshLayout)
{
    // The styled text mixes a bold 17-point run with the 15-point base font and contains "ffi", so
    // shaping across runs is covered.
    TextAttributes bold;
    bold.font = Font::system(17, FontWeight::Bold);
    AttributedText styled(QStringLiteral("Bold ffi, then "), bold);
    styled.append(QStringLiteral("plain words that wrap and wrap again at narrow widths"));
    const std::vector<AttributedText> texts { AttributedText(kLong), styled,
        AttributedText(QStringLiteral("Unbreakable-word-that-has-to-break-anywhere-at-narrow-widths")),
        AttributedText(QStringLiteral("Two\nparagraphs that wrap")) };
    const Font font = Font::system(15);
    for (const AttributedText& text : texts) {
        // Four texts, three line limits and four widths give 48 checks, from 37 points, where
        // words must break, to 1000, where nothing wraps.
        for (const int lines : { 0, 2, 3 }) {
            for (const double width : { 326.0, 120.0, 37.0, 1000.0 }) {
                // A new cache for each combination, so the only earlier entry is the unbounded
                // measurement below and the next measure has to reuse it.
                TextLayoutCache cache;
                (void)cache.measure(text, font, 0, lines, 1.0);
                TextBlock fresh(text, font, Color::black());
                fresh.layout(width, lines, 1.0);
                const TextMeasurement expected { fresh.usedSize(), fresh.lineCount(), fresh.isTruncated() };
                // The streamed text, line limit and width name the failing combination.
                EXPECT_EQ(cache.measure(text, font, width, lines, 1.0), expected)
                    << text.string().toStdString() << " lines " << lines << " width " << width;
            }
        }
    }
}

TEST(TextLayoutCache, MeasurementsAreKeptPerTextFontAndScale)
{
    TextLayoutCache cache;
    const AttributedText text(QStringLiteral("Germany"));
    // Regular, bold and 1.5-scale requests are three keys, so the test expects three texts; bold
    // and the larger scale each come out wider.
    const Size regular = cache.measure(text, Font::system(15), 0, 1, 1.0).usedSize;
    const Size bold = cache.measure(text, Font::system(15, FontWeight::Bold), 0, 1, 1.0).usedSize;
    const Size larger = cache.measure(text, Font::system(15), 0, 1, 1.5).usedSize;
    EXPECT_EQ(cache.textCount(), 3u);
    EXPECT_GT(bold.width, regular.width);
    EXPECT_GT(larger.width, regular.width);
    // A different width of the same text is one more measurement, not one more text.
    (void)cache.measure(text, Font::system(15), 30, 0, 1.0);
    EXPECT_EQ(cache.textCount(), 3u);
    // clear empties the cache, as the count of 0 shows.
    cache.clear();
    EXPECT_EQ(cache.textCount(), 0u);
}

TEST(TextLayoutCache, BlocksAreSharedPerRequestAndTheLeastRecentlyUsedGoes)
{
    // The test expects at most two blocks to be kept with these arguments.
    TextLayoutCache cache(8, 2);
    const Font font = Font::system(15);
    const AttributedText first(QStringLiteral("First"));
    const AttributedText second(QStringLiteral("Second"));
    const auto a = cache.block(first, font, Color::black(), 100, 1, 1.0);
    // The same request, colour included, returns the very same shared block.
    EXPECT_EQ(cache.block(first, font, Color::black(), 100, 1, 1.0), a);
    const auto red = cache.block(first, font, Color(1, 0, 0), 100, 1, 1.0);
    EXPECT_NE(red, a) << "another colour draws differently";
    EXPECT_EQ(cache.blockCount(), 2u);

    (void)cache.block(first, font, Color::black(), 100, 1, 1.0); // the red block is now the oldest
    // With red as the least recently used, a third block evicts it, and the count stays at 2.
    const auto b = cache.block(second, font, Color::black(), 100, 1, 1.0);
    EXPECT_EQ(cache.blockCount(), 2u);
    // The black block survived the eviction, so the same pointer comes back.
    EXPECT_EQ(cache.block(first, font, Color::black(), 100, 1, 1.0), a);
    // The test still holds the old red block, so the new layout is another object even though the
    // request is identical.
    EXPECT_NE(cache.block(first, font, Color(1, 0, 0), 100, 1, 1.0), red) << "evicted, laid out again";
    // "First" fits on one line at 100 points.
    EXPECT_EQ(a->lineCount(), 1);
    EXPECT_NE(b, a);
}

TEST(TextLayoutCache, LabelsShowingTheSameTextShareOneMeasurement)
{
    // The shared cache lives across tests, so it is emptied to make the counts below absolute.
    TextLayoutCache::shared().clear();
    auto first = Label::create();
    auto second = Label::create();
    for (const auto& label : { first, second }) {
        label->setFont(Font::system(20));
        label->setText(QStringLiteral("🇫🇷"));
    }
    // Two labels with the same font and text make one text entry.
    EXPECT_EQ(first->intrinsicContentSize(), second->intrinsicContentSize());
    EXPECT_EQ(TextLayoutCache::shared().textCount(), 1u);
    // A reused row showing another flag and then the first again measures nothing new.
    first->setText(QStringLiteral("🇩🇪"));
    (void)first->intrinsicContentSize();
    first->setText(QStringLiteral("🇫🇷"));
    EXPECT_EQ(first->intrinsicContentSize(), second->intrinsicContentSize());
    EXPECT_EQ(TextLayoutCache::shared().textCount(), 2u);
}

// A label's draw takes over the layout its measurement made: drawn in the colour asked for, it is
// the picture of a block laid out afresh for the drawing, whatever width the measuring used.
TEST(TextLayoutCache, ADrawnBlockTakesOverTheMeasuredLayoutInItsOwnColour)
{
    // measuredWidth primes the cache and drawnWidth is the width the block is asked for, so the
    // cases cover reuse both at the same width and at another one.
    struct Case {
        const char* name;
        QString text;
        double measuredWidth;
        int maxLines;
        double drawnWidth;
    };
    const Case cases[] = {
        { "one line, measured unbounded", QStringLiteral("Phone number"), 0, 1, 180 },
        { "one line, measured at its width", QStringLiteral("Phone number"), 180, 1, 180 },
        { "one line that does not fit", kLong, 0, 1, 120 },
        { "wrapped at its width", kLong, 150, 0, 150 },
        { "cut at two lines", kLong, 150, 2, 150 },
    };
    const Font font = Font::system(15);
    const Color red(1, 0, 0);
    // The green pen is there to tell whether the block draws in its own colour or in the painter's
    // pen colour.
    const auto picture = [](const TextBlock& block) {
        QImage image(200, 160, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(Qt::green);
        block.draw(painter, Rect(0, 0, 200, 160), TextAlignment::Natural, false);
        return image;
    };
    for (const Case& c : cases) {
        TextLayoutCache cache;
        const AttributedText text(c.text);
        (void)cache.measure(text, font, c.measuredWidth, c.maxLines, 1.0);
        TextBlock fresh(text, font, red);
        fresh.layout(c.drawnWidth, c.maxLines, 1.0);
        const QImage expected = picture(fresh);
        // Pixel for pixel, the cached block must draw what a fresh layout at the drawn width
        // draws.
        EXPECT_EQ(picture(*cache.block(text, font, red, c.drawnWidth, c.maxLines, 1.0)), expected) << c.name;
        // Looks for a near-solid red pixel; green-pen text would have a low red value, and
        // antialiased edges blended with white have high green.
        const auto inRed = [&expected] {
            for (int y = 0; y < expected.height(); ++y)
                for (int x = 0; x < expected.width(); ++x)
                    if (const QRgb p = expected.pixel(x, y); qRed(p) > 200 && qGreen(p) < 80)
                        return true;
            // The search runs over `expected`; once the comparison above holds, this is also the
            // cached block's picture.
            return false;
        };
        EXPECT_TRUE(inRed()) << c.name << ": the text shows in its colour, not the pen's";
    }
}

} // namespace
} // namespace velomi
