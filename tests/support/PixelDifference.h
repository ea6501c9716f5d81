#pragma once

#include <QImage>

namespace velomi::test {

// How many pixels of two pictures of one size differ, compared as opaque RGB.
inline int differingPixels(const QImage& a, const QImage& b)
{
    const QImage left = a.convertToFormat(QImage::Format_RGB32);
    const QImage right = b.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < left.height(); ++y) {
        const auto* lineA = reinterpret_cast<const QRgb*>(left.constScanLine(y));
        const auto* lineB = reinterpret_cast<const QRgb*>(right.constScanLine(y));
        for (int x = 0; x < left.width(); ++x)
            count += lineA[x] != lineB[x];
    }
    return count;
}

} // namespace velomi::test
