#include "services/AdSize.h"

#include "services/StandInAdNetwork.h"

#include <algorithm>
#include <cmath>

namespace velomi {

namespace {
// A banner about one sixth as tall as it is wide, never smaller than the classic 50-point
// strip nor taller than a tablet's 90.
constexpr double kHeightPerWidth = 0.15;
constexpr double kMinimumHeight = 50.0;
constexpr double kMaximumHeight = 90.0;
} // namespace

AdSize AdSize::anchoredAdaptiveBanner(double width, const StandInAdNetwork& network)
{
    if (!(width > 0.0))
        return { 0.0, 0.0 };
    if (auto height = network.adaptiveBannerHeightOverride())
        return { width, *height };
    return { width, std::clamp(std::round(width * kHeightPerWidth), kMinimumHeight, kMaximumHeight) };
}

} // namespace velomi
