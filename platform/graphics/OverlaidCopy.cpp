#include "platform/graphics/OverlaidCopy.h"

#include <QRgba64>
#include <cstdint>
#include <cstring>

namespace velomi::detail {

namespace {

// x * a / 255 per channel, rounded the way the raster engine's blending rounds.
inline QRgb byteMul(QRgb x, uint a)
{
    uint t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = x + ((x >> 8) & 0xff00ff) + 0x800080;
    x &= 0xff00ff00;
    return x | t;
}

// The same blend on `Width` pixels at a time in vector registers, the red and blue bytes of each
// pixel in one pair of 16-bit lanes and the alpha and green ones in another; returns how many
// pixels it did. Compiled inline into each caller, for that caller's instruction set.
template <int Width>
[[gnu::always_inline]] inline int overlayInLanes(QRgb* out, const QRgb* in, int length, QRgb color)
{
    typedef uint32_t Pixels __attribute__((vector_size(4 * Width)));
    typedef uint16_t Lanes __attribute__((vector_size(4 * Width)));
    typedef uint8_t Bytes __attribute__((vector_size(4 * Width)));
    const Bytes colorBytes = (Bytes)(Pixels {} + color);
    const Lanes keep = Lanes {} + uint16_t(255 - qAlpha(color));
    int x = 0;
    for (; x + Width <= length; x += Width) {
        Pixels pixels;
        std::memcpy(&pixels, in + x, sizeof pixels);
        Lanes rb = (Lanes)(pixels & 0x00ff00ff) * keep;
        Lanes ag = ((Lanes)pixels >> 8) * keep;
        rb = (rb + (rb >> 8) + 0x80) >> 8;
        ag = (ag + (ag >> 8) + 0x80) & 0xff00;
        const Bytes blended = colorBytes + (Bytes)(rb | ag);
        std::memcpy(out + x, &blended, sizeof blended);
    }
    return x;
}

#if defined(__x86_64__)
// Eight pixels at a time where the processor has AVX2 (a window-wide dimming takes a quarter less
// time than four at a time, and a third of the scalar loop's).
__attribute__((target("avx2"))) int overlayEightAtATime(QRgb* out, const QRgb* in, int length, QRgb color)
{
    return overlayInLanes<8>(out, in, length, color);
}

bool hasAvx2()
{
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}
#endif

void overlayLine(QRgb* out, const QRgb* in, int length, QRgb color)
{
    int x = 0;
#if defined(__x86_64__)
    if (hasAvx2())
        x = overlayEightAtATime(out, in, length, color);
#endif
    x += overlayInLanes<4>(out + x, in + x, length - x, color);
    const uint keep = 255 - qAlpha(color);
    for (; x < length; ++x)
        out[x] = color + byteMul(in[x], keep);
}

bool isPremultiplied32(QImage::Format format)
{
    return format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_RGB32;
}

} // namespace

QRgb rasterFillColor(const QColor& color, double opacity)
{
    // The engine keeps the opacity in 256ths, cut down, scales the colour's 16-bit alpha by it,
    // cut down again, premultiplies in 16 bits and rounds each channel to 8.
    const int extraAlpha = int(opacity * 256);
    if (extraAlpha <= 0)
        return 0;
    QRgba64 wide = color.rgba64();
    if (extraAlpha < 256)
        wide.setAlpha(quint16(wide.alpha() * extraAlpha / 256));
    return wide.premultiplied().toArgb32();
}

bool copyWithOverlay(QImage& target, QPoint topLeft, const QImage& source, const QRegion& clip,
    const QColor& color, double opacity)
{
    if (!isPremultiplied32(target.format()) || source.format() != target.format())
        return false;
    const QRgb overlay = rasterFillColor(color, opacity);
    const QRect placed = QRect(topLeft, source.size()).intersected(target.rect());
    for (const QRect& rect : clip.intersected(placed)) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y - topLeft.y()))
                + rect.left() - topLeft.x();
            auto* out = reinterpret_cast<QRgb*>(target.scanLine(y)) + rect.left();
            overlayLine(out, in, rect.width(), overlay);
        }
    }
    return true;
}

} // namespace velomi::detail
