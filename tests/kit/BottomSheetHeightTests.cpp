#include "kit/BottomSheetHeight.h"

#include <gtest/gtest.h>

namespace velomi {
namespace {

TEST(BottomSheetHeight, SumsTheFittedPartsWithTheirGaps)
{
    // 27 + 26 + 2 + 16 + 10 + 120 + 26
    EXPECT_EQ(BottomSheetHeight::preferred(26, 16, 120), 227);
    // No subtitle: neither its height nor its gap.
    EXPECT_EQ(BottomSheetHeight::preferred(26, std::nullopt, 120), 209);
    // An empty subtitle still shows: its gap counts.
    EXPECT_EQ(BottomSheetHeight::preferred(26, 0, 120), 211);
    // A hidden title leaves the grabber's part.
    EXPECT_EQ(BottomSheetHeight::preferred(std::nullopt, std::nullopt, 0), 27 + 10 + 26);
}

TEST(BottomSheetHeight, DetentIsCappedAt86PercentAndHalfOnceTheSheetIsGone)
{
    EXPECT_EQ(BottomSheetHeight::detent(800, 227), 227);
    EXPECT_DOUBLE_EQ(BottomSheetHeight::detent(800, BottomSheetHeight::preferred(26, 16, 900)), 688);
    EXPECT_DOUBLE_EQ(BottomSheetHeight::detent(800, 688), 688);
    EXPECT_EQ(BottomSheetHeight::detent(800, std::nullopt), 400);
}

TEST(BottomSheetHeight, MeasuresAtTheScreenWidthUntilTheViewHasOne)
{
    EXPECT_EQ(BottomSheetHeight::contentWidth(0, 390), 350);
    EXPECT_EQ(BottomSheetHeight::contentWidth(-1, 390), 350);
    EXPECT_EQ(BottomSheetHeight::contentWidth(320, 390), 280);
}

} // namespace
} // namespace velomi
