#include "send/KeyboardInset.h"
#include "send/MessageHeightRule.h"

#include <gtest/gtest.h>

namespace velomi {
namespace {

TEST(MessageHeightRule, GrowsFromTheMinimumToThreeLines)
{
    // Line height 20: three lines and the 68 points of insets make 128.
    const struct {
        double fit;
        std::optional<double> lineHeight;
        double height;
        bool scrolls;
    } cases[] = {
        { 40, 20.0, 96, false }, // empty or one line: the minimum
        { 96, 20.0, 96, false },
        { 110.2, 20.0, 111, false }, // the fit is rounded up
        { 128, 20.0, 128, false }, // exactly three lines
        { 128.01, 20.0, 128, true }, // beyond: capped, and the text scrolls
        { 400, 20.0, 128, true },
        { 400, 19.3, 126, true }, // 57.9 + 68 rounded up
        { 400, std::nullopt, 128, true }, // no font: 60 points stand for three lines
        { 50, 5.0, 83, false }, // a maximum below the minimum wins
        { 90, 5.0, 83, true },
    };
    for (const auto& c : cases) {
        const auto result = MessageHeightRule::evaluate(c.fit, c.lineHeight);
        EXPECT_DOUBLE_EQ(result.height, c.height) << c.fit;
        EXPECT_EQ(result.scrolls, c.scrolls) << c.fit;
    }
}

TEST(MessageHeightRule, WidthAndChangeThreshold)
{
    EXPECT_DOUBLE_EQ(MessageHeightRule::fitWidth(300, 390), 300);
    EXPECT_DOUBLE_EQ(MessageHeightRule::fitWidth(0, 390), 346); // before the first layout
    EXPECT_FALSE(MessageHeightRule::isChange(96.5, 96));
    EXPECT_FALSE(MessageHeightRule::isChange(95.5, 96));
    EXPECT_TRUE(MessageHeightRule::isChange(96.51, 96));
    EXPECT_TRUE(MessageHeightRule::isChange(128, 96));
}

TEST(KeyboardInset, CoveredHeightAboveTheSafeAreaNeverNegative)
{
    EXPECT_DOUBLE_EQ(keyboardBottomInset(844, 500, 34), 310);
    EXPECT_DOUBLE_EQ(keyboardBottomInset(844, 500), 344);
    EXPECT_DOUBLE_EQ(keyboardBottomInset(844, 844, 34), 0); // below the safe area
    EXPECT_DOUBLE_EQ(keyboardBottomInset(844, 900), 0); // off screen
}

} // namespace
} // namespace velomi
