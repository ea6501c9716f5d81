/*
 * Sizes the message box. The fitted text height is rounded up, raised to the 96-point minimum and
 * capped at three lines plus the text insets. Differences within half a point are not treated as
 * changes.
 */
#include "send/MessageHeightRule.h"

#include <algorithm>
#include <cmath>

namespace velomi {

namespace {
// The card sits 22 points inside the screen on both sides.
constexpr double kCardMargins = 44;
} // namespace

double MessageHeightRule::fitWidth(double boxWidth, double screenWidth)
{
    // A non-positive width means the box has not been laid out yet; for example, a 390-point
    // screen gives 346.
    return boxWidth > 0 ? boxWidth : screenWidth - kCardMargins;
}

double MessageHeightRule::maximumHeight(std::optional<double> lineHeight)
{
    const double threeLines = lineHeight ? 3 * *lineHeight : fallbackThreeLines;
    // Example: a line height of 20 gives ceil(60 + 16 + 52) = 128, and with no font the fallback
    // 60 gives the same.
    return std::ceil(threeLines + textInsetTop + textInsetBottom);
}

MessageHeightRule::Result MessageHeightRule::evaluate(double fittingHeight, std::optional<double> lineHeight)
{
    const double fit = std::ceil(fittingHeight);
    const double maximum = maximumHeight(lineHeight);
    Result result;
    // With a maximum of 128, a fit of 150.2 rounds to 151, scrolls and is capped at 128. A fit of
    // 40 is raised to 96 and does not scroll.
    result.scrolls = maximum < fit;
    result.height = std::min(std::max(fit, messageMinHeight), maximum);
    return result;
}

bool MessageHeightRule::isChange(double target, double current)
{
    return std::abs(target - current) > changeThreshold;
}

} // namespace velomi
