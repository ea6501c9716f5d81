#include "app/TabShellInsets.h"

#include <gtest/gtest.h>

namespace velomi {
namespace {

TEST(TabShellInsets, ContentEndsTenPointsAboveTheAnchor)
{
    const struct {
        double viewHeight;
        double anchorTop;
        double safeBottom;
        std::optional<double> inset;
    } cases[] = {
        { 844, 0, 34, std::nullopt }, // no layout yet: nothing written
        { 844, -5, 0, std::nullopt }, { 844, 740, 34, 80 }, // 844 - 740 - 34 + 10
        { 844, 740, 0, 114 }, { 844, 690, 34, 130 }, // a banner slot of 42 shown 8 above the bar: 50 more
        { 844, 900, 0, 0 }, // never negative
    };
    for (const auto& c : cases)
        EXPECT_EQ(TabShellInsets::childBottomInset(c.viewHeight, c.anchorTop, c.safeBottom), c.inset)
            << c.anchorTop << " " << c.safeBottom;
}

TEST(TabShellInsets, ToastSitsTwelvePointsAboveTheBar)
{
    EXPECT_DOUBLE_EQ(TabShellInsets::toastBottomInset(844, 740), 116);
}

} // namespace
} // namespace velomi
