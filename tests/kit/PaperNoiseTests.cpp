/*
 * Checks the paper grain generator: its xorshift step, the grid of optional grey cells it fills
 * from a fixed seed, and the shared image tile drawn from those cells. The cell tests pin exact
 * positions, greys and a filled count, so any change to the step or the seed shows up here. The
 * tile tests compare against a reference painted cell by cell with ImageRenderer at several
 * scales.
 */
#include "kit/PaperNoise.h"
#include "platform/graphics/ImageRenderer.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <gtest/gtest.h>

namespace velomi {
namespace {

TEST(PaperNoise, FirstStepFromTheSeedLeavesTheFirstCellEmpty)
{
    // Pins the low byte of the first step from the seed, and that the grid's first cell holds no
    // grey.
    const std::uint64_t first = PaperNoise::next(PaperNoise::kSeed);
    EXPECT_EQ(first & 0xFF, 173u);
    EXPECT_FALSE(PaperNoise::cells().front().has_value());
}

TEST(PaperNoise, StepIsXorshiftWithShifts13And7And17)
{
    // A single set bit makes every shift visible in the output.
    std::uint64_t x = 1;
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    EXPECT_EQ(PaperNoise::next(1), x);
    // Zero is a fixed point of xorshift, since every shift of 0 is 0.
    EXPECT_EQ(PaperNoise::next(0), 0u);
}

TEST(PaperNoise, FilledCellsMatchTheKnownTexture)
{
    const auto cells = PaperNoise::cells();
    // The grid is 160 × 160 and read row by row: row r, column c is index r · 160 + c.
    ASSERT_EQ(cells.size(), 160u * 160u);

    struct Expected {
        int row;
        int column;
        int grey;
    };
    for (const Expected e : { Expected { 0, 15, 184 }, Expected { 0, 18, 109 }, Expected { 0, 26, 125 },
             Expected { 0, 27, 245 }, Expected { 0, 28, 236 }, Expected { 159, 158, 100 } }) {
        const auto& cell = cells[static_cast<std::size_t>(e.row * 160 + e.column)];
        ASSERT_TRUE(cell.has_value()) << "row " << e.row << " column " << e.column;
        EXPECT_EQ(*cell, e.grey) << "row " << e.row << " column " << e.column;
    }

    const auto firstFilled
        = std::find_if(cells.begin(), cells.end(), [](const auto& c) { return c.has_value(); });
    // Index 15 is row 0, column 15, the first cell listed above.
    EXPECT_EQ(firstFilled - cells.begin(), 15);
    const auto lastFilled
        = std::find_if(cells.rbegin(), cells.rend(), [](const auto& c) { return c.has_value(); });
    // rend() minus a reverse iterator, minus 1, gives its forward index, here the last listed
    // cell, row 159, column 158.
    EXPECT_EQ(cells.rend() - lastFilled - 1, 159 * 160 + 158);
    for (int column : { 16, 17, 19, 25 })
        EXPECT_FALSE(cells[static_cast<std::size_t>(column)].has_value()) << "column " << column;

    EXPECT_EQ(std::count_if(cells.begin(), cells.end(), [](const auto& c) { return c.has_value(); }), 5330);
}

TEST(PaperNoise, TileDrawsOneFaintGreyPointPerFilledCell)
{
    const Image& tile = PaperNoise::image();
    EXPECT_EQ(&tile, &PaperNoise::image()) << "one shared tile";
    EXPECT_EQ(tile.size(), (Size { 160, 160 }));
    // The bitmap is in device pixels, the tile's scale times the 160-point side, so reads go
    // through pixelAt to map cells to pixels.
    const QImage pixels = tile.bitmap().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(pixels.width(), qRound(160 * tile.scale()));

    const auto pixelAt = [&](int column, int row) {
        return pixels.pixelColor(int(column * tile.scale()), int(row * tile.scale()));
    };
    EXPECT_EQ(pixelAt(0, 0).alpha(), 0);
    EXPECT_EQ(pixelAt(16, 0).alpha(), 0);
    const struct {
        int column, row, grey;
    } filled[] = { { 15, 0, 184 }, { 27, 0, 245 }, { 158, 159, 100 } };
    for (const auto& f : filled) {
        const QColor c = pixelAt(f.column, f.row);
        // Every filled cell draws at alpha 0.045, which rounds to 11 of 255.
        EXPECT_EQ(c.alpha(), qRound(0.045 * 255)) << f.column << "," << f.row;
        // Straight colour from an 11/255 alpha keeps only a coarse grey level.
        EXPECT_NEAR(c.red(), f.grey, 12) << f.column << "," << f.row;
        EXPECT_EQ(c.red(), c.green());
        EXPECT_EQ(c.red(), c.blue());
    }
}

// The tile as the painter draws it cell by cell, the reference the shared tile must match.
QImage paintedTile(double scale)
{
    const auto cells = PaperNoise::cells();
    return ImageRenderer({ PaperNoise::kSide, PaperNoise::kSide }, scale)
        .image([&](QPainter& painter) {
            for (int row = 0; row < PaperNoise::kSide; ++row)
                for (int column = 0; column < PaperNoise::kSide; ++column)
                    if (const auto grey = cells[std::size_t(row * PaperNoise::kSide + column)])
                        painter.fillRect(QRectF(column, row, 1, 1),
                            Color(*grey / 255.0, *grey / 255.0, *grey / 255.0, PaperNoise::kDotAlpha)
                                .toQColor());
        })
        .bitmap();
}

TEST(PaperNoise, TileIsPixelForPixelTheCellByCellDrawingAtEveryScale)
{
    for (const double scale : { 1.0, 2.0, 3.0, 1.5 }) {
        const Image tile = PaperNoise::tile(scale);
        EXPECT_EQ(tile.scale(), scale);
        EXPECT_EQ(tile.size(), (Size { PaperNoise::kSide, PaperNoise::kSide })) << scale;
        // Bitmap equality demands exact pixels, also at the fractional scale 1.5, where one cell
        // spans one and a half device pixels.
        EXPECT_TRUE(tile.bitmap() == paintedTile(scale)) << "scale " << scale;
    }
}

} // namespace
} // namespace velomi
