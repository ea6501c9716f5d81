/*
 * Checks every tour stop under window resizes: for each stop a callback builds it at a requested
 * size and reads its layout, either plainly, after a resize, or after scrolling and growing, for
 * the ResizeLayout helpers to compare.
 */
#include "TourStops.h"
#include "tests/support/ResizeLayout.h"

#include <gtest/gtest.h>

using namespace velomi;
using namespace velomi::test;
using namespace velomi::tour;

namespace {

TEST(ResizeTour, EveryScreenResizedLaysOutAsOneBuiltAtTheNewSize)
{
    for (const auto& stop : stops())
        expectResizesLikeFreshBuilds(stop.name, [&](Size builtAt, std::optional<Size> resizeTo) {
            UITestOptions options = tourOptions();
            options.windowSize = builtAt;
            UITestDriver driver(options);
            driver.launch(stop.makeDelegate());
            stop.reach(driver);
            // Each call launches a new driver, so every size is reached from a fresh launch and no
            // window is reused.
            return layoutAfterResize(driver, resizeTo);
        });
}

TEST(ResizeTour, EveryScreenScrolledToTheBottomAndGrownLaysOutAsOneBuiltAtTheNewSize)
{
    for (const auto& stop : stops())
        expectGrowsLikeFreshBuilds(stop.name, [&](Size builtAt, const auto& read) {
            UITestOptions options = tourOptions();
            options.windowSize = builtAt;
            UITestDriver driver(options);
            driver.launch(stop.makeDelegate());
            stop.reach(driver);
            return read(driver);
        });
}

} // namespace
