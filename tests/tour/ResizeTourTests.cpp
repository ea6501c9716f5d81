#include "TourStops.h"
#include "tests/support/ResizeLayout.h"

#include <gtest/gtest.h>

using namespace velomi;
using namespace velomi::test;
using namespace velomi::tour;

namespace {

TEST(ResizeTour, EveryScreenResizedLaysOutAsOneBuiltAtTheNewSize)
{
    for (const auto& stop : stops()) {
        for (const Size size : kResizeSizes) {
            SCOPED_TRACE(QStringLiteral("%1 at %2 x %3")
                             .arg(stop.name)
                             .arg(size.width)
                             .arg(size.height)
                             .toStdString());
            Layout resized;
            {
                UITestDriver driver(tourOptions());
                driver.launch(stop.makeDelegate());
                stop.reach(driver);
                driver.settle();
                driver.window()->resize(size);
                driver.settle();
                resized = layoutOf(driver);
            }
            UITestOptions options = tourOptions();
            options.windowSize = size;
            UITestDriver fresh(options);
            fresh.launch(stop.makeDelegate());
            stop.reach(fresh);
            fresh.settle();
            expectSameLayout(resized, layoutOf(fresh));
        }
    }
}

} // namespace
