#include "kit/PaperNoise.h"

#include "platform/graphics/ImageRenderer.h"

#include <QPainter>

namespace velomi {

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
    static const Image tile = [] {
        const auto grid = cells();
        return ImageRenderer({ kSide, kSide }).image([&grid](QPainter& painter) {
            for (int row = 0; row < kSide; ++row) {
                for (int column = 0; column < kSide; ++column) {
                    const auto& grey = grid[static_cast<std::size_t>(row * kSide + column)];
                    if (!grey)
                        continue;
                    painter.fillRect(QRectF(column, row, 1, 1),
                        Color(*grey / 255.0, *grey / 255.0, *grey / 255.0, kDotAlpha).toQColor());
                }
            }
        });
    }();
    return tile;
}

} // namespace velomi
