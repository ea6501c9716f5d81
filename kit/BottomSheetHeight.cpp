/*
 * Pure arithmetic for the sheet's height: the width to measure at, the sum of measured parts and
 * fixed gaps, and the capped detent.
 */
#include "kit/BottomSheetHeight.h"

#include <algorithm>

namespace velomi {

double BottomSheetHeight::contentWidth(double viewWidth, double screenWidth)
{
    // A width of zero or less means the view has not been laid out yet; a 390-point screen then
    // gives 390 - 40 = 350.
    const double width = viewWidth > 0 ? viewWidth : screenWidth;
    return width - 2 * kSideInset;
}

double BottomSheetHeight::preferred(
    std::optional<double> titleHeight, std::optional<double> subtitleHeight, double bodyHeight)
{
    // The fixed top part is 8 + 5 + 14 = 27 points; title 24, subtitle 18 and body 200 give 51 +
    // 20 + 10 + 200 + 26 = 307.
    const double title = kGrabberTop + kGrabberHeight + kTitleGap + titleHeight.value_or(0);
    const double subtitle = subtitleHeight ? *subtitleHeight + kSubtitleGap : 0;
    return title + subtitle + kBodyGap + bodyHeight + kBodyBottom;
}

double BottomSheetHeight::detent(double maximumDetentValue, std::optional<double> preferredHeight)
{
    if (!preferredHeight)
        return kOrphanFraction * maximumDetentValue;
    return std::min(kMaximumFraction * maximumDetentValue, *preferredHeight);
}

} // namespace velomi
