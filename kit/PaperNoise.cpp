#include "kit/PaperNoise.h"

#include "platform/graphics/ImageRenderer.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <array>

namespace velomi {

namespace {

QColor dotColor(std::uint8_t grey)
{
    return Color(grey / 255.0, grey / 255.0, grey / 255.0, PaperNoise::kDotAlpha).toQColor();
}

// The pixel the painter leaves when it fills a whole pixel with each grey level in use.
std::array<QRgb, 256> dotPixels(const std::vector<std::optional<std::uint8_t>>& grid)
{
    std::array<bool, 256> used {};
    for (const auto& grey : grid)
        if (grey)
            used[*grey] = true;
    QImage probe(int(used.size()), 1, QImage::Format_ARGB32_Premultiplied);
    probe.fill(Qt::transparent);
    {
        QPainter painter(&probe);
        painter.setRenderHint(QPainter::Antialiasing);
        for (int grey = 0; grey < int(used.size()); ++grey)
            if (used[std::size_t(grey)])
                painter.fillRect(QRectF(grey, 0, 1, 1), dotColor(std::uint8_t(grey)));
    }
    std::array<QRgb, 256> pixels {};
    for (int grey = 0; grey < int(pixels.size()); ++grey)
        pixels[std::size_t(grey)] = reinterpret_cast<const QRgb*>(probe.constScanLine(0))[grey];
    return pixels;
}

} // namespace

std::uint64_t PaperNoise::next(std::uint64_t state)
{
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
}

std::vector<std::optional<std::uint8_t>> PaperNoise::cells()
{
    std::vector<std::optional<std::uint8_t>> result(static_cast<std::size_t>(kSide) * kSide);
    std::uint64_t state = kSeed;
    for (auto& cell : result) {
        state = next(state);
        if ((state & 0xFF) % 5 != 0)
            continue;
        state = next(state);
        cell = static_cast<std::uint8_t>(state & 0xFF);
    }
    return result;
}

const Image& PaperNoise::image()
{
    // The primary screen's density when first drawn (1 without a screen, as offscreen).
    static const Image shared = tile([] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->devicePixelRatio() : 1.0;
    }());
    return shared;
}

Image PaperNoise::tile(double scale)
{
    const auto grid = cells();
    const int pixelsPerCell = int(scale);
    if (pixelsPerCell != scale || pixelsPerCell < 1)
        return ImageRenderer({ kSide, kSide }, scale).image([&grid](QPainter& painter) {
            for (int row = 0; row < kSide; ++row)
                for (int column = 0; column < kSide; ++column)
                    if (const auto& grey = grid[std::size_t(row * kSide + column)])
                        painter.fillRect(QRectF(column, row, 1, 1), dotColor(*grey));
        });
    // At a whole-number scale each cell is a square of whole pixels that the painter would fill
    // with one colour; thousands of one-cell fills cost more than the rest of the launch's
    // drawing, so the pixels are written directly, each grey level's as the painter makes it.
    const std::array<QRgb, 256> dots = dotPixels(grid);
    const int side = kSide * pixelsPerCell;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    for (int row = 0; row < kSide; ++row) {
        for (int column = 0; column < kSide; ++column) {
            const auto& grey = grid[std::size_t(row * kSide + column)];
            if (!grey)
                continue;
            for (int y = row * pixelsPerCell; y < (row + 1) * pixelsPerCell; ++y) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                std::fill(line + column * pixelsPerCell, line + (column + 1) * pixelsPerCell, dots[*grey]);
            }
        }
    }
    return Image::fromQImage(image, scale);
}

} // namespace velomi
