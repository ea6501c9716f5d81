/*
 * Checks how an Image gets its pixel density and point size, and how ImageRenderer draws. A file's
 * scale comes from an @Nx suffix in its name unless a scale is passed, and its size in points is
 * its pixel size divided by that scale. The renderer takes point coordinates and produces a bitmap
 * with scale times as many pixels. A template image draws only its alpha, filled with a tint,
 * while an original keeps its own colours.
 */
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageRenderer.h"
#include "tests/support/RenderProbe.h"

#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velomi {
namespace {

using test::colorNear;
using test::pixelAt;

TEST(ImageTest, FileScaleComesFromItsNameAndSizeIsInPoints)
{
    QTemporaryDir dir;
    QImage pixels(64, 32, QImage::Format_ARGB32);
    pixels.fill(Qt::red);
    // 64 × 32 pixels saved under an @2x name should read as a 32 × 16-point image.
    const QString path = dir.filePath(QStringLiteral("icon@2x.png"));
    ASSERT_TRUE(pixels.save(path));

    const auto image = Image::fromFile(path);
    ASSERT_TRUE(image);
    EXPECT_DOUBLE_EQ(image->scale(), 2);
    EXPECT_EQ(image->size(), (Size { 32, 16 }));
    EXPECT_FALSE(image->isTemplate());
    // An explicit scale of 4 overrides the name: 64 / 4 by 32 / 4 gives 16 × 8 points.
    EXPECT_EQ(Image::fromFile(path, 4)->size(), (Size { 16, 8 }));
    // A file that cannot be read gives an empty result rather than a null image.
    EXPECT_FALSE(Image::fromFile(dir.filePath(QStringLiteral("missing.png"))));
    EXPECT_TRUE(Image::fromQImage(QImage()).isNull());
}

TEST(ImageTest, RendererDrawsInPointsAtItsScale)
{
    // 10 × 5 points at scale 3 gives a 30 × 15-pixel bitmap.
    const ImageRenderer renderer({ 10, 5 }, 3);
    const Image image = renderer.image([](QPainter& painter) {
        painter.fillRect(QRectF(0, 0, 5, 5), Qt::blue); // the left half, in points
    });
    EXPECT_EQ(image.size(), (Size { 10, 5 }));
    EXPECT_DOUBLE_EQ(image.scale(), 3);
    const QImage pixels = image.bitmap();
    ASSERT_EQ(pixels.width(), 30);
    // The fill ends at point 5, which is pixel 15 at scale 3, so pixel 14 is the last blue column
    // and pixel 15 the first untouched one.
    EXPECT_TRUE(colorNear(QColor::fromRgba(pixels.pixel(14, 7)), Qt::blue));
    EXPECT_EQ(qAlpha(pixels.pixel(15, 7)), 0); // transparent elsewhere
    // A zero-width renderer produces a null image, even though the drawing callback does nothing.
    EXPECT_TRUE(ImageRenderer({ 0, 5 }).image([](QPainter&) {}).isNull());
}

TEST(ImageTest, ARendererWithoutAScaleDrawsOnePixelPerPoint)
{
    EXPECT_DOUBLE_EQ(ImageRenderer({ 4, 4 }).scale(), 1);
    // A scale of 0 falls back to one pixel per point, the same as passing no scale.
    EXPECT_DOUBLE_EQ(ImageRenderer({ 4, 4 }, 0).scale(), 1);
    EXPECT_DOUBLE_EQ(ImageRenderer({ 4, 4 }, 3).scale(), 3);
}

TEST(ImageTest, BitmapTemplateDrawsItsAlphaInTheTint)
{
    QImage shape(4, 4, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    shape.setPixel(1, 1, qRgba(0, 255, 0, 255));
    // Giving a tint turns the bitmap into a template, so only its alpha counts and its green is
    // dropped.
    const Image tinted = Image::fromQImage(shape).withTintColor(Color::fromRgb255(255, 0, 0));
    EXPECT_TRUE(tinted.isTemplate());
    // The single opaque pixel at (1, 1) should come out red and every transparent pixel should
    // stay clear.
    const QImage drawn = tinted.toQImage(1);
    EXPECT_TRUE(colorNear(pixelAt(drawn, 1.5, 1.5), Qt::red));
    EXPECT_EQ(qAlpha(drawn.pixel(0, 0)), 0);
    // An explicit tint wins over the image's own.
    EXPECT_TRUE(colorNear(pixelAt(tinted.toQImage(1, Color::white()), 1.5, 1.5), Qt::white));
    // As an original the bitmap keeps its colours.
    const QImage original = Image::fromQImage(shape).toQImage(1, Color::white());
    EXPECT_TRUE(colorNear(pixelAt(original, 1.5, 1.5), Qt::green));
}

} // namespace
} // namespace velomi
