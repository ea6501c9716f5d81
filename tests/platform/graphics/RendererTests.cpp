/*
 * Renders layer trees offscreen and probes their pixels in points to check what Renderer draws:
 * rounded backgrounds and inner borders, masked corners, shadows, gradients, shape strokes and
 * fills, group opacity, transforms, multiply blending, tiled patterns and backdrop blur. Most
 * tests run through RenderAtScale at 1, 2 and 3 pixels per point, so one expectation holds for
 * every density. The unparametrised tests check the caches: one shadow blur shared by cards of
 * different sizes, a rasterized subtree kept until something inside it changes, and keyed pictures
 * that a PictureDiskCache hands to a later, separate Renderer.
 */
#include "platform/graphics/GradientLayer.h"
#include "platform/graphics/Layer.h"
#include "platform/graphics/PictureDiskCache.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/ShapeLayer.h"
#include "tests/support/RenderProbe.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <numbers>

namespace velomi {
namespace {

using test::colorNear;
using test::darkness;
using test::over;
using test::pixelAt;
using test::qcolor;

const Color kCanvas = Color::fromRgb255(232, 236, 243);
const Color kBlue = Color::fromRgb255(0, 0, 255);
const Color kRed = Color::fromRgb255(255, 0, 0);

// The root's frame starts at the origin, so root coordinates are the image's point coordinates.
std::shared_ptr<Layer> makeRoot(Size size)
{
    auto root = Layer::create();
    root->setFrame(Rect({}, size));
    return root;
}

// Appends a plain layer with the given frame and an optional background; nullopt leaves it with no
// fill of its own.
std::shared_ptr<Layer> addLayer(Layer& parent, const Rect& frame, std::optional<Color> background)
{
    auto layer = Layer::create();
    layer->setFrame(frame);
    layer->setBackgroundColor(background);
    parent.addSublayer(layer);
    return layer;
}

// Every test that can differ by pixel density runs at 1, 2 and 3 pixels per point.
class RenderAtScale : public testing::TestWithParam<double> {
protected:
    // The radial test passes nullopt here so the pixels keep the gradient's own alpha instead of
    // sitting on the canvas colour.
    QImage render(const Layer& root, Size size, std::optional<Color> background = kCanvas)
    {
        return m_renderer.renderToImage(root, size, GetParam(), background);
    }

