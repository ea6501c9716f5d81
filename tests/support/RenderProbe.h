#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Layer.h"
#include "platform/graphics/Renderer.h"
#include "platform/ui/View.h"

#include <QColor>
#include <QImage>
#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <sstream>
#include <string>

namespace velomi::test {

// Pixel probes for offscreen renders: reading a pixel by point, comparing colours, and painting a
// view tree to probe.

// The pixel under a point, whatever the image's scale.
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

// Lays `view` out at `size` and paints it at scale 1 on `background`.
inline QImage renderView(View& view, Size size, Color background = Color::white())
{
    view.setFrame({ 0, 0, size.width, size.height });
    view.layoutIfNeeded();
    Renderer renderer;
    return renderer.renderToImage(*view.layer(), size, 1, background).convertToFormat(QImage::Format_ARGB32);
}

// Paints a whole tree (the root's frame as it is) into a canvas of `size`.
inline QImage renderTree(View& root, Size size, Color background = Color::white())
{
    root.layoutIfNeeded();
    Renderer renderer;
    return renderer.renderToImage(*root.layer(), size, 1, background).convertToFormat(QImage::Format_ARGB32);
}

inline std::string describe(const QColor& c)
{
    std::ostringstream os;
    os << "rgba(" << c.red() << ", " << c.green() << ", " << c.blue() << ", " << c.alpha() << ")";
    return os.str();
}

inline testing::AssertionResult pixelNear(
    const QImage& image, Point at, int red, int green, int blue, int tolerance)
{
    const QColor c = image.pixelColor(int(at.x), int(at.y));
    if (std::abs(c.red() - red) <= tolerance && std::abs(c.green() - green) <= tolerance
        && std::abs(c.blue() - blue) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
        << "pixel (" << at.x << ", " << at.y << ") is " << describe(c) << ", expected rgb(" << red << ", "
        << green << ", " << blue << ") ± " << tolerance;
}

inline testing::AssertionResult pixelNear(
    const QImage& image, Point at, const Color& color, int tolerance = 2)
{
    const QColor q = color.toQColor();
    return pixelNear(image, at, q.red(), q.green(), q.blue(), tolerance);
}

// The colour `over` at `alpha` gives on `under`, as 0...255 components.
inline QColor blended(const Color& under, const Color& over, double alpha)
{
    const auto mix
        = [alpha](double u, double o) { return int(std::lround((u * (1 - alpha) + o * alpha) * 255)); };
    return QColor(
        mix(under.red(), over.red()), mix(under.green(), over.green()), mix(under.blue(), over.blue()));
}

inline testing::AssertionResult pixelNear(
    const QImage& image, Point at, const QColor& color, int tolerance = 2)
{
    return pixelNear(image, at, color.red(), color.green(), color.blue(), tolerance);
}

} // namespace velomi::test
