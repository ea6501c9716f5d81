/*
 * Launches every tour stop in a fresh driver and reaches its screen; one test saves each as a
 * numbered PNG and checks its pixel size, the other compares each in-memory snapshot with the
 * previous stop's.
 */
#include "TourStops.h"
#include "platform/host/UITestDriver.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

using namespace velomi;
using namespace velomi::tour;

namespace {

TEST(Tour, WritesOnePngPerScreen)
{
    const QString directory = QStringLiteral(VELOMI_TOUR_DIR);
    ASSERT_TRUE(QDir().mkpath(directory));
    int index = 1;
    for (const auto& stop : stops()) {
        UITestDriver driver(tourOptions());
        driver.launch(stop.makeDelegate());
        stop.reach(driver);
        const QString path
            = QStringLiteral("%1/%2-%3.png").arg(directory).arg(index++, 2, 10, QChar('0')).arg(stop.name);
        ASSERT_TRUE(driver.saveSnapshot(path)) << path.toStdString();
        const QImage image(path);
        EXPECT_EQ(image.size(), QSize(780, 1688)) << stop.name;
    }
}

TEST(Tour, EveryStopShowsSomethingNew)
{
    // A stop whose action did nothing would repeat the previous picture.
    QImage previous;
    for (const auto& stop : stops()) {
        UITestDriver driver(tourOptions());
        driver.launch(stop.makeDelegate());
        stop.reach(driver);
        const QImage image = driver.snapshot();
        EXPECT_NE(image, previous) << stop.name;
        previous = image;
    }
}

} // namespace