    // gtest builds a new fixture for each test, so every test starts with a Renderer whose caches
    // are empty.
    Renderer m_renderer;
};

INSTANTIATE_TEST_SUITE_P(Scales, RenderAtScale, testing::Values(1.0, 2.0, 3.0));

TEST_P(RenderAtScale, ImageHasThePixelsOfTheScale)
{
    const auto root = makeRoot({ 101, 50 });
    const QImage image = render(*root, { 100.5, 50 });
    // Widths round up to whole pixels: 100.5 points gives 101 pixels at scale 1 and ceil(301.5) =
    // 302 at scale 3.
    EXPECT_EQ(image.width(), int(std::ceil(100.5 * GetParam())));
    EXPECT_EQ(image.height(), int(50 * GetParam()));
    EXPECT_DOUBLE_EQ(image.devicePixelRatio(), GetParam());
    // A zero-width size yields a null image rather than an empty canvas.
    EXPECT_TRUE(m_renderer.renderToImage(*root, { 0, 10 }, GetParam()).isNull());
}

TEST_P(RenderAtScale, CardRoundsItsBackgroundAndDrawsTheBorderInside)
{
    const auto root = makeRoot({ 300, 200 });
    auto card = addLayer(*root, Rect(50, 40, 200, 120), Color::white());
    card->setCornerRadius(24);
    card->setBorderWidth(2);
    card->setBorderColor(kBlue);
    const QImage image = render(*root, { 300, 200 });

    EXPECT_TRUE(colorNear(pixelAt(image, 150, 100), Qt::white)); // centre
    // One point in from the card's corner lies outside the 24-point arc, so the canvas shows
    // there.
    EXPECT_TRUE(colorNear(pixelAt(image, 51, 41), qcolor(kCanvas))); // cut-off corner
    // The 2-point border lies inside the frame, from y 40 to 42, so y 40.5 is on it and y 39.5
    // outside.
    EXPECT_TRUE(colorNear(pixelAt(image, 150, 40.5), qcolor(kBlue))); // border, top edge
    EXPECT_TRUE(colorNear(pixelAt(image, 249.5, 100), qcolor(kBlue))); // border, right edge
    EXPECT_TRUE(colorNear(pixelAt(image, 150, 42.5), Qt::white)); // just inside the border
    EXPECT_TRUE(colorNear(pixelAt(image, 150, 39.5), qcolor(kCanvas))); // just outside
    // The border follows the curve: on the corner's diagonal, 1 point inside the arc.
    const double onArc = 24 - 24 / std::numbers::sqrt2 + 1 / std::numbers::sqrt2;
    // The sample sits where antialiasing of the inner arc may tint it, hence the wide tolerance of
    // 40.
    EXPECT_TRUE(colorNear(pixelAt(image, 50 + onArc, 40 + onArc), qcolor(kBlue), 40));
}

TEST_P(RenderAtScale, TranslucentFillsAndBordersHaveNoSeams)
{
    // Rounded shapes are filled in pieces; where the pieces meet nothing may be covered
    // twice or left out, even at fractional positions.
    const auto root = makeRoot({ 300, 200 });
    // Fractional frames put every edge off the pixel grid at each of the three scales.
    auto fill = addLayer(*root, Rect(10.3, 10.7, 130.4, 90.2), Color::black().withAlpha(0.5));
    fill->setCornerRadius(20);
    fill->setCornerCurve(CornerCurve::Continuous);
    auto ring = addLayer(*root, Rect(150.6, 10.2, 130.3, 90.5), std::nullopt);
    ring->setCornerRadius(24);
    ring->setBorderWidth(6);
    ring->setBorderColor(Color::black().withAlpha(0.5));
    const QImage image = render(*root, { 300, 200 }, Color::white());
    // Half-transparent black over white gives lround(255 × 0.5) = 128 in each channel.
    const QColor half = over(Qt::black, 0.5, Qt::white);
    // Samples are taken every half point, a little inside the edges, so a strip covered twice or
    // left uncovered where the pieces join would show as a darker or lighter sample.
    for (double t = 12; t < 99; t += 0.5) {
        ASSERT_TRUE(colorNear(pixelAt(image, 75, t), half, 2)) << "fill column at " << t;
    }
    for (double t = 12; t < 138; t += 0.5) {
        ASSERT_TRUE(colorNear(pixelAt(image, t, 55), half, 2)) << "fill row at " << t;
    }
    // Along the ring's top side, from corner piece into the straight part and on.
    for (double t = 170; t < 262; t += 0.5) {
        // The ring's top border spans y 10.2 to 16.2, so y 13 is inside it; x from 170 starts in
        // the top-left corner piece, which ends at 174.6, and runs on into the straight part.
        ASSERT_TRUE(colorNear(pixelAt(image, t, 13), half, 2)) << "border at " << t;
    }
    for (double t = 30; t < 80; t += 0.5) {
        // x 153 lies in the left border, 150.6 to 156.6; from y 30 the probe moves out of the
        // corner piece, which ends at 34.2, and down the straight side.
        ASSERT_TRUE(colorNear(pixelAt(image, 153, t), half, 2)) << "border at " << t;
    }
    // The ring has no background, so its interior shows the render's white background.
    EXPECT_TRUE(colorNear(pixelAt(image, 215, 55), Qt::white)); // inside the ring
}

TEST_P(RenderAtScale, MaskedCornersRoundOnlyTheChosenCorners)
{
    const auto root = makeRoot({ 200, 200 });
    auto row = addLayer(*root, Rect(20, 20, 160, 60), kRed);
    row->setCornerRadius(24);
    row->setMaskedCorners(RectCorners::top());
    const QImage image = render(*root, { 200, 200 });
    // Only the top corners are cut, so the bottom corner pixels stay red right up to the frame's
    // edge.
    EXPECT_TRUE(colorNear(pixelAt(image, 21, 21), qcolor(kCanvas)));
    EXPECT_TRUE(colorNear(pixelAt(image, 178.5, 21), qcolor(kCanvas)));
    EXPECT_TRUE(colorNear(pixelAt(image, 20.5, 79.5), qcolor(kRed)));
    EXPECT_TRUE(colorNear(pixelAt(image, 179.5, 79.5), qcolor(kRed)));
}

TEST_P(RenderAtScale, ShadowIsBlurredOutsideTheBoundsAndFollowsTheOffset)
{
    const auto root = makeRoot({ 300, 260 });
    auto card = addLayer(*root, Rect(50, 50, 200, 120), Color::white());
    card->setCornerRadius(20);
    card->setShadowColor(Color::black());
    card->setShadowOpacity(1);
    card->setShadowOffset({ 0, 8 });
    card->setShadowRadius(10); // a Gaussian of standard deviation 5
    const QImage image = render(*root, { 300, 260 }, Color::white());
    auto dark = [&](double x, double y) { return darkness(pixelAt(image, x, y), Qt::white); };

    EXPECT_TRUE(colorNear(pixelAt(image, 150, 110), Qt::white)); // the card covers its shadow
    // Below the card the shadow's edge lies 8 points down; at the edge it is half dark, and it
    // fades out over about three standard deviations.
    EXPECT_NEAR(dark(150, 178), 0.5, 0.07);
    // At 172 the sample is 6 points, or 1.2 standard deviations, inside the shadow's edge, so it
    // is mostly dark.
    EXPECT_GT(dark(150, 172), 0.75);
    EXPECT_GT(dark(150, 172), dark(150, 178));
    EXPECT_GT(dark(150, 178), dark(150, 184));
    EXPECT_GT(dark(150, 184), 0.05);
    // At 196 the sample is 18 points, or 3.6 standard deviations, past the edge, where almost
    // nothing is left.
    EXPECT_LT(dark(150, 196), 0.02);
    // Above the card the shadow shows much less, since it is moved down.
    EXPECT_LT(dark(150, 48), dark(150, 172) / 2);
    // Sideways the shadow is symmetric.
    EXPECT_NEAR(dark(45.5, 110), dark(254.5, 110), 0.03);
    // The offset is vertical only, so the side edges stay at x 50 and 250, and half a point
    // outside them is close to half dark.
    EXPECT_NEAR(dark(49.5, 110), 0.5, 0.07);
}

TEST_P(RenderAtScale, RoundedRectShadowMatchesTheSameShapeCastByAPath)
{
    // The layer's shadow is built from a reusable nine-patch; a shape layer with the same
    // outline takes the general path. Both must give the same picture.
    const auto root = makeRoot({ 560, 200 });
    const Rect frame(30, 40, 160, 110);
    auto card = addLayer(*root, frame, std::nullopt);
    card->setCornerRadius(24);
    card->setCornerCurve(CornerCurve::Continuous);
    auto shape = ShapeLayer::create();
    // The shape sits 260 points to the right, so each sample at x is compared with the one at x +
    // 260.
    shape->setFrame(frame.translated(260, 0));
    shape->setPath(
        RoundedRect { Rect({}, frame.size), 24, CornerCurve::Continuous, RectCorners::all() }.path());
    // Neither layer has a fill, so only the two shadows are compared.
    shape->setFillColor(std::nullopt);
    root->addSublayer(shape);
    for (Layer* layer : { static_cast<Layer*>(card.get()), static_cast<Layer*>(shape.get()) }) {
        layer->setShadowOpacity(0.8);
        layer->setShadowColor(Color::black());
        layer->setShadowOffset({ 0, 8 });
        layer->setShadowRadius(17);
    }
    const QImage image = render(*root, { 560, 200 }, Color::white());
    for (double y = 20; y < 190; y += 7) {
        // x stays below 258 so that its partner at x + 260 stays inside the 560-point image.
        for (double x = 2; x < 258; x += 9) {
            ASSERT_TRUE(colorNear(pixelAt(image, x, y), pixelAt(image, x + 260, y), 4)) << x << ", " << y;
        }
    }
}

TEST(RendererShadowCache, RepeatedCardsReuseOneBlur)
{
    const auto root = makeRoot({ 400, 2400 });
    for (int i = 0; i < 12; ++i) {
        // Every card has another size, as cards holding different texts do.
        auto card = addLayer(*root, Rect(20, 10 + i * 190, 300 - i, 150 + 2 * i), Color::white());
        card->setCornerRadius(24);
        card->setShadowColor(Color::black());
        card->setShadowOpacity(0.08);
        card->setShadowOffset({ 0, 8 });
        card->setShadowRadius(17);
    }
    Renderer renderer;
    (void)renderer.renderToImage(*root, { 400, 2400 }, 2);
    EXPECT_EQ(renderer.shadowCacheSize(), 1u);
    // The second render of the same tree must add no misses and hit at least once per card.
    const auto misses = renderer.shadowCacheMisses();
    (void)renderer.renderToImage(*root, { 400, 2400 }, 2);
    EXPECT_EQ(renderer.shadowCacheMisses(), misses);
    EXPECT_GE(renderer.shadowCacheHits(), 12u);
}

TEST_P(RenderAtScale, ShadowShowsThroughATranslucentBackground)
{
    const auto root = makeRoot({ 200, 200 });
    auto card = addLayer(*root, Rect(50, 50, 100, 100), Color::white().withAlpha(0.5));
    card->setCornerRadius(10);
    card->setShadowColor(Color::black());
    card->setShadowOpacity(1);
    card->setShadowRadius(2);
    // The shadow under the card is full black, so 50% white over it lands at about 128 grey
    // instead of showing the blue background.
    const QImage image = render(*root, { 200, 200 }, Color::fromRgb255(0, 0, 255));
    // Under the card the shadow is black; half-transparent white over it gives mid grey.
    EXPECT_TRUE(colorNear(pixelAt(image, 100, 100), QColor(128, 128, 128)));
}

TEST_P(RenderAtScale, ShadowSkippedUnderAnOpaqueCardLooksTheSame)
{
    // The shadow beneath an opaque card is not drawn; the picture must not change, not even
    // along the card's antialiased edge.
    const auto root = makeRoot({ 420, 200 });
    // The two cards differ only in an alpha just below 1, sit 210 points apart on the same
    // fractional grid offsets, and must render alike.
    auto opaque = addLayer(*root, Rect(20.2, 30.6, 150.1, 120.3), Color::white());
    auto nearlyOpaque = addLayer(*root, Rect(230.2, 30.6, 150.1, 120.3), Color::white().withAlpha(0.999));
    for (Layer* card : { opaque.get(), nearlyOpaque.get() }) {
        card->setCornerRadius(20);
        card->setShadowColor(Color::black());
        card->setShadowOpacity(0.6);
        card->setShadowOffset({ 0, 8 });
        card->setShadowRadius(17);
    }
    const QImage image = render(*root, { 420, 200 }, kCanvas);
    for (double y = 0; y < 200; y += 1.5) {
        // x stays below 205 so that x + 210 stays within the 420-point width.
        for (double x = 0; x < 205; x += 1.5) {
            ASSERT_TRUE(colorNear(pixelAt(image, x, y), pixelAt(image, x + 210, y), 2)) << x << ", " << y;
        }
    }
}

TEST_P(RenderAtScale, AxialGradientRunsFromStartToEndPoint)
{
    const auto root = makeRoot({ 200, 100 });
    auto vertical = GradientLayer::create();
    vertical->setFrame(Rect(0, 0, 100, 100));
    // With the default points the gradient runs from top to bottom.
    vertical->setColors({ kRed, kBlue });
    root->addSublayer(vertical);
    auto horizontal = GradientLayer::create();
    horizontal->setFrame(Rect(100, 0, 100, 100));
    horizontal->setColors({ kRed, kBlue, Color::white() });
    horizontal->setLocations({ 0, 0.2, 1 });
    horizontal->setStartPoint({ 0, 0.5 });
    horizontal->setEndPoint({ 1, 0.5 });
    root->addSublayer(horizontal);
    const QImage image = render(*root, { 200, 100 });

    EXPECT_TRUE(colorNear(pixelAt(image, 50, 0.2), qcolor(kRed), 6));
    EXPECT_TRUE(colorNear(pixelAt(image, 50, 99.8), qcolor(kBlue), 6));
    // Halfway down, red and blue mix to about (128, 0, 127), whatever the x.
    EXPECT_TRUE(colorNear(pixelAt(image, 10, 50), QColor(128, 0, 127), 6)); // same along a row
    EXPECT_TRUE(colorNear(pixelAt(image, 90, 50), QColor(128, 0, 127), 6));
    // x 120 is 20 points into the 100-point layer, which is the blue stop at 0.2.
    EXPECT_TRUE(colorNear(pixelAt(image, 120, 50), qcolor(kBlue), 6)); // the stop at 0.2
    // x 160 is at 0.6, halfway from the blue stop at 0.2 to white at 1, which gives (128, 128,
    // 255).
    EXPECT_TRUE(colorNear(pixelAt(image, 160, 50), QColor(128, 128, 255), 6));
}

TEST_P(RenderAtScale, RadialGradientEndPointGivesAnEllipse)
{
    // The paper background's first glow on a 300 × 600 view: centre (54, 24), radii 129 × 258.
    const auto root = makeRoot({ 300, 600 });
    auto glow = GradientLayer::create();
    glow->setType(GradientType::Radial);
    glow->setFrame(Rect(0, 0, 300, 600));
    glow->setColors({ Color::black(), Color::black().withAlpha(0) });
    glow->setLocations({ 0, 1 });
    glow->setStartPoint({ 0.18, 0.04 });
    // The centre is (0.18 × 300, 0.04 × 600) = (54, 24), and the 0.43 offset gives radii of 0.43 ×
    // 300 = 129 and 0.43 × 600 = 258.
    glow->setEndPoint({ 0.18 + 0.43, 0.04 + 0.43 });
    root->addSublayer(glow);
    const QImage image = render(*root, { 300, 600 }, std::nullopt);
    auto alpha = [&](double x, double y) { return pixelAt(image, x, y).alphaF(); };

    EXPECT_NEAR(alpha(54, 24), 1, 0.02);
    // Alpha falls linearly from 1 to 0 across the radius, so half the radius is half alpha on
    // either axis.
    EXPECT_NEAR(alpha(54 + 129 / 2.0, 24), 0.5, 0.03);
    EXPECT_NEAR(alpha(54, 24 + 258 / 2.0), 0.5, 0.03);
    EXPECT_NEAR(alpha(54 + 129 * 0.75, 24), alpha(54, 24 + 258 * 0.75), 0.03);
    // Just past the 129-point horizontal radius the glow is gone.
    EXPECT_LT(alpha(54 + 131, 24), 0.01);
    EXPECT_GT(alpha(54, 24 + 200), 0.15); // a circle of radius 129 would end above
}

TEST_P(RenderAtScale, GradientFollowsTheCornerRadius)
{
    const auto root = makeRoot({ 100, 100 });
    auto gradient = GradientLayer::create();
    gradient->setFrame(Rect(10, 10, 80, 50));
    gradient->setColors({ kRed, kBlue });
    gradient->setCornerRadius(14);
    root->addSublayer(gradient);
    const QImage image = render(*root, { 100, 100 });
    // One point in from the corner lies outside the 14-point radius.
    EXPECT_TRUE(colorNear(pixelAt(image, 11, 11), qcolor(kCanvas)));
    // The probe is 1 point into the 50-point layer, already slightly toward blue, hence the
    // tolerance of 20.
    EXPECT_TRUE(colorNear(pixelAt(image, 50, 11), qcolor(kRed), 20));
}

TEST_P(RenderAtScale, ShapeLayerStrokesWithRoundCapsAndFills)
{
    const auto root = makeRoot({ 200, 100 });
    // A shape layer with an empty frame draws its path in its superlayer's coordinates.
    auto line = ShapeLayer::create();
    BezierPath path;
    path.moveTo({ 20, 50 });
    path.lineTo({ 80, 50 });
    line->setPath(path);
    line->setFillColor(std::nullopt);
    line->setStrokeColor(kRed);
    // The 10-point line covers y 45 to 55, and the round cap reaches 5 points past the ends, to x
    // 15.
    line->setLineWidth(10);
    line->setLineCap(LineCap::Round);
    root->addSublayer(line);
    auto triangle = ShapeLayer::create();
    triangle->setFrame(Rect(100, 0, 100, 100));
    BezierPath outline;
    outline.moveTo({ 10, 90 });
    outline.lineTo({ 50, 10 });
    outline.lineTo({ 90, 90 });
    outline.close();
    triangle->setPath(outline);
    triangle->setFillColor(kBlue);
    root->addSublayer(triangle);
    const QImage image = render(*root, { 200, 100 });

    EXPECT_TRUE(colorNear(pixelAt(image, 50, 50), qcolor(kRed)));
    EXPECT_TRUE(colorNear(pixelAt(image, 16.5, 50), qcolor(kRed))); // the round cap
    // (15.5, 45.5) would be covered by a square cap, but it lies √(4.5² + 4.5²) ≈ 6.4 points from
    // (20, 50), outside the cap's 5-point radius.
    EXPECT_TRUE(colorNear(pixelAt(image, 15.5, 45.5), qcolor(kCanvas), 40)); // cap's corner is round
    // y 56 is just below the stroke's lower edge at 55.
    EXPECT_TRUE(colorNear(pixelAt(image, 50, 56), qcolor(kCanvas)));
    EXPECT_TRUE(colorNear(pixelAt(image, 150, 70), qcolor(kBlue)));
    // In the triangle's coordinates this is (15, 20), and at y 20 the left edge is at x 45, so the
    // point is outside.
    EXPECT_TRUE(colorNear(pixelAt(image, 115, 20), qcolor(kCanvas)));
}

TEST_P(RenderAtScale, OpacityCompositesTheSubtreeAsOneGroup)
{
    const auto root = makeRoot({ 200, 100 });
    auto group = addLayer(*root, Rect(0, 0, 200, 100), std::nullopt);
    group->setOpacity(0.5);
    addLayer(*group, Rect(20, 20, 60, 60), kRed);
    addLayer(*group, Rect(50, 20, 60, 60), kRed); // overlaps the first from x 50 to 80
    // A single layer's border over its background, at half opacity.
    auto bordered = addLayer(*root, Rect(130, 20, 60, 60), kRed);
    bordered->setBorderWidth(10);
    bordered->setBorderColor(kBlue);
    bordered->setOpacity(0.5);
    const QImage image = render(*root, { 200, 100 }, Color::white());

    // Red at half opacity over white gives about (255, 128, 128).
    const QColor halfRed = over(Qt::red, 0.5, Qt::white);
    EXPECT_TRUE(colorNear(pixelAt(image, 30, 50), halfRed));
    EXPECT_TRUE(colorNear(pixelAt(image, 65, 50), halfRed)); // not darker where they overlap
    // x 133 falls in the blue border, 130 to 140, and it must show as blue at half opacity, not as
    // blue over red.
    EXPECT_TRUE(colorNear(pixelAt(image, 133, 50), over(Qt::blue, 0.5, Qt::white)));
    EXPECT_TRUE(colorNear(pixelAt(image, 160, 50), halfRed));
}

TEST_P(RenderAtScale, NestedOpacitiesMultiply)
{
    const auto root = makeRoot({ 100, 100 });
    auto outer = addLayer(*root, Rect(0, 0, 100, 100), std::nullopt);
    outer->setOpacity(0.5);
    auto inner = addLayer(*outer, Rect(10, 10, 80, 80), kBlue);
    inner->setOpacity(0.5);
    auto hidden = addLayer(*outer, Rect(10, 10, 80, 80), kRed);
    hidden->setHidden(true);
    const QImage image = render(*root, { 100, 100 }, Color::white());
    // Opacities 0.5 × 0.5 compose to 0.25; the hidden red layer adds nothing.
    EXPECT_TRUE(colorNear(pixelAt(image, 50, 50), over(Qt::blue, 0.25, Qt::white)));
}

TEST_P(RenderAtScale, TransformTurnsAndScalesAboutTheCentre)
{
    const auto root = makeRoot({ 300, 300 });
    auto scaled = addLayer(*root, Rect(20, 20, 100, 60), kRed);
    scaled->setTransform(AffineTransform::scale(0.5, 0.5));
    // A 100 × 20 bar turned a quarter turn about its centre (220, 220) stands upright.
    auto turned = addLayer(*root, Rect(170, 210, 100, 20), std::nullopt);
    turned->setTransform(AffineTransform::rotation(std::numbers::pi / 2));
    addLayer(*turned, Rect(0, 0, 50, 20), kBlue); // the bar's first half, a sublayer
    const QImage image = render(*root, { 300, 300 });

    // Half scale about the centre (70, 50) turns (20, 20, 100, 60) into (45, 35, 50, 30).
    EXPECT_TRUE(fuzzyEqual(scaled->frame(), Rect(45, 35, 50, 30)));
    EXPECT_TRUE(colorNear(pixelAt(image, 70, 50), qcolor(kRed)));
    // Both (25, 25) and (97, 50) lie outside the shrunken box, which spans x 45 to 95.
    EXPECT_TRUE(colorNear(pixelAt(image, 25, 25), qcolor(kCanvas)));
    EXPECT_TRUE(colorNear(pixelAt(image, 97, 50), qcolor(kCanvas)));
    // Clockwise on screen: the bar's left half ends up above the centre.
    EXPECT_TRUE(colorNear(pixelAt(image, 220, 180), qcolor(kBlue)));
    // The upright bar spans y 170 to 270; only its blue half, from 170 to 220, has a fill, so the
    // lower half shows the canvas.
    EXPECT_TRUE(colorNear(pixelAt(image, 220, 260), qcolor(kCanvas)));
    // The upright bar is only 20 points wide, x 210 to 230, so x 190 is beside it.
    EXPECT_TRUE(colorNear(pixelAt(image, 190, 220), qcolor(kCanvas)));
}

TEST_P(RenderAtScale, RotatedLayerCastsARotatedShadow)
{
    // The empty-state tile: a rounded square with a shadow, turned by −π/30.
    const auto root = makeRoot({ 200, 200 });
    auto tile = addLayer(*root, Rect(41, 41, 118, 118), Color::white());
    tile->setCornerRadius(36);
    tile->setShadowOpacity(1);
    tile->setShadowColor(Color::black());
    tile->setShadowOffset({ 0, 0 });
    tile->setShadowRadius(4);
    tile->setTransform(AffineTransform::rotation(-std::numbers::pi / 30));
    const QImage image = render(*root, { 200, 200 }, Color::white());
    EXPECT_TRUE(colorNear(pixelAt(image, 100, 100), Qt::white));
    // Across the turned left edge the shadow fades as a Gaussian of standard deviation 2.
    auto darkAt = [&](double outside) {
        // A point outside the left edge at mid-height, in the tile's own coordinates, is mapped
        // into the root, so the probe follows the turned edge.
        const Point p = tile->transformToSuperlayer().map(Point { -outside, 59 });
        return darkness(pixelAt(image, p.x, p.y), Qt::white);
    };
    // Shadow radius 4 is a standard deviation of 2, and 2 points out is one deviation, where a
    // Gaussian edge leaves about 0.16.
    EXPECT_NEAR(darkAt(2), 0.16, 0.06);
    EXPECT_GT(darkAt(1), darkAt(2));
    EXPECT_LT(darkAt(8), 0.01);
}

TEST_P(RenderAtScale, MultiplyBlendDarkensWhatLiesBeneath)
{
    const auto root = makeRoot({ 100, 100 });
    addLayer(*root, Rect(0, 0, 100, 100), Color::fromRgb255(200, 100, 50));
    auto grey = addLayer(*root, Rect(0, 0, 50, 100), Color::fromRgb255(128, 128, 128));
    grey->setBlendMode(BlendMode::Multiply);
    // A group with two sublayers blends as one picture.
    auto group = addLayer(*root, Rect(50, 0, 50, 100), std::nullopt);
    group->setBlendMode(BlendMode::Multiply);
    addLayer(*group, Rect(0, 0, 50, 50), Color::fromRgb255(128, 128, 128));
    addLayer(*group, Rect(0, 50, 50, 50), Color::white());
    const QImage image = render(*root, { 100, 100 });
    // Multiplying (200, 100, 50) by 128 / 255 roughly halves each channel.
    EXPECT_TRUE(colorNear(pixelAt(image, 25, 50), QColor(100, 50, 25)));
    EXPECT_TRUE(colorNear(pixelAt(image, 75, 25), QColor(100, 50, 25)));
    // White multiplies to no change, so the lower half of the group shows the base colour.
    EXPECT_TRUE(colorNear(pixelAt(image, 75, 75), QColor(200, 100, 50)));
}

TEST_P(RenderAtScale, MasksToBoundsClipsSublayersToTheRoundedShape)
{
    const auto root = makeRoot({ 300, 120 });
    auto rounded = addLayer(*root, Rect(10, 10, 100, 100), std::nullopt);
    rounded->setCornerRadius(30);
    rounded->setMasksToBounds(true);
    // The sublayer reaches 20 points past every side and is cut to the rounded 100-point square.
    addLayer(*rounded, Rect(-20, -20, 140, 140), kRed);
    auto square = addLayer(*root, Rect(150, 10, 100, 100), std::nullopt);
    square->setMasksToBounds(true);
    // Only the part inside the square, from (200, 60) to (250, 110) in the root, may show.
    addLayer(*square, Rect(50, 50, 100, 100), kBlue);
    // Without masking a sublayer reaches out of its superlayer's bounds.
    auto open = addLayer(*root, Rect(150, 100, 10, 10), std::nullopt);
    // The sublayer lands at x 250 to 270, y 100 to 110 in the root, well outside its 10-point
    // superlayer, and still draws.
    addLayer(*open, Rect(100, 0, 20, 10), kBlue);
    const QImage image = render(*root, { 300, 120 });

    EXPECT_TRUE(colorNear(pixelAt(image, 60, 60), qcolor(kRed)));
    EXPECT_TRUE(colorNear(pixelAt(image, 12, 12), qcolor(kCanvas)));
    EXPECT_TRUE(colorNear(pixelAt(image, 60, 9), qcolor(kCanvas)));
    EXPECT_TRUE(colorNear(pixelAt(image, 60, 10.5), qcolor(kRed)));
    // The mask's curve is antialiased: a pixel across it is a blend.
    const double across = 10 + 30 - 30 / std::numbers::sqrt2;
    // On the diagonal this point lies on the 30-point arc about (40, 40), so the clip cuts through
    // its pixel.
    const QColor edge = pixelAt(image, across, across);
    EXPECT_FALSE(colorNear(edge, qcolor(kRed), 20));
    EXPECT_FALSE(colorNear(edge, qcolor(kCanvas), 20));
    EXPECT_TRUE(colorNear(pixelAt(image, 230, 90), qcolor(kBlue)));
    EXPECT_TRUE(colorNear(pixelAt(image, 255, 90), qcolor(kCanvas)));
    EXPECT_TRUE(colorNear(pixelAt(image, 255, 105), qcolor(kBlue)));
}

TEST_P(RenderAtScale, MaskedGroupKeepsItsPlaceUnderATransform)
{
    // A clipping badge turned a little: the mask must turn with it.
    const auto root = makeRoot({ 200, 200 });
    auto badge = addLayer(*root, Rect(50, 50, 100, 100), std::nullopt);
    badge->setCornerRadius(20);
    badge->setCornerCurve(CornerCurve::Continuous);
    badge->setMasksToBounds(true);
    badge->setTransform(AffineTransform::rotation(0.2));
    addLayer(*badge, Rect(0, 0, 100, 100), kRed);
    const QImage image = render(*root, { 200, 200 });
    EXPECT_TRUE(colorNear(pixelAt(image, 100, 100), qcolor(kRed)));
    // (2, 2) in the badge's coordinates is outside the 20-point corner curve; mapping it through
    // the rotation keeps the probe on the turned corner.
    const Point corner = badge->transformToSuperlayer().map(Point { 2, 2 });
    EXPECT_TRUE(colorNear(pixelAt(image, corner.x, corner.y), qcolor(kCanvas)));
    // (50, 3) lies inside, just under the straight top edge.
    const Point inside = badge->transformToSuperlayer().map(Point { 50, 3 });
    EXPECT_TRUE(colorNear(pixelAt(image, inside.x, inside.y), qcolor(kRed)));
}

TEST_P(RenderAtScale, SublayersDrawInOrderWithInsertAtIndex)
{
    const auto root = makeRoot({ 100, 100 });
    addLayer(*root, Rect(0, 0, 100, 100), kRed);
    auto below = Layer::create();
    below->setFrame(Rect(0, 0, 100, 100));
    below->setBackgroundColor(kBlue);
    // Index 0 draws beneath the full-size red layer, so the blue never shows.
    root->insertSublayer(below, 0);
    auto above = Layer::create();
    above->setFrame(Rect(0, 0, 50, 50));
    above->setBackgroundColor(Color::white());
    root->insertSublayer(above, 99); // past the end appends
    const QImage image = render(*root, { 100, 100 });
    EXPECT_TRUE(colorNear(pixelAt(image, 75, 75), qcolor(kRed)));
    EXPECT_TRUE(colorNear(pixelAt(image, 25, 25), Qt::white));
}

TEST_P(RenderAtScale, BackgroundPatternTilesAndMultiplies)
{
    // A 2 × 2-point pattern with one grey point, multiplied over a blue background.
    QImage tile(2, 2, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    // At one pixel per point the grey sits at odd x and even y, repeating every 2 points.
    tile.setPixel(1, 0, qRgba(128, 128, 128, 255));
    const auto root = makeRoot({ 40, 40 });
    addLayer(*root, Rect(0, 0, 40, 40), Color::fromRgb255(0, 100, 200));
    auto noise = addLayer(*root, Rect(0, 0, 40, 40), std::nullopt);
    noise->setBackgroundPattern(Image::fromQImage(tile, 1));
    noise->setBlendMode(BlendMode::Multiply);
    const QImage image = render(*root, { 40, 40 });
    for (double x : { 1.5, 11.5, 37.5 }) {
        // x 1.5, 11.5 and 37.5 are odd columns and y 2.5 an even row, so the grey multiplies the
        // blue to about half.
        EXPECT_TRUE(colorNear(pixelAt(image, x, 2.5), QColor(0, 50, 100))) << x;
        // Transparent pattern pixels multiply to no change.
        EXPECT_TRUE(colorNear(pixelAt(image, x - 1, 2.5), QColor(0, 100, 200))) << x;
        EXPECT_TRUE(colorNear(pixelAt(image, x, 3.5), QColor(0, 100, 200))) << x;
    }
}

TEST_P(RenderAtScale, BackdropBlurSoftensWhatLiesBehindTheShape)
{
    const auto root = makeRoot({ 200, 100 });
    addLayer(*root, Rect(0, 0, 100, 100), Color::black());
    addLayer(*root, Rect(100, 0, 100, 100), Color::white());
    // The material has no background and straddles the black and white seam at x 100.
    auto material = addLayer(*root, Rect(40, 20, 120, 60), std::nullopt);
    material->setCornerRadius(20);
    material->setBackdropBlurRadius(8);
    const QImage image = render(*root, { 200, 100 });
    const double mid = pixelAt(image, 100, 50).redF();
    EXPECT_GT(mid, 0.3);
    EXPECT_LT(mid, 0.7);
    EXPECT_GT(pixelAt(image, 96, 50).redF(), 0.1); // black side lightened near the seam
    EXPECT_LT(pixelAt(image, 104, 50).redF(), 0.9);
    // Outside the shape nothing is blurred.
    EXPECT_TRUE(colorNear(pixelAt(image, 96, 10), Qt::black));
    // This point lies inside the frame but outside the 20-point corner, so no blur reaches it.
    EXPECT_TRUE(colorNear(pixelAt(image, 41, 21), Qt::black)); // the rounded corner
}

TEST(RendererPainting, PaintsIntoAPainterWithItsOwnTransform)
{
    // A window's backing store hands the renderer a painter already set up.
    const auto root = makeRoot({ 50, 50 });
    addLayer(*root, Rect(0, 0, 10, 10), kRed);
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // The layer at (0, 0, 10, 10) lands at x 30 to 40 and y 40 to 50, so it must keep the
        // painter's transform.
        painter.translate(30, 40);
        Renderer().render(*root, painter);
    }
    EXPECT_TRUE(colorNear(QColor(image.pixel(35, 45)), Qt::red));
    EXPECT_TRUE(colorNear(QColor(image.pixel(25, 45)), Qt::white));
}

TEST(RendererRasterize, KeepsTheSubtreeUntilItChanges)
{
    const auto root = makeRoot({ 100, 100 });
    auto backdrop = addLayer(*root, Rect(0, 0, 100, 100), std::nullopt);
    backdrop->setShouldRasterize(true);
    auto glow = GradientLayer::create();
    glow->setFrame(Rect(0, 0, 100, 100));
    glow->setColors({ kRed, kBlue });
    backdrop->addSublayer(glow);
    auto spot = addLayer(*backdrop, Rect(10, 10, 20, 20), Color::white());
    Renderer renderer;
    const QImage first = renderer.renderToImage(*root, { 100, 100 }, 2);
    EXPECT_EQ(renderer.rasterCacheSize(), 1u);
    // The second frame comes from the kept picture and must match the first exactly.
    EXPECT_EQ(renderer.renderToImage(*root, { 100, 100 }, 2), first);

    // A change deep inside repaints the kept picture.
    spot->setBackgroundColor(Color::black());
    const QImage changed = renderer.renderToImage(*root, { 100, 100 }, 2);
    // Changing the spot inside the subtree must invalidate the kept picture, so the black shows.
    EXPECT_TRUE(colorNear(pixelAt(changed, 20, 20), Qt::black));

    // Moving by whole points reuses the picture, in its new place.
    backdrop->setPosition({ 60, 50 });
    // The centre moves from (50, 50) to (60, 50), 10 points right, so the spot at x 10 to 30 now
    // covers x 20 to 40.
    const QImage moved = renderer.renderToImage(*root, { 100, 100 }, 2);
    EXPECT_TRUE(colorNear(pixelAt(moved, 30, 20), Qt::black));
    // Nothing fills the canvas here, so left of the moved group the pixel is fully transparent.
    EXPECT_TRUE(colorNear(pixelAt(moved, 5, 50), QColor(0, 0, 0, 0)));
    // Still one entry: the move reused the picture instead of adding another.
    EXPECT_EQ(renderer.rasterCacheSize(), 1u);

    // A layer that is gone leaves the cache with the next frame.
    backdrop->removeFromSuperlayer();
    (void)renderer.renderToImage(*root, { 100, 100 }, 2);
    // Removing the layer drops its picture on the following render.
    EXPECT_EQ(renderer.rasterCacheSize(), 0u);
}

TEST(RendererRasterize, MatchesThePictureDrawnDirectly)
{
    auto build = [](bool rasterize) {
        auto root = makeRoot({ 120, 120 });
        // An origin of 10.5 is a whole 21 pixels at scale 2, so the kept picture can sit exactly
        // where the direct drawing would.
        auto group = addLayer(*root, Rect(10.5, 10.5, 100, 100), Color::fromRgb255(250, 251, 254));
        group->setShouldRasterize(rasterize);
        group->setOpacity(0.7);
        auto card = addLayer(*group, Rect(20, 20, 60, 60), Color::white());
        card->setCornerRadius(12);
        card->setShadowOpacity(0.3);
        card->setShadowRadius(6);
        return root;
    };
    const QImage direct = Renderer().renderToImage(*build(false), { 120, 120 }, 2, kCanvas);
    const QImage kept = Renderer().renderToImage(*build(true), { 120, 120 }, 2, kCanvas);
    for (double y = 0; y < 120; y += 3)
        for (double x = 0; x < 120; x += 3)
            ASSERT_TRUE(colorNear(pixelAt(kept, x, y), pixelAt(direct, x, y), 1)) << x << ", " << y;
}

// A keyed picture is the one a later launch (a renderer of its own) draws: the key alone decides,
// so a tree that draws otherwise under the same key shows the kept picture. A new place on the
// pixel grid, or no key at all, paints afresh.
TEST(RendererRasterize, KeepsAKeyedPictureOnDiskForTheNextLaunch)
{
    QTemporaryDir folder;
    const auto pictures = std::make_shared<PictureDiskCache>(folder.path(), QStringLiteral("1.0.0"));
    auto render = [&](Color spot, const QByteArray& key, Point at) {
        auto root = makeRoot({ 100, 100 });
        auto backdrop = addLayer(*root, Rect(at, Size { 60, 60 }), Color::white());
        backdrop->setShouldRasterize(true);
        backdrop->setRasterizationKey(key);
        addLayer(*backdrop, Rect(10, 10, 20, 20), spot);
        // Each call builds its own tree and its own Renderer, so only the shared disk cache links
        // one call to the next.
        return Renderer({}, pictures).renderToImage(*root, { 100, 100 }, 2);
    };
    const auto keptFiles = [&] {
        // Writes may still be pending, so they are awaited before the directory is listed.
        pictures->waitForWrites();
        return QDir(pictures->directory()).entryList(QDir::Files);
    };

    (void)render(kRed, {}, { 10, 10 });
    // Without a key nothing is written to disk.
    EXPECT_TRUE(keptFiles().isEmpty());

    const QImage red = render(kRed, "spot", { 10, 10 });
    EXPECT_EQ(keptFiles().size(), 1);
    // The blue tree under the same key shows the kept red picture, since only the key decides.
    EXPECT_EQ(render(kBlue, "spot", { 10, 10 }), red);
    // Both trees render from the picture kept for the key at this place, so they must come out
    // identical.
    EXPECT_EQ(render(kBlue, "spot", { 30, 20 }), render(kRed, "spot", { 30, 20 })) << "moved by whole pixels";
    // At 10.25, or 20.5 pixels at scale 2, the picture no longer falls on whole pixels, so it is
    // painted afresh and the spot at (30, 30) shows blue.
    EXPECT_TRUE(colorNear(pixelAt(render(kBlue, "spot", { 10.25, 10 }), 30, 30), kBlue.toQColor()));
    // A key with no kept picture also paints afresh.
    EXPECT_TRUE(colorNear(pixelAt(render(kBlue, "other", { 10, 10 }), 30, 30), kBlue.toQColor()));
}

} // namespace
} // namespace velomi
