/*
 * Checks that VectorIconView scales path data from a 24-unit box to the smaller side of its bounds
 * and centres it. The checks cover stroke width scaled by the same factor, round caps and joins,
 * recolouring when the tint changes, fill versus stroke modes, and the rendered pixels.
 */
#include "kit/VectorIconView.h"
#include "platform/graphics/ShapeLayer.h"
#include "tests/support/RenderProbe.h"

#include <gtest/gtest.h>

namespace velomi {
namespace {

using test::pixelNear;

const Color kRed { 1, 0, 0 };
const Color kBlue { 0, 0, 1 };

TEST(VectorIconView, FitsTheGlyphToTheSmallerSideAndCentresIt)
{
    auto icon = VectorIconView::create(u"M7 17L17 7M9 7h8v8", VectorIconMode::stroke(2.0));
    // The path is empty until a layout pass runs with a size, and the view ignores user
    // interaction.
    EXPECT_TRUE(icon->shapeLayer->path().isEmpty()) << "nothing before the first layout with a size";
    EXPECT_FALSE(icon->isUserInteractionEnabled());

    // For 44×30 the scale is 30 / 24 = 1.25, and the 30-point glyph is moved right by (44 − 30) /
    // 2 = 7.
    icon->setFrame({ 0, 0, 44, 30 });
    icon->layoutIfNeeded();
    const auto& placed = icon->shapeLayer->path().elements();
    // Five elements: two moves, one line, and the relative h and v segments; the last ends at (17,
    // 15) in glyph units.
    ASSERT_EQ(placed.size(), 5u);
    EXPECT_EQ(placed[0].points[0], (Point { 7 * 1.25 + 7, 17 * 1.25 }));
    EXPECT_EQ(placed[4].points[0], (Point { 17 * 1.25 + 7, 15 * 1.25 }));
    // The 2-unit stroke scales with the glyph to 2.5 points, and a stroke-mode icon has no fill.
    EXPECT_DOUBLE_EQ(icon->shapeLayer->lineWidth(), 2.0 * 1.25);
    EXPECT_EQ(icon->shapeLayer->lineCap(), LineCap::Round);
    EXPECT_EQ(icon->shapeLayer->lineJoin(), LineJoin::Round);
    EXPECT_FALSE(icon->shapeLayer->fillColor());

    // A pass at zero width keeps the last placement.
    icon->setFrame({ 0, 0, 0, 30 });
    icon->layoutIfNeeded();
    EXPECT_EQ(icon->shapeLayer->path().elements(), placed);
}

TEST(VectorIconView, TintChangeRecoloursAndKeepsTheWidth)
{
    auto host = View::create();
    auto icon = VectorIconView::create(u"M7 17L17 7", VectorIconMode::stroke(2.0));
    host->addSubview(icon);
    icon->setFrame({ 0, 0, 14, 14 });
    // The tint comes from the host. Changing it recolours the stroke straight away, without a new
    // layout, and leaves the width at 2 × 14 / 24.
    host->setTintColor(kRed);
    host->layoutIfNeeded();
    EXPECT_EQ(icon->shapeLayer->strokeColor(), kRed);
    EXPECT_NEAR(icon->shapeLayer->lineWidth(), 2.0 * 14 / 24, 1e-12);
    host->setTintColor(kBlue);
    EXPECT_EQ(icon->shapeLayer->strokeColor(), kBlue);
    EXPECT_NEAR(icon->shapeLayer->lineWidth(), 2.0 * 14 / 24, 1e-12);

    // A fill-mode icon added under the blue host takes the tint as its fill and has no stroke
    // colour.
    auto filled = VectorIconView::create(u"M4 4H20V20H4z", VectorIconMode::fill());
    host->addSubview(filled);
    EXPECT_EQ(filled->shapeLayer->fillColor(), kBlue);
    EXPECT_FALSE(filled->shapeLayer->strokeColor());
}

TEST(VectorIconView, PaintsTheGlyphInTheTint)
{
    auto icon = VectorIconView::create(u"M4 4H20V20H4z", VectorIconMode::fill());
    icon->setTintColor(kRed);
    // 72 × 48: scale 2, moved 12 to the right; the square spans x 20...52, y 8...40.
    const QImage image = test::renderView(*icon, { 72, 48 });
    EXPECT_TRUE(pixelNear(image, { 36, 24 }, kRed));
    EXPECT_TRUE(pixelNear(image, { 21, 9 }, kRed));
    EXPECT_TRUE(pixelNear(image, { 18, 24 }, Color::white()));
    EXPECT_TRUE(pixelNear(image, { 54, 24 }, Color::white()));
    EXPECT_TRUE(pixelNear(image, { 36, 6 }, Color::white()));

    // A 4-unit stroke at scale 2 is 8 points wide around y = 24, so it covers roughly 20 to 28,
    // and y = 30 stays white.
    auto outline = VectorIconView::create(u"M4 12H20", VectorIconMode::stroke(4));
    outline->setTintColor(kBlue);
    // Scale 2: an 8-point line along y = 24.
    const QImage stroked = test::renderView(*outline, { 48, 48 });
    EXPECT_TRUE(pixelNear(stroked, { 24, 21 }, kBlue));
    EXPECT_TRUE(pixelNear(stroked, { 24, 26 }, kBlue));
    EXPECT_TRUE(pixelNear(stroked, { 24, 30 }, Color::white()));
}

} // namespace
} // namespace velomi
