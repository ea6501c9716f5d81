#include "platform/graphics/OverlaidCopy.h"

#include <QRgba64>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

#if defined(__x86_64__)
// Eight pixels at a time where the processor has AVX2 (a window-wide dimming takes a quarter less
// time than four at a time, and a third of the scalar loop's); returns how many pixels it did.
__attribute__((target("avx2"))) int overlayEightAtATime(QRgb* out, const QRgb* in, int length, QRgb color)
{
    const __m256i colorVector = _mm256_set1_epi32(int(color));
    const __m256i keepVector = _mm256_set1_epi16(short(255 - qAlpha(color)));
    const __m256i mask = _mm256_set1_epi32(0x00ff00ff);
    const __m256i half = _mm256_set1_epi16(0x80);
    int x = 0;
    for (; x + 8 <= length; x += 8) {
        const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x));
        __m256i rb = _mm256_mullo_epi16(_mm256_and_si256(pixels, mask), keepVector);
        __m256i ag = _mm256_mullo_epi16(_mm256_srli_epi16(pixels, 8), keepVector);
        rb = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(rb, _mm256_srli_epi16(rb, 8)), half), 8);
        ag = _mm256_andnot_si256(
            mask, _mm256_add_epi16(_mm256_add_epi16(ag, _mm256_srli_epi16(ag, 8)), half));
        const __m256i blended = _mm256_add_epi8(colorVector, _mm256_or_si256(rb, ag));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), blended);
    }
    return x;
}

bool hasAvx2()
{
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}
#endif

void overlayLine(QRgb* out, const QRgb* in, int length, QRgb color)
{
    const uint keep = 255 - qAlpha(color);
    int x = 0;
#if defined(__x86_64__)
    if (hasAvx2())
        x = overlayEightAtATime(out, in, length, color);
    const __m128i colorVector = _mm_set1_epi32(int(color));
    const __m128i keepVector = _mm_set1_epi16(short(keep));
    const __m128i mask = _mm_set1_epi32(0x00ff00ff);
    const __m128i half = _mm_set1_epi16(0x80);
    for (; x + 4 <= length; x += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        __m128i rb = _mm_mullo_epi16(_mm_and_si128(pixels, mask), keepVector);
        __m128i ag = _mm_mullo_epi16(_mm_srli_epi16(pixels, 8), keepVector);
        rb = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(rb, _mm_srli_epi16(rb, 8)), half), 8);
        ag = _mm_andnot_si128(mask, _mm_add_epi16(_mm_add_epi16(ag, _mm_srli_epi16(ag, 8)), half));
        const __m128i blended = _mm_add_epi8(colorVector, _mm_or_si128(rb, ag));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), blended);
    }
#endif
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
