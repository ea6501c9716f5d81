/*
 * Tests of Label measuring, wrapping, shrinking, text-size categories, attributed runs and drawn
 * alignment. makeLabel builds a label with a 15-point system font and a line limit. inkColumns
 * finds the horizontal extent of drawn pixels, so alignment can be checked from a render. Tests
 * compare sizeThatFits, intrinsicContentSize, isTruncated and drawingScale under different frames
 * and settings.
 */
#include "platform/graphics/FontMetrics.h"
#include "platform/graphics/Renderer.h"
#include "platform/ui/Label.h"

#include <QImage>
#include <cmath>
#include <gtest/gtest.h>

namespace velomi {
namespace {

const QString kLong
    = QStringLiteral("Saved messages can be copied, edited or put straight into the send screen.");

std::shared_ptr<Label> makeLabel(const QString& text, int lines = 1)
{
    auto label = Label::create();
    label->setFont(Font::system(15));
    label->setText(text);
    // A limit of 0 means no line limit, as the wrapping test relies on.
    label->setNumberOfLines(lines);
    return label;
}

// The leftmost and rightmost columns holding ink in the image, in points.
std::pair<double, double> inkColumns(const QImage& image, double scale)
{
    // first starts past the last column and last before the first, so an image with no ink gives
    // width / scale and 0.
    int first = image.width(), last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 64) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    // Adding one to last gives the right edge of the last inked column; dividing by scale turns
    // pixels into points, so pixels 10 to 29 at scale 2 give 5 to 15.
    return { first / scale, (last + 1) / scale };
}

TEST(LabelTest, SingleLineSizeIsTheTextsNaturalSize)
{
    auto label = makeLabel(QStringLiteral("Send"));
    const Size size = label->sizeThatFits({});
    EXPECT_GT(size.width, 20);
    // Width is rounded up to whole points; height is the font's line height rounded up, with 1e-6
    // taken off so a value a hair above a whole number does not gain a full point.
    EXPECT_DOUBLE_EQ(size.width, std::ceil(size.width));
    EXPECT_DOUBLE_EQ(size.height, std::ceil(Font::system(15).lineHeight() - 1e-6));
    const LayoutSize intrinsic = label->intrinsicContentSize();
    EXPECT_DOUBLE_EQ(intrinsic.width, size.width);
    EXPECT_DOUBLE_EQ(intrinsic.height, size.height);
    // A single line ignores the width offered.
    EXPECT_EQ(label->sizeThatFits({ 10, 0 }), size);

    label->setText(QString());
    // Empty text measures as zero size.
    EXPECT_EQ(label->sizeThatFits({}), Size {});
}

TEST(LabelTest, WrapsAtTheWidthAndStopsAtTheLineLimit)
{
    auto label = makeLabel(kLong, 0);
    const double lineHeight = makeLabel(QStringLiteral("x"))->sizeThatFits({}).height;
    const Size wrapped = label->sizeThatFits({ 120, 0 });
    EXPECT_LE(wrapped.width, 120);
    // At 120 points wide the long sentence needs at least four lines; the 1-point slack absorbs
    // rounding.
    EXPECT_GE(wrapped.height, 4 * lineHeight - 1);

    label->setNumberOfLines(2);
    const Size two = label->sizeThatFits({ 120, 0 });
    EXPECT_NEAR(two.height, 2 * lineHeight, 1);
    label->setFrame({ 0, 0, 120, two.height });
    // Two lines cut the text short, so it reports truncated; with no limit and the full wrapped
    // height it does not.
    EXPECT_TRUE(label->isTruncated());

    label->setNumberOfLines(0);
    label->setFrame({ 0, 0, 120, wrapped.height });
    EXPECT_FALSE(label->isTruncated());
}

TEST(LabelTest, ShrinksToTheMinimumScaleBeforeTruncating)
{
    auto label = makeLabel(QStringLiteral("Velomi Texts and more"));
    const double natural = label->sizeThatFits({}).width;
    label->setFrame({ 0, 0, natural * 0.8, 20 });
    EXPECT_TRUE(label->isTruncated());
    // Without adjustsFontSizeToFitWidth the text keeps full scale and is cut off.
    EXPECT_DOUBLE_EQ(label->drawingScale(), 1);

    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumScaleFactor(0.5);
    // At 80% of the natural width the scale drops below 0.81 but stays at or above the 0.5 floor,
    // and the text fits.
    EXPECT_LT(label->drawingScale(), 0.81);
    EXPECT_GE(label->drawingScale(), 0.5);
    EXPECT_FALSE(label->isTruncated());

    // Too narrow even at the floor: stays at the floor and truncates.
    label->setFrame({ 0, 0, natural * 0.3, 20 });
    EXPECT_DOUBLE_EQ(label->drawingScale(), 0.5);
    EXPECT_TRUE(label->isTruncated());
}

TEST(LabelTest, FollowsTheContentSizeCategoryOnlyWhenAsked)
{
    const auto settings = std::make_shared<AccessibilitySettings>();
    auto scaled = makeLabel(QStringLiteral("Settings"));
    scaled->setAccessibilitySettings(settings);
    scaled->setAdjustsFontForContentSizeCategory(true, TextStyle::Title2);
    auto fixed = makeLabel(QStringLiteral("Settings"));
    fixed->setAccessibilitySettings(settings);
    const Size before = scaled->sizeThatFits({});
    settings->textSize.setCategory(ContentSizeCategory::AccessibilityLarge);
    // Each label updates only when notified; only the label opted in with a text style grows, by
    // more than 30% in height, while the other keeps its size.
    scaled->notifyContentSizeCategoryChanged();
    fixed->notifyContentSizeCategoryChanged();
    const Size after = scaled->sizeThatFits({});
    const Size fixedAfter = fixed->sizeThatFits({});
    EXPECT_GT(after.height, before.height * 1.3);
    EXPECT_EQ(fixedAfter, before);
}

TEST(LabelTest, AScreenOutsideTheWindowCatchesUpWithTheTextSizeWhenItComesBack)
{
    const auto settings = std::make_shared<AccessibilitySettings>();
    const auto window = View::create();
    window->setAccessibilitySettings(settings);
    const auto shown = View::create();
    const auto hidden = View::create();
    window->addSubview(shown);
    auto visibleLabel = makeLabel(QStringLiteral("Settings"));
    visibleLabel->setAdjustsFontForContentSizeCategory(true, TextStyle::Title2);
    shown->addSubview(visibleLabel);
    auto label = makeLabel(QStringLiteral("Settings"));
    label->setAdjustsFontForContentSizeCategory(true, TextStyle::Title2);
    const auto inner = View::create();
    inner->addSubview(label);
    hidden->addSubview(inner);
    // This label's subtree is not attached to the window yet, so the window's notifications do not
    // reach it.
    const Size before = label->sizeThatFits({});

    // Changed three times while the screen is away (measured in between), ending on a size the
    // label has measured at before.
    const ContentSizeCategory categories[] = { ContentSizeCategory::AccessibilityLarge,
        ContentSizeCategory::Large, ContentSizeCategory::AccessibilityLarge };
    for (const auto category : categories) {
        settings->textSize.setCategory(category);
        window->notifyContentSizeCategoryChanged();
        (void)label->sizeThatFits({});
    }
    // Attaching the subtree brings the label to the current category, matching the label that
    // stayed in the window, even though that category is one it has measured at before.
    window->addSubview(hidden);
    const Size after = label->sizeThatFits({});
    const Size visibleAfter = visibleLabel->sizeThatFits({});
    EXPECT_GT(after.height, before.height * 1.3);
    EXPECT_EQ(after, visibleAfter);
}

TEST(LabelTest, AttributedRunsKeepTheirOwnFontAndKerning)
{
    auto plain = makeLabel(QStringLiteral("MESSAGING"));
    AttributedText kerned;
    // The third attribute is a 2-point kerning; across the nine letters the width grows by about 9
    // × 2.
    kerned.append(QStringLiteral("MESSAGING"), { std::nullopt, std::nullopt, 2.0, std::nullopt });
    auto label = Label::create();
    label->setFont(Font::system(15));
    label->setAttributedText(kerned);
    EXPECT_EQ(label->text(), QStringLiteral("MESSAGING"));
    EXPECT_NEAR(label->sizeThatFits({}).width - plain->sizeThatFits({}).width, 9 * 2.0, 2.0);

    AttributedText bigger(
        QStringLiteral("MESSAGING"), { Font::system(30), std::nullopt, std::nullopt, std::nullopt });
    label->setAttributedText(bigger);
    EXPECT_GT(label->sizeThatFits({}).height, 1.8 * plain->sizeThatFits({}).height);
}

TEST(LabelTest, AlignmentPlacesTheInk)
{
    auto label = makeLabel(QStringLiteral("Hi"));
    label->setTextColor(Color::black());
    label->setFrame({ 0, 0, 200, 30 });
    Renderer renderer;
    // At scale 2 each render is 400x60 pixels; inkColumns divides back into points.
    const double scale = 2;
    label->setTextAlignment(TextAlignment::Left);
    const auto left = inkColumns(renderer.renderToImage(*label->layer(), { 200, 30 }, scale), scale);
    label->setTextAlignment(TextAlignment::Right);
    const auto right = inkColumns(renderer.renderToImage(*label->layer(), { 200, 30 }, scale), scale);
    label->setTextAlignment(TextAlignment::Center);
    const auto center = inkColumns(renderer.renderToImage(*label->layer(), { 200, 30 }, scale), scale);
    EXPECT_LT(left.first, 4);
    EXPECT_GT(right.second, 196);
    // Centred ink has its midpoint near 100, half the 200-point frame.
    EXPECT_NEAR((center.first + center.second) / 2, 100, 3);

    // Natural alignment follows the layout direction.
    label->setTextAlignment(TextAlignment::Natural);
    // Forced right to left makes Natural alignment put the ink at the right edge.
    label->setSemanticContentAttribute(SemanticContentAttribute::ForceRightToLeft);
    const auto natural = inkColumns(renderer.renderToImage(*label->layer(), { 200, 30 }, scale), scale);
    EXPECT_GT(natural.second, 196);
}

} // namespace
} // namespace velomi
