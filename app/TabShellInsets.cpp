/*
 * Turns the shell's measured geometry into bottom insets for the tabs and the toast.
 */
#include "app/TabShellInsets.h"

#include <algorithm>

namespace velomi {

std::optional<double> TabShellInsets::childBottomInset(
    double viewHeight, double anchorTop, double safeAreaBottom)
{
    if (anchorTop <= 0)
        return std::nullopt;
    // For a view height of 844, anchor top 760 and safe area 34: 844 − 760 − 34 + 10 = 60.
    return std::max(0.0, viewHeight - anchorTop - safeAreaBottom + contentGap);
}

double TabShellInsets::toastBottomInset(double viewHeight, double barTop)
{
    return viewHeight - barTop + toastGap;
}

} // namespace velomi
