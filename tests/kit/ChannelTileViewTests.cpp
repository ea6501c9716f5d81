/*
 * Tests ChannelTileView on the KitClockTest clock, where advance() moves animations forward. The
 * enabled state drives alpha, shadow opacity, arrow visibility and accessibility traits. A press
 * shrinks the tile to 0.96 over 0.15 s and a release restores it, while reduce motion or a
 * disabled tile suppresses the highlight. Further tests check layout metrics, right-to-left
 * mirroring, name shrinking and rendered pixels.
 */
#include "kit/ChannelTileView.h"
#include "kit/Theme.h"
#include "kit/VectorIconView.h"
#include "platform/graphics/Layer.h"
#include "platform/ui/Label.h"
#include "platform/ui/TouchDispatcher.h"
#include "tests/kit/KitClock.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RenderProbe.h"

#include <gtest/gtest.h>

namespace velomi {
namespace {

using test::pixelNear;

// Chooses the label and colours by glyph; any other glyph, including chat, gets the WhatsApp label
// and colours.
std::shared_ptr<ChannelTileView> makeTile(ChannelGlyph glyph = ChannelGlyph::whatsapp)
{
    switch (glyph) {
    case ChannelGlyph::whatsappBusiness:
        return ChannelTileView::create(
            QStringLiteral("Business"), glyph, Theme::businessChip(), Theme::businessTint());
    case ChannelGlyph::sms:
        return ChannelTileView::create(QStringLiteral("SMS"), glyph, Theme::smsChip(), Theme::smsTint());
    default:
        return ChannelTileView::create(
            QStringLiteral("WhatsApp"), glyph, Theme::whatsappChip(), Theme::whatsappTint());
    }
}

// The tile sits at 100,100 with size 110 × 120 inside a 400-point root, so touches at 150,150 land
// on it. The root receives the fixture's accessibility settings, so setReduceMotion applies to the
// tile.
class ChannelTileTest : public test::KitClockTest {
protected:
    void SetUp() override
    {
        KitClockTest::SetUp();
        m_root->setAccessibilitySettings(m_accessibility);
        m_root->setFrame({ 0, 0, 400, 400 });
        m_root->addSubview(m_tile);
        m_tile->setFrame({ 100, 100, 110, 120 });
        m_root->layoutIfNeeded();
    }

    // scale() reads the model transform, which jumps straight to the target value. shownScale()
    // reads the presentation transform, which is what is on screen partway through an animation;
    // .a is the horizontal scale.
    double scale() const { return m_tile->transform().a; }
    double shownScale() const { return m_tile->presentationTransform().a; }

