/*
 * Saves one PNG of each send-screen extra into the tour directory, each reached from a fresh
 * SendScreenHarness. Each stop in the table names its file and opens its sheet or popup. The test
 * then checks that something is presented, that the image is 780 by 1688, and that it differs from
 * the previous stop's image.
 */
#include "SendScreenHarness.h"
#include "library/SavedMessages.h"

#include <QDir>
#include <QImage>
#include <functional>
#include <gtest/gtest.h>

namespace velomi::test {
namespace {

// Taps the My Messages button and advances one second so the picker is on screen before the
// snapshot.
void openSavedPicker(UITestDriver& driver)
{
    driver.tap(QStringLiteral("main.fromSavedButton"));
    driver.advance(1);
}

// The saved-message picker and the update notice, each from a fresh launch.
struct Stop {
    const char* name;
    std::function<void(SendScreenHarness&)> reach;
};

const std::vector<Stop>& stops()
{
    // Built once as a function-local static. The empty stop writes no messages, so its picker
    // shows the hint.
    static const std::vector<Stop> table {
        { "saved-picker",
            [](SendScreenHarness& h) {
                SavedMessages::write(AppDelegate::screenshotSampleMessages());
                openSavedPicker(*h.driver);
            } },
        { "saved-picker-empty", [](SendScreenHarness& h) { openSavedPicker(*h.driver); } },
        { "update-notice",
            [](SendScreenHarness& h) {
                h.sendScreen()->showMyMessagesPopup(QStringLiteral("3.1"));
                h.driver->advance(1);
            } },
    };
    return table;
}

TEST(SendExtrasTour, WritesOnePngPerScreen)
{
    const QString directory = QStringLiteral(VELOMI_TOUR_DIR);
    ASSERT_TRUE(QDir().mkpath(directory));
    QImage previous;
    for (const auto& stop : stops()) {
        SendScreenHarness harness;
        stop.reach(harness);
        ASSERT_NE(harness.driver->presentedViewController(), nullptr) << stop.name;
        const QString path = QStringLiteral("%1/send-%2.png").arg(directory, QString::fromLatin1(stop.name));
        ASSERT_TRUE(harness.driver->saveSnapshot(path)) << path.toStdString();
        const QImage image(path);
        EXPECT_EQ(image.size(), QSize(780, 1688)) << stop.name;
        // Catches two stops that render alike; for the first stop, previous is still a null
        // QImage.
        EXPECT_NE(image, previous) << stop.name;
        previous = image;
    }
}

} // namespace
} // namespace velomi::test
