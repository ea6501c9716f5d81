/*
 * Checks two graphics primitives against worked numbers. Colour components are fractions of 255,
 * and alpha can be replaced or multiplied. Colours convert to Qt's 32-bit form and back from
 * QColor. The Gaussian blur is checked by measuring how far a blurred line spreads against sigma,
 * and by comparing its two edge modes on a flat image.
 */
#include "platform/graphics/Blur.h"
#include "platform/graphics/Color.h"

#include <QImage>
#include <cmath>
#include <gtest/gtest.h>

namespace velomi {
namespace {

TEST(ColorTest, ComponentsAreExactFractionsOf255)
{
    constexpr Color ink = Color::fromRgb255(20, 22, 32);
    EXPECT_DOUBLE_EQ(ink.red(), 20 / 255.0);
    EXPECT_DOUBLE_EQ(ink.blue(), 32 / 255.0);
    EXPECT_DOUBLE_EQ(ink.alpha(), 1);
    EXPECT_EQ(ink.toArgb32(), qRgba(20, 22, 32, 255));
    // A derived alpha replaces the alpha; it does not multiply it.
    const Color hairline = ink.withAlpha(0.08);
    EXPECT_DOUBLE_EQ(hairline.withAlpha(0.5).alpha(), 0.5);
    // Multiplying scales the existing alpha instead of replacing it: 0.08 × 0.5 = 0.04.
    EXPECT_DOUBLE_EQ(hairline.withAlphaMultiplied(0.5).alpha(), 0.04);
    // Restoring full alpha must give a colour equal to the opaque original.
    EXPECT_EQ(hairline.withAlpha(1), ink);
    EXPECT_TRUE(Color::clear().isTransparent());
    const Color fromQt = Color::fromQColor(QColor(255, 0, 0, 51));
    EXPECT_NEAR(fromQt.red(), 1, 1e-6);
    // 51 / 255 = 0.2, and red 255 is a whole 1.
    EXPECT_NEAR(fromQt.alpha(), 0.2, 1e-6);
}

TEST(BlurTest, MatchesTheGaussianItStandsFor)
{
    // Each sigma blurs a fresh image, and the streamed sigma tells which one failed.
    for (double sigma : { 1.5, 4.0, 8.5 }) {
        // A vertical line of full alpha spreads into a profile of variance sigma².
        QImage image(201, 201, QImage::Format_Alpha8);
        image.fill(0);
        for (int y = 0; y < 201; ++y)
            image.scanLine(y)[100] = 255;
        detail::gaussianBlur(image, sigma, detail::BlurEdges::Transparent);
        double total = 0;
        double variance = 0;
        for (int x = 0; x < 201; ++x) {
            const double a = image.constScanLine(100)[x];
            total += a;
            // total sums the alpha across row 100. variance sums each alpha weighted by its
            // squared distance from column 100, where the line stood. Dividing by total below
            // turns that sum into the variance of the profile.
            variance += a * (x - 100) * (x - 100);
        }
        variance /= total;
        EXPECT_NEAR(total, 255, 255 * 0.05) << sigma; // nothing lost but rounding
        // The tolerance grows with sigma: at 8.5 the measured spread may be off by 8.5 × 0.1 + 0.2
        // = 1.05.
        EXPECT_NEAR(std::sqrt(variance), sigma, sigma * 0.1 + 0.2) << sigma;
        // Column 0 lies 100 pixels out, over eleven sigmas even at 8.5, so with transparent edges
        // nothing reaches it.
        EXPECT_EQ(image.constScanLine(100)[0], 0) << sigma;
    }
}

TEST(BlurTest, ExtendedEdgesKeepAFlatImageFlat)
{
    QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(10, 120, 200));
    // With Extend, the corners must keep the fill colour exactly, as if the blur read only that
    // colour beyond the edge.
    detail::gaussianBlur(image, 5, detail::BlurEdges::Extend);
    EXPECT_EQ(QColor(image.pixel(0, 0)), QColor(10, 120, 200));
    EXPECT_EQ(QColor(image.pixel(39, 29)), QColor(10, 120, 200));
    QImage faded = image.copy();
    detail::gaussianBlur(faded, 5, detail::BlurEdges::Transparent);
    // With Transparent, the corner is surrounded by outside on two sides, so its alpha must fall
    // below half.
    EXPECT_LT(qAlpha(faded.pixel(0, 0)), 128);
}

} // namespace
} // namespace velomi
