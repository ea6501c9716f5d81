/*
 * Checks the press logic behind kit controls without any views. PressFeedback supplies the
 * enlarged hit test and the press and release scale animations. ChannelTileHighlight tracks a
 * tile's scale and returns an animation only when that scale must change, otherwise nothing. The
 * hit cases run as a parameterised suite, one test per HitCase.
 */
#include "kit/ChannelTileHighlight.h"
#include "kit/PressFeedback.h"

#include <gtest/gtest.h>
#include <ostream>

namespace velomi {
namespace {

struct HitCase {
    Rect bounds;
    Point point;
    bool hits;
};

// Gives gtest a readable description of each parameter in failure output.
void PrintTo(const HitCase& c, std::ostream* os)
{
    *os << "(" << c.point.x << ", " << c.point.y << ") in " << c.bounds.width() << "x" << c.bounds.height();
}

class PressableHitArea : public testing::TestWithParam<HitCase> { };

TEST_P(PressableHitArea, AnswersWithinA44PointBand)
{
    const HitCase& c = GetParam();
    EXPECT_EQ(PressFeedback().hits(c.bounds, c.point), c.hits)
        << "point (" << c.point.x << ", " << c.point.y << ") bounds " << c.bounds.width() << "x"
        << c.bounds.height();
}

// Short sides grow to 44: a 30-point side gains (44 − 30) / 2 = 7 each way, so −7 hits and −8
// misses; the far limit is exclusive, 36.9 in and 37 out; a 20-point height gains 12.
INSTANTIATE_TEST_SUITE_P(Cases, PressableHitArea,
    testing::Values(
        // 30 × 30: grown by 7 on every side.
        HitCase { { 0, 0, 30, 30 }, { -7, 15 }, true }, HitCase { { 0, 0, 30, 30 }, { -8, 15 }, false },
        HitCase { { 0, 0, 30, 30 }, { 15, -7 }, true }, HitCase { { 0, 0, 30, 30 }, { 36.9, 36.9 }, true },
        HitCase { { 0, 0, 30, 30 }, { 37, 15 }, false },
        // 120 × 20: 12 above and below, nothing at the sides.
        HitCase { { 0, 0, 120, 20 }, { 60, -12 }, true }, HitCase { { 0, 0, 120, 20 }, { 60, -12.5 }, false },
        HitCase { { 0, 0, 120, 20 }, { -0.5, 10 }, false }, HitCase { { 0, 0, 120, 20 }, { 120, 10 }, false },
        // 44 × 44 and larger: the bounds alone, right and bottom edges outside.
        HitCase { { 0, 0, 44, 44 }, { 0, 0 }, true }, HitCase { { 0, 0, 44, 44 }, { 44, 20 }, false },
        HitCase { { 0, 0, 44, 44 }, { 20, 44 }, false }, HitCase { { 0, 0, 100, 60 }, { -1, 30 }, false },
        // Bounds with an origin elsewhere grow about themselves.
        HitCase { { 100, 200, 30, 30 }, { 93, 223 }, true },
        HitCase { { 100, 200, 30, 30 }, { 92, 223 }, false }));

TEST(PressFeedback, ShrinksOnPressUnlessReduceMotionAndAlwaysAnimatesBack)
{
    const PressFeedback press;
    // The shrink is skipped under reduce motion, while pressUp takes no such flag and always
    // returns the way back.
    EXPECT_EQ(press.pressDown(false), (ScaleAnimation { 0.97, 0.14 }));
    EXPECT_EQ(press.pressDown(true), std::nullopt);
    EXPECT_EQ(press.pressUp(), (ScaleAnimation { 1, 0.14 }));
}

TEST(ChannelTileHighlight, EnabledTileFollowsTheHighlight)
{
    ChannelTileHighlight tile;
    // The three flags are the highlight, whether the tile is enabled, and reduce motion, as the
    // cases in this file use them.
    EXPECT_EQ(tile.setHighlighted(true, true, false), (ScaleAnimation { 0.96, 0.15 }));
    EXPECT_EQ(tile.scale(), 0.96);
    EXPECT_EQ(tile.setHighlighted(false, true, false), (ScaleAnimation { 1, 0.15 }));
    EXPECT_EQ(tile.scale(), 1);
}

TEST(ChannelTileHighlight, DisabledOrReduceMotionTileIgnoresTheHighlight)
{
    ChannelTileHighlight tile;
    EXPECT_EQ(tile.setHighlighted(true, false, false), std::nullopt);
    EXPECT_EQ(tile.setHighlighted(true, true, true), std::nullopt);
    EXPECT_EQ(tile.setHighlighted(false, true, true), std::nullopt);
    EXPECT_EQ(tile.scale(), 1);
}

TEST(ChannelTileHighlight, TileDisabledWhilePressedReturnsToFullSize)
{
    ChannelTileHighlight tile;
    ASSERT_TRUE(tile.setHighlighted(true, true, false));
    // Disabling while shrunk resets the tracked scale to 1 at once and hands back the animation
    // that gets the view there.
    EXPECT_EQ(tile.setEnabled(false), (ScaleAnimation { 1, 0.15 }));
    EXPECT_EQ(tile.scale(), 1);
    // The finger lifts on the now disabled tile: nothing left to undo.
    EXPECT_EQ(tile.setHighlighted(false, false, false), std::nullopt);
    // Disabling a tile at rest has nothing to animate.
    EXPECT_EQ(tile.setEnabled(false), std::nullopt);
    EXPECT_EQ(tile.setEnabled(true), std::nullopt);
}

TEST(ChannelTileHighlight, TileShrunkWhenReduceMotionComesOnStillReturnsOnRelease)
{
    ChannelTileHighlight tile;
    ASSERT_TRUE(tile.setHighlighted(true, true, false));
    // Once shrunk, the release animates back even with reduce motion now on, so the tile does not
    // stay at 0.96.
    EXPECT_EQ(tile.setHighlighted(false, true, true), (ScaleAnimation { 1, 0.15 }));
    EXPECT_EQ(tile.scale(), 1);
}

} // namespace
} // namespace velomi
