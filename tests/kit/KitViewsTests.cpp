/*
 * Renders kit views into images and checks chosen pixels against theme colours, alongside checks
 * of their view and layer state. Each pixel test builds a canvas with canvasOf, adds the view,
 * places it by frame or constraints, and renders the whole tree. pixelNear compares a pixel with a
 * colour; its optional last argument is the tolerance, widened where anti-aliased corners and
 * edges blur the colour.
 */
#include "kit/AppIconBadgeView.h"
#include "kit/CardView.h"
#include "kit/IconChipView.h"
#include "kit/SectionHeader.h"
#include "kit/Theme.h"
#include "platform/graphics/FontMetrics.h"
#include "platform/graphics/GradientLayer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RenderProbe.h"

#include <gtest/gtest.h>

namespace velomi {
namespace {

using test::pixelNear;

// A plain root with a fixed frame and fill, so every pixel outside the tested view shows a known
// colour.
std::shared_ptr<View> canvasOf(Size size, const Color& background)
{
    auto canvas = View::create();
    canvas->setFrame({ 0, 0, size.width, size.height });
    canvas->setBackgroundColor(background);
    return canvas;
}

TEST(CardView, WhiteRoundedCardWithBorderAndShadow)
{
    auto canvas = canvasOf({ 200, 200 }, Theme::canvas());
    auto card = CardView::create(24);
    card->setFrame({ 20, 20, 160, 120 });
    canvas->addSubview(card);
    const QImage image = test::renderTree(*canvas, { 200, 200 });

    // (100, 80) is the card's centre: the card spans 20 to 180 across and 20 to 140 down.
    EXPECT_TRUE(pixelNear(image, { 100, 80 }, Theme::surface()));
    // Outside the 24-point corner the canvas shows; along the straight edge the card does.
    EXPECT_TRUE(pixelNear(image, { 23, 23 }, Theme::canvas(), 6));
    EXPECT_TRUE(pixelNear(image, { 30, 80 }, Theme::surface()));
    // The 1-point border is ink at 5 %.
    EXPECT_TRUE(pixelNear(image, { 20, 80 }, test::blended(Theme::surface(), Theme::ink(), 0.05), 3));
    // The shadow falls below the card (offset 8, radius 17) and darkens the canvas.
    const QColor below = image.pixelColor(100, 146);
    const QColor canvasColor = Theme::canvas().toQColor();
    EXPECT_LT(below.red(), canvasColor.red() - 3) << test::describe(below);
    const QColor farBelow = image.pixelColor(100, 195);
    EXPECT_NEAR(farBelow.red(), canvasColor.red(), 2) << test::describe(farBelow);
}

TEST(IconChipView, ShowsEitherTheSymbolOrTheEmoji)
{
    auto chip = IconChipView::create(44, 13);
    EXPECT_FALSE(chip->backgroundColor());
    EXPECT_FALSE(chip->pinnedToFrame());

    chip->configure(QStringLiteral("gearshape"), Theme::accent(), Theme::accentSoft());
    // The second call passes an emoji and no soft colour; the checks after it show the emoji
    // replaces the earlier symbol while the background takes the new colour.
    chip->configure(QStringLiteral("🚚"), Theme::businessChip());
    EXPECT_FALSE(chip->imageView->image());
    EXPECT_EQ(chip->emojiLabel->text(), QStringLiteral("🚚"));
    EXPECT_EQ(chip->backgroundColor(), Theme::businessChip());
    EXPECT_EQ(chip->imageView->tintColor(), Theme::accent()) << "the emoji leaves the tint alone";

    chip->configure(QStringLiteral("gearshape"), Theme::danger(), Theme::accentSoft());
    EXPECT_TRUE(chip->imageView->image());
    EXPECT_TRUE(chip->emojiLabel->text().isEmpty());
    EXPECT_EQ(chip->emojiLabel->font().pointSize(), 44 * 0.48);
}

TEST(IconChipView, RoundedChipWithAHalfSizeTintedSymbol)
{
    auto canvas = canvasOf({ 64, 64 }, Color::white());
    auto chip = IconChipView::create(44, 13);
    chip->configure(QStringLiteral("heart.fill"), Theme::danger(), Theme::accentSoft());
    canvas->addSubview(chip);
    // Only the top-left corner is pinned, so the 44 × 44 size comes from the chip itself, and the
    // 22-point symbol sits (44 − 22) / 2 = 11 in from the chip's origin.
    LayoutConstraint::activate({ chip->leftAnchor().equalTo(canvas->leftAnchor(), 10),
        chip->topAnchor().equalTo(canvas->topAnchor(), 10) });
    const QImage image = test::renderTree(*canvas, { 64, 64 });

    EXPECT_EQ(chip->frame(), (Rect { 10, 10, 44, 44 }));
    EXPECT_EQ(chip->imageView->frame(), (Rect { 11, 11, 22, 22 }));
    EXPECT_TRUE(pixelNear(image, { 14, 32 }, Theme::accentSoft()));
    EXPECT_TRUE(pixelNear(image, { 11, 11 }, Color::white(), 6)) << "13-point corner";
    ASSERT_TRUE(chip->imageView->image());
    // (32, 30) on the canvas is (22, 20) inside the chip, within the symbol's 11 to 33 span, so it
    // should carry the danger tint.
    EXPECT_TRUE(pixelNear(image, { 32, 30 }, Theme::danger(), 10)) << "the symbol in its tint";
}

TEST(AppIconBadgeView, IconOnTheBadgeGradientInsideContinuousCorners)
{
    auto canvas = canvasOf({ 80, 80 }, Color::white());
    auto badge = AppIconBadgeView::create(60, 18);
    canvas->addSubview(badge);
    LayoutConstraint::activate({ badge->leftAnchor().equalTo(canvas->leftAnchor(), 10),
        badge->topAnchor().equalTo(canvas->topAnchor(), 10) });
    const QImage image = test::renderTree(*canvas, { 80, 80 });

    ASSERT_TRUE(badge->imageView->image()) << "the app icon is in the bundle";
    EXPECT_FALSE(badge->imageView->isAccessibilityElement());
    // The icon is 0.66 of the 60-point badge, 39.6, centred at 30 in the badge's own space.
    const Rect icon = badge->imageView->frame();
    EXPECT_NEAR(icon.width(), 39.6, 1e-9);
    EXPECT_NEAR(icon.midX(), 30, 1e-9);
    EXPECT_NEAR(icon.midY(), 30, 1e-9);
    EXPECT_EQ(badge->layer()->cornerCurve(), CornerCurve::Continuous);
    EXPECT_TRUE(badge->clipsToBounds());
    EXPECT_EQ(badge->gradient->frame(), (Rect { 0, 0, 60, 60 }));

    // Rows 10 and 69 are the badge's top and bottom rows on the canvas, where the two gradient
    // stops show.
    EXPECT_TRUE(pixelNear(image, { 40, 10 }, Theme::badgeTop(), 4));
    EXPECT_TRUE(pixelNear(image, { 40, 69 }, Theme::badgeBottom(), 4));
    EXPECT_TRUE(pixelNear(image, { 11, 11 }, Color::white(), 6)) << "rounded corner";
    // The icon's white bubble covers the centre-left of the badge.
    EXPECT_TRUE(pixelNear(image, { 26, 40 }, Color::white(), 10));
}

TEST(SectionHeader, UpperCasedKernedCaption)
{
    // Upper-casing turns the sharp s into two letters, so the caption grows by one character.
    auto label = makeSectionHeader(QStringLiteral("Messaging straße"), Theme::textTertiary(), 0.8);
    EXPECT_EQ(label->text(), QStringLiteral("MESSAGING STRASSE"));
    // A single run means the kern, colour and bold 12-point font cover the whole caption.
    ASSERT_EQ(label->attributedText().runs().size(), 1u);
    const TextAttributes& attributes = label->attributedText().runs().front().attributes;
    EXPECT_EQ(attributes.kern, 0.8);
    EXPECT_EQ(attributes.foregroundColor, Theme::textTertiary());
    EXPECT_EQ(attributes.font, Theme::font(12, FontWeight::Bold));
    EXPECT_TRUE(label->adjustsFontForContentSizeCategory());
}

} // namespace
} // namespace velomi
