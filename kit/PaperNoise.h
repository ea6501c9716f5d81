#pragma once

#include "platform/graphics/Image.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace velomi {

// The paper texture's grain: a fixed-seed xorshift64 sequence decides, cell by cell, which
// points of a square tile carry a faint grey dot, so every launch draws the same texture.
class PaperNoise {
public:
    static constexpr std::uint64_t kSeed = 0x9E3779B97F4A7C15ULL;
    static constexpr int kSide = 160; // tile side in points, one cell per point
    static constexpr double kDotAlpha = 0.045;

    // One xorshift64 step (shifts 13, 7, 17); the output is the new state.
    [[nodiscard]] static std::uint64_t next(std::uint64_t state);

    // Grey levels (0...255) of the tile's cells, row by row from the top; empty cells have none.
    // A cell costs one step; when that step's low byte is a multiple of 5 a second step gives
    // the cell's grey level.
    [[nodiscard]] static std::vector<std::optional<std::uint8_t>> cells();

    // The tile drawn from cells() at the screen's scale: one grey point per filled cell, the rest
    // transparent. Made on first use and shared for the life of the process.
    [[nodiscard]] static const Image& image();
    // The same tile at `scale`, made anew.
    [[nodiscard]] static Image tile(double scale);
};

} // namespace velomi
