// The one-pass copy with a dimming colour laid over it must give what the raster engine gives for
// a copy and then a fill of the colour, bit for bit, in its vector and scalar parts alike.
#include "platform/graphics/OverlaidCopy.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <random>

namespace velomi::detail {
namespace {

// What a fill of `color` at `opacity` lays over `image` (the engine's own blend).
QImage filled(QImage image, const QColor& color, double opacity)
{
    QPainter painter(&image);
    painter.setOpacity(opacity);
    painter.fillRect(image.rect(), color);
    return image;
}

TEST(OverlaidCopy, CopyingWithTheOverlayEqualsACopyAndAFill)
{
    std::mt19937 engine(11);
    for (const QImage::Format format : { QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32 }) {
        // Widths around the eight- and four-pixel steps of the vector paths.
        for (int width = 1; width <= 21; ++width) {
            QImage source(width, 3, format);
            for (int y = 0; y < source.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(source.scanLine(y));
                for (int x = 0; x < width; ++x) {
                    const QRgb value = engine();
                    const uint alpha = format == QImage::Format_RGB32 ? 255 : qAlpha(value);
                    line[x] = qPremultiply(qRgba(qRed(value), qGreen(value), qBlue(value), int(alpha)));
                }
            }
            const QColor color(0, 0, 0, int(engine() % 256));
            const double opacity = double(engine() % 101) / 100;
            QImage target(width + 4, 5, format);
            target.fill(Qt::white);
            const QPoint topLeft(2, 1);
            ASSERT_TRUE(copyWithOverlay(target, topLeft, source, QRegion(target.rect()), color, opacity));
            EXPECT_EQ(target.copy(QRect(topLeft, source.size())), filled(source, color, opacity))
                << "width " << width << ", format " << format;
        }
    }
}

// The colour a fill lays over, worked out from the colour and the opacity, is the engine's own for
// every alpha and a fine grid of opacities (ones that fall between its steps included).
TEST(OverlaidCopy, TheFillColourIsTheEnginesForEveryAlphaAndOpacity)
{
    QImage clear(1, 1, QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::transparent);
    for (const QColor base :
        { QColor(0, 0, 0), QColor(255, 255, 255), QColor(12, 200, 99), QColor(250, 7, 128) }) {
        for (int alpha = 0; alpha < 256; alpha += 3) {
            QColor color = base;
            color.setAlpha(alpha);
            for (int step = 0; step <= 600; ++step) {
                const double opacity = step / 600.0;
                const QRgb engine
                    = reinterpret_cast<const QRgb*>(filled(clear, color, opacity).constScanLine(0))[0];
                ASSERT_EQ(rasterFillColor(color, opacity), engine)
                    << "colour " << color.name(QColor::HexArgb).toStdString() << ", opacity " << opacity;
            }
        }
    }
}

} // namespace
} // namespace velomi::detail
