/*
 * Snapshots the same three stops through TourSnapshots under the send prefix. It also checks that
 * every stop, built at one size and then grown, lays out as a fresh build at the grown size. Each
 * stop opens its sheet or popup on a fresh SendScreenHarness whose preferences receive the sample
 * messages.
 */
#include "SendScreenHarness.h"
#include "library/SavedMessages.h"
#include "tests/support/ResizeLayout.h"
#include "tests/support/TourSnapshots.h"

#include <functional>
#include <gtest/gtest.h>

namespace velomi::test {
namespace {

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
    // Stops run in table order, and each lambda needs only a launched harness.
    static const std::vector<Stop> table {
        { "saved-picker",
            [](SendScreenHarness& h) {
                SavedMessages::write(AppDelegate::screenshotSampleMessages(), h.driver->preferences());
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
    TourSnapshots tour(QStringLiteral(VELOMI_TOUR_DIR), QStringLiteral("send"));
    for (const auto& stop : stops()) {
        SendScreenHarness harness;
        stop.reach(harness);
        ASSERT_NE(harness.driver->presentedViewController(), nullptr) << stop.name;
        // Stops the loop when take hits a fatal assertion, since one inside a helper only returns
        // from that helper.
        ASSERT_NO_FATAL_FAILURE(tour.take(*harness.driver, stop.name));
    }
}

TEST(SendExtrasTour, EveryStopScrolledToTheBottomAndGrownLaysOutAsOneBuiltAtTheNewSize)
{
    // expectGrowsLikeFreshBuilds calls the lambda with a build size and a reader. The lambda
    // builds a harness at builtAt, reaches the stop and returns what the reader takes from the
    // driver.
    for (const auto& stop : stops())
        expectGrowsLikeFreshBuilds(stop.name, [&](Size builtAt, const auto& read) {
            SendScreenHarness harness({ QStringLiteral("whatsapp") }, builtAt);
            stop.reach(harness);
            return read(*harness.driver);
        });
}

} // namespace
} // namespace velomi::test
