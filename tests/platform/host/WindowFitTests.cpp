/*
 * Checks fittedWindowSize for a 390 × 844 wanted size and a 360 × 560 minimum. In the cases below
 * it never grows the wanted size, scales it down by one factor for both sides, raises each side to
 * the minimum separately, and keeps the wanted size when the area is zero.
 */
#include "platform/host/WindowFit.h"

#include <gtest/gtest.h>

namespace velomi {
namespace {

constexpr Size kWanted { 390, 844 };
constexpr Size kMinimum { 360, 560 };

// Screens people have: the phone-sized window must open whole, tab bar included.
TEST(WindowFit, TheFirstWindowFitsTheAvailableArea)
{
    struct Case {
        const char* screen;
        Size available;
        Size expected;
    };
    // With the 40 that the 740 → 700 case implies: 390 × 700 / 844 is about 323 wide, raised to
    // 360; a 300-wide area scales the height to about 649, and only the width is raised to 360.
    const Case cases[] = {
        { "a tall screen leaves the wanted size", { 1920, 1040 }, kWanted },
        { "exactly enough room", { 390, 884 }, kWanted },
        { "1366 x 768 with a panel", { 1366, 740 }, { 360, 700 } },
        { "1280 x 1024 at 1.5x text scaling", { 853, 682 }, { 360, 642 } },
        { "a narrow tall area keeps the proportions", { 300, 2000 }, { 360, 649 } },
        { "smaller than the minimum stays at the minimum", { 320, 480 }, kMinimum },
        { "no real screen", { 0, 0 }, kWanted },
    };
    for (const Case& c : cases) {
        const Size fitted = fittedWindowSize(kWanted, kMinimum, c.available);
        EXPECT_EQ(fitted, c.expected) << c.screen << ": " << fitted.width << " x " << fitted.height;
        // Only where the minimum height plus the allowance fits; below that the minimum wins, as
        // the 320 × 480 case gets 560 tall.
        if (c.available.height >= kMinimum.height + kTitleBarAllowance) {
            EXPECT_LE(fitted.height + kTitleBarAllowance, c.available.height) << c.screen;
        }
    }
}

} // namespace
} // namespace velomi