    std::shared_ptr<View> m_root = View::create();
    std::shared_ptr<ChannelTileView> m_tile = makeTile();
    // Touches are dispatched from the root, so hit testing has to find the tile inside it.
    TouchDispatcher m_touches { m_root };
};

TEST_F(ChannelTileTest, EnabledStylingFollowsEverySet)
{
    EXPECT_EQ(m_tile->alpha(), 1);
    EXPECT_EQ(m_tile->layer()->shadowOpacity(), 0.05);

    m_tile->setEnabled(false);
    EXPECT_EQ(m_tile->alpha(), 0.4);
    EXPECT_EQ(m_tile->layer()->shadowOpacity(), 0);
    EXPECT_TRUE(m_tile->arrowView->isHidden());
    EXPECT_EQ(m_tile->accessibilityTraits(), AccessibilityTrait::Button | AccessibilityTrait::NotEnabled);

    m_tile->setEnabled(true);
    // Setting the same value twice must leave the enabled styling as it was.
    m_tile->setEnabled(true);
    EXPECT_EQ(m_tile->alpha(), 1);
    EXPECT_EQ(m_tile->layer()->shadowOpacity(), 0.05);
    EXPECT_FALSE(m_tile->arrowView->isHidden());
    EXPECT_EQ(m_tile->accessibilityTraits(), AccessibilityTraits(AccessibilityTrait::Button));
    EXPECT_EQ(m_tile->accessibilityLabel(), QStringLiteral("WhatsApp"));
}

TEST_F(ChannelTileTest, PressShrinksWithin015SecondsAndReleaseRestores)
{
    m_touches.touchBegan({ 150, 150 }, 0);
    advance(0.075);
    // Halfway through the 0.15 s press the shown scale lies strictly between 0.96 and 1.
    EXPECT_LT(shownScale(), 1);
    EXPECT_GT(shownScale(), 0.96);
    advance(0.075);
    EXPECT_DOUBLE_EQ(shownScale(), 0.96);
    // Released at t = 0.2, a further 0.15 s brings the shown scale back to exactly 1.
    m_touches.touchEnded({ 150, 150 }, 0.2);
    advance(0.15);
    EXPECT_DOUBLE_EQ(shownScale(), 1);
}

TEST_F(ChannelTileTest, ReduceMotionAndDisabledTilesIgnoreTheHighlight)
{
    setReduceMotion(true);
    m_touches.touchBegan({ 150, 150 }, 0);
    // Under reduce motion even the model scale stays at 1 right at touch-down.
    EXPECT_EQ(scale(), 1);
    m_touches.touchEnded({ 150, 150 }, 0.1);

    setReduceMotion(false);
    m_tile->setEnabled(false);
    // A disabled tile ignores a direct highlight: no scale change and no animation started.
    m_tile->setHighlighted(true);
    EXPECT_EQ(scale(), 1);
    EXPECT_FALSE(m_tile->hasRunningAnimations());
}

TEST_F(ChannelTileTest, TileDisabledWhilePressedReturnsToFullSize)
{
    m_touches.touchBegan({ 150, 150 }, 0);
    advance(0.15);
    ASSERT_EQ(scale(), 0.96);
    // Disabling mid-press clears the highlight and animates back to full size. The later
    // touchEnded therefore finds nothing to undo.
    m_tile->setEnabled(false);
    EXPECT_FALSE(m_tile->isHighlighted());
    advance(0.15);
    EXPECT_DOUBLE_EQ(shownScale(), 1);
    m_touches.touchEnded({ 150, 150 }, 0.4);
    EXPECT_EQ(scale(), 1);
}

TEST(ChannelTile, LayoutFollowsTheLabelAndMirrorsTheArrowRightToLeft)
{
    auto tile = makeTile(ChannelGlyph::whatsappBusiness);
    // With pinning to the frame off, only left, top and width are constrained, and the height
    // comes from the content.
    tile->setPinnedToFrame(false);
    auto root = View::create();
    root->setFrame({ 0, 0, 300, 300 });
    root->addSubview(tile);
    LayoutConstraint::activate({ tile->leftAnchor().equalTo(root->leftAnchor()),
        tile->topAnchor().equalTo(root->topAnchor()), tile->widthAnchor().equalToConstant(110) });
    root->layoutIfNeeded();
    const double labelHeight = tile->nameLabel->frame().height();
    EXPECT_GT(labelHeight, 10);
    // 18 above the chip, the 44-point chip, 10 of gap, the label, then 14 below.
    EXPECT_DOUBLE_EQ(tile->frame().height(), 18 + 44 + 10 + labelHeight + 14);
    // The chip is centred in 110: (110 − 44) / 2 = 33.
    EXPECT_EQ(tile->chipView->frame(), (Rect { 33, 18, 44, 44 }));
    // A 14-point arrow, 10 from the top and 10 from the right edge: 110 − 10 − 14 = 86.
    EXPECT_EQ(tile->arrowView->frame(), (Rect { 86, 10, 14, 14 }));
    // The Business glyph carries its "B", drawn but not read.
    const auto& glyph = tile->chipView->subviews().front();
    // A 22-point glyph centred in the 44-point chip sits at an inset of 11.
    EXPECT_EQ(glyph->frame(), (Rect { 11, 11, 22, 22 }));
    ASSERT_EQ(glyph->subviews().size(), 1u);
    const auto letter = std::dynamic_pointer_cast<Label>(glyph->subviews().front());
    ASSERT_TRUE(letter);
    EXPECT_EQ(letter->text(), QStringLiteral("B"));
    // The letter's centre is 11.5, half a point below the middle of the 22-point glyph.
    EXPECT_NEAR(letter->frame().center().y, 11.5, 1e-9);
    EXPECT_EQ(tile->accessibilityLabel(), QStringLiteral("Business"));

    // Inside a right-to-left window's tree.
    const auto rightToLeftRoot = View::create();
    rightToLeftRoot->setSemanticContentAttribute(SemanticContentAttribute::ForceRightToLeft);
    auto mirrored = makeTile();
    rightToLeftRoot->addSubview(mirrored);
    mirrored->setFrame({ 0, 0, 110, 120 });
    mirrored->layoutIfNeeded();
    // Right to left, the arrow is flipped horizontally and sits 10 from the left edge, mirroring x
    // = 86.
    EXPECT_EQ(mirrored->arrowView->transform(), AffineTransform::scale(-1, 1));
    EXPECT_EQ(mirrored->arrowView->frame().x(), 10);
}

TEST(ChannelTile, NameShrinksToFitDownTo72Percent)
{
    // In a 90-wide tile the long name shrinks to the 0.72 floor and still needs truncating.
    auto tile = ChannelTileView::create(
        QStringLiteral("A rather long channel name"), ChannelGlyph::sms, Theme::smsChip(), Theme::smsTint());
    tile->setFrame({ 0, 0, 90, 120 });
    tile->layoutIfNeeded();
    EXPECT_NEAR(tile->nameLabel->drawingScale(), 0.72, 1e-9);
    EXPECT_TRUE(tile->nameLabel->isTruncated());
}

TEST(ChannelTile, RendersTheTileChipAndGlyphAndFadesWhenDisabled)
{
    auto canvas = View::create();
    canvas->setFrame({ 0, 0, 140, 150 });
    canvas->setBackgroundColor(Color::white());
    auto tile = makeTile(ChannelGlyph::sms);
    tile->setFrame({ 15, 10, 110, 120 });
    canvas->addSubview(tile);
    QImage image = test::renderTree(*canvas, { 140, 150 });

    // Chip 44 × 44 centred at the top, glyph outline in the SMS tint.
    // (The chip spans 48...92 × 28...72, the glyph 59...81 × 39...61.)
    EXPECT_TRUE(pixelNear(image, { 70, 31 }, Theme::smsChip(), 2));
    EXPECT_TRUE(pixelNear(image, { 50, 50 }, Theme::smsChip(), 2));
    EXPECT_TRUE(pixelNear(image, { 49, 29 }, Color::white(), 2)) << "the chip's 14-point corner";
    EXPECT_TRUE(pixelNear(image, { 70, 50 }, Theme::smsChip(), 2)) << "inside the outlined bubble";
    // The wide tolerance of 30 allows for the antialiased stroke edge.
    EXPECT_TRUE(pixelNear(image, { 70, 43 }, Theme::smsTint(), 30)) << "the bubble's top stroke";
    // The tile's 18-point corner shows the canvas; inside the edge the surface.
    EXPECT_TRUE(pixelNear(image, { 16, 11 }, Color::white(), 1));
    EXPECT_TRUE(pixelNear(image, { 20, 70 }, Theme::surface(), 1));
    // The faint shadow darkens the line under the tile.
    EXPECT_LT(image.pixelColor(70, 130).red(), 254);

    tile->setEnabled(false);
    image = test::renderTree(*canvas, { 140, 150 });
    // At alpha 0.4, the chip colour is blended 40% over the white canvas.
    EXPECT_TRUE(pixelNear(image, { 50, 50 }, test::blended(Color::white(), Theme::smsChip(), 0.4), 2));
    // Pure white under the tile matches the zero shadow opacity a disabled tile gets.
    EXPECT_EQ(image.pixelColor(70, 130).red(), 255) << "no shadow";
}

} // namespace
} // namespace velomi
