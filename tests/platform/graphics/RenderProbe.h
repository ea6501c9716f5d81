#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

#include <QColor>
#include <QImage>
#include <cmath>
#include <gtest/gtest.h>
#include <ostream>

namespace velomi::test {

// Pixel probes for offscreen renders, addressed in points.
inline QColor pixelAt(const QImage& image, double x, double y)
{
    const double ratio = image.devicePixelRatio();
    return QColor::fromRgba(image.pixel(int(std::floor(x * ratio)), int(std::floor(y * ratio))));
}

// Channels of `actual` within `tolerance` (0..255) of `expected`.
inline testing::AssertionResult colorNear(const QColor& actual, const QColor& expected, int tolerance = 3)
{
    const int diffs[] = { actual.red() - expected.red(), actual.green() - expected.green(),
        actual.blue() - expected.blue(), actual.alpha() - expected.alpha() };
    for (int d : diffs) {
        if (std::abs(d) > tolerance)
            return testing::AssertionFailure()
                << "got " << actual.name(QColor::HexArgb).toStdString() << ", expected "
                << expected.name(QColor::HexArgb).toStdString();
    }
    return testing::AssertionSuccess();
}

inline QColor qcolor(const Color& color)
{
    return color.toQColor();
}

// `top` composited over the opaque `bottom` with straight alpha `alpha`.
inline QColor over(const QColor& top, double alpha, const QColor& bottom)
{
    auto mix = [alpha](int t, int b) { return int(std::lround(t * alpha + b * (1 - alpha))); };
    return QColor(
        mix(top.red(), bottom.red()), mix(top.green(), bottom.green()), mix(top.blue(), bottom.blue()));
}

// 0 for `background`, 1 for black: how dark a grey shadow made the pixel.
inline double darkness(const QColor& pixel, const QColor& background)
{
    return 1.0 - double(pixel.red()) / background.red();
}

} // namespace velomi::test
