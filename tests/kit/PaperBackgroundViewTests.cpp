#include "kit/PaperBackgroundView.h"
#include "kit/PaperNoise.h"
#include "kit/Theme.h"
#include "platform/graphics/GradientLayer.h"
#include "tests/support/RenderProbe.h"

#include <gtest/gtest.h>

namespace velomi {
namespace {

using test::pixelNear;

Color mix(const Color& a, const Color& b, double t)
{
    return { a.red() + (b.red() - a.red()) * t, a.green() + (b.green() - a.green()) * t,
        a.blue() + (b.blue() - a.blue()) * t };
}

// The base gradient at a height of a 600-point view.
Color baseAt(double y)
{
    const double t = y / 600;
    return t <= 0.52 ? mix(Theme::paperTop(), Theme::paperMid(), t / 0.52)
                     : mix(Theme::paperMid(), Theme::paperBottom(), (t - 0.52) / 0.48);
}

TEST(PaperBackgroundView, LayersInOrderTakeTheBoundsAtOnce)
{
    auto paper = PaperBackgroundView::create();
    EXPECT_FALSE(paper->isUserInteractionEnabled());
    const auto& sublayers = paper->layer()->sublayers();
    ASSERT_EQ(sublayers.size(), 5u);
    EXPECT_EQ(sublayers[0], paper->baseGradient);
    EXPECT_EQ(sublayers[3], paper->glowLayers()[2]);
    EXPECT_EQ(sublayers[4], paper->noiseLayer);
    EXPECT_EQ(paper->noiseLayer->blendMode(), BlendMode::Multiply);
    EXPECT_EQ(paper->glowLayers()[0]->endPoint().x, 0.18 + 0.43);

    paper->setFrame({ 0, 0, 300, 600 });
    paper->layoutIfNeeded();
    paper->setFrame({ 0, 0, 600, 300 });
    paper->layoutIfNeeded();
    for (const auto& layer : sublayers)
        EXPECT_EQ(layer->frame(), (Rect { 0, 0, 600, 300 }));
    EXPECT_FALSE(paper->hasRunningAnimations());
}

TEST(PaperBackgroundView, DrawsTheGradientEllipticalGlowsAndMultipliedGrain)
{
    auto paper = PaperBackgroundView::create();
    const QImage image = test::renderView(*paper, { 300, 600 });

    // Glow 1 is centred at (54, 24) with radii 129 and 258 on a 300 × 600 view. Cell (54, 24)
    // carries a grain dot; its neighbour does not.
    ASSERT_FALSE(PaperNoise::cells()[24 * 160 + 55]);
    EXPECT_TRUE(pixelNear(image, { 55, 24 }, test::blended(baseAt(24), Theme::accent(), 0.16), 3));
    // 129 points to the right the glow has faded out; 129 points down it is still half strong,
    // so the glow is an ellipse twice as tall as wide.
    EXPECT_TRUE(pixelNear(image, { 184, 24 }, baseAt(24), 3));
    EXPECT_TRUE(pixelNear(image, { 54, 153 }, test::blended(baseAt(153), Theme::accent(), 0.08), 3));

    // The grain darkens what lies beneath (grey 25 at alpha 0.045, multiplied).
    ASSERT_EQ(PaperNoise::cells()[24 * 160 + 54], 25);
    const QColor dot = image.pixelColor(54, 24);
    const QColor plain = image.pixelColor(55, 24);
    EXPECT_NEAR(dot.red(), plain.red() * (1 - 0.045 * (1 - 25 / 255.0)), 2);

    // Low on the view, away from the glows, the bottom stop shows.
    ASSERT_FALSE(PaperNoise::cells()[(599 % 160) * 160 + 288 % 160]);
    EXPECT_TRUE(pixelNear(image, { 288, 599 }, Theme::paperBottom(), 3));
}

TEST(PaperBackgroundView, InstalledBehindEverythingAndPinnedToTheHost)
{
    auto host = View::create();
    auto content = View::create();
    host->addSubview(content);
    host->setFrame({ 0, 0, 200, 400 });
    auto paper = installPaperBackground(*host);
    host->layoutIfNeeded();
    EXPECT_EQ(host->subviews().front(), paper);
    EXPECT_EQ(paper->frame(), (Rect { 0, 0, 200, 400 }));
    host->setFrame({ 0, 0, 320, 500 });
    host->layoutIfNeeded();
    EXPECT_EQ(paper->frame(), (Rect { 0, 0, 320, 500 }));
    EXPECT_EQ(paper->noiseLayer->frame(), (Rect { 0, 0, 320, 500 }));
    // Touches pass through to nothing in it.
    EXPECT_EQ(host->hitTest({ 10, 10 }), host);
}

TEST(PaperBackgroundView, ScreensShareOneNoiseTile)
{
    EXPECT_EQ(PaperBackgroundView::create()->noiseLayer->backgroundPattern().identity(),
        PaperBackgroundView::create()->noiseLayer->backgroundPattern().identity());
}

} // namespace
} // namespace velomi
