#include "platform/graphics/Blur.h"

#include <QImage>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace velomi::detail {

namespace {

constexpr int kPasses = 3;

// Box widths whose three successive passes have the variance of a Gaussian of `sigma`:
// some boxes of odd width w and the rest of w + 2.
std::array<int, kPasses> boxRadii(double sigma)
{
    const double ideal = std::sqrt(12 * sigma * sigma / kPasses + 1);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const double idealCount
        = (12 * sigma * sigma - kPasses * lower * lower - 4.0 * kPasses * lower - 3.0 * kPasses)
        / (-4.0 * lower - 4);
    const int lowerCount = int(std::lround(idealCount));
    std::array<int, kPasses> radii {};
    for (int i = 0; i < kPasses; ++i)
        radii[i] = ((i < lowerCount ? lower : upper) - 1) / 2;
    return radii;
}

// One box pass over `count` samples `step` bytes apart, for each of `channels` interleaved
// bytes. `line` is scratch space of `count` entries.
void boxLine(uint8_t* data, int count, int step, int channels, int radius, BlurEdges edges,
    std::vector<uint32_t>& line)
{
    const uint32_t width = uint32_t(2 * radius + 1);
    // Fixed-point reciprocal: (sum * scale) >> 24 divides by the width with rounding.
    const uint64_t scale = ((uint64_t(1) << 24) + width / 2) / width;
    const bool extend = edges == BlurEdges::Extend;
    for (int ch = 0; ch < channels; ++ch) {
        uint8_t* base = data + ch;
        for (int i = 0; i < count; ++i)
            line[std::size_t(i)] = base[std::ptrdiff_t(i) * step];
        auto at = [&](int i) -> uint32_t {
            if (i < 0)
                return extend ? line.front() : 0;
            if (i >= count)
                return extend ? line[std::size_t(count - 1)] : 0;
            return line[std::size_t(i)];
        };
        uint64_t sum = 0;
        for (int i = -radius - 1; i < radius; ++i)
            sum += at(i);
        for (int i = 0; i < count; ++i) {
            sum += at(i + radius);
            sum -= at(i - radius - 1);
            base[std::ptrdiff_t(i) * step]
                = uint8_t(std::min<uint64_t>(255, (sum * scale + (1 << 23)) >> 24));
        }
    }
}

} // namespace

void gaussianBlur(QImage& image, double sigma, BlurEdges edges)
{
    if (image.isNull() || sigma <= 0)
        return;
    int channels = 0;
    if (image.format() == QImage::Format_Alpha8)
        channels = 1;
    else if (image.format() == QImage::Format_ARGB32_Premultiplied)
        channels = 4;
    else
        return;
    const int width = image.width();
    const int height = image.height();
    const int stride = int(image.bytesPerLine());
    uint8_t* bits = image.bits();
    std::vector<uint32_t> line(std::size_t(std::max(width, height)));
    for (int radius : boxRadii(sigma)) {
        if (radius <= 0)
            continue;
        for (int y = 0; y < height; ++y)
            boxLine(bits + std::ptrdiff_t(y) * stride, width, channels, channels, radius, edges, line);
        for (int x = 0; x < width; ++x)
            boxLine(bits + std::ptrdiff_t(x) * channels, height, stride, channels, radius, edges, line);
    }
}

} // namespace velomi::detail
