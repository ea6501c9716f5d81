/*
 * Scales a wanted window size uniformly to fit the available area less the title-bar allowance,
 * then floors each side and raises it to the minimum.
 */
#include "platform/host/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace velomi {

Size fittedWindowSize(Size wanted, Size minimum, Size available)
{
    if (available.isEmpty() || wanted.isEmpty())
        return wanted;
    const double room = std::max(available.height - kTitleBarAllowance, 0.0);
    // The scale is capped at 1, so windows never grow. For example, wanted 1000x800 in 800x700
    // leaves 660 of room, so the scale is min(1, 0.8, 0.825) = 0.8, giving 800x640.
    const double scale = std::min({ 1.0, available.width / wanted.width, room / wanted.height });
    return { std::max(std::floor(wanted.width * scale), minimum.width),
        std::max(std::floor(wanted.height * scale), minimum.height) };
}

} // namespace velomi
