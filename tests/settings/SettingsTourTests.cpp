/*
 * Walks the settings screen through a fixed table of stops: the top, the scrolled bottom, the
 * country-code options, the country picker and the how-to screen. Each stop is reached from a
 * freshly built harness. The first test saves a PNG of every stop into the tour directory and
 * expects each picture to differ from the one before. The second expects each stop, reached in the
 * smallest window, scrolled down and then grown, to lay out like the same stop built at the larger
 * size.
 */
#include "SettingsHarness.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StackView.h"
#include "settings/HowToController.h"
#include "tests/support/ResizeLayout.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

namespace velomi::test {
namespace {

// Creates the tour directory when needed so the save does not fail on a missing folder; for
// example, "howto" becomes <dir>/settings-howto.png.
QString tourPath(const char* name)
{
    const QString directory = QStringLiteral(VELOMI_TOUR_DIR);
    QDir().mkpath(directory);
    return QStringLiteral("%1/settings-%2.png").arg(directory, QString::fromLatin1(name));
}

void scrollToBottom(SettingsHarness& harness)
{
    // Scrolls the view that holds the content stack, then advances the driver one step so the
    // scroll is applied before anything is read.
    harness.driver->scroll(harness.settings->contentStackView()->superview(), 900);
    harness.driver->advance(1);
}

struct Stop {
    const char* name;
    std::function<void(SettingsHarness&)> reach;
};

// A function-local static, so both tests walk the same stops in the same order.
const std::vector<Stop>& stops()
{
    static const std::vector<Stop> table {
        { "screen", [](SettingsHarness&) {} },
        { "screen-bottom", [](SettingsHarness& h) { scrollToBottom(h); } },
        { "country-code-options",
            [](SettingsHarness& h) {
                h.driver->tap(QStringLiteral("settings.defaultCountryCodeCell"));
                h.driver->advance(1);
            } },
        { "country-picker",
            [](SettingsHarness& h) {
                h.driver->tap(QStringLiteral("settings.defaultCountryCodeCell"));
                h.driver->advance(1);
                // The picker is reached through the options alert, so this stop repeats the
                // previous stop's steps and then picks an action.
                h.chooseAlertAction(QStringLiteral("Choose Country Code"));
            } },
        { "howto",
            [](SettingsHarness& h) {
                h.driver->tap(QStringLiteral("settings.howToCell"));
                h.driver->advance(1);
            } },
    };
    return table;
}

TEST(SettingsTour, WritesTheSettingsAndHowToScreens)
{
    // Starts as a null image, so the first stop is compared against an empty picture.
    QImage previous;
    for (const auto& stop : stops()) {
        SettingsHarness harness;
        stop.reach(harness);
        const QString path = tourPath(stop.name);
        // ASSERT ends the walk on a failed save, since the comparisons after it would read a file
        // that is not there.
        ASSERT_TRUE(harness.driver->saveSnapshot(path)) << path.toStdString();
        const QImage image(path);
        EXPECT_FALSE(image.isNull()) << stop.name;
        // A stop whose action did nothing would repeat the previous picture.
        EXPECT_NE(image, previous) << stop.name;
        previous = image;
    }
}

TEST(SettingsTour, EveryStopScrolledToTheBottomAndGrownLaysOutAsOneBuiltAtTheNewSize)
{
    // Each stop's reach runs in a harness built at the size the helper asks for, and the helper's
    // read callback does the settling, wheeling and resizing.
    for (const auto& stop : stops())
        expectGrowsLikeFreshBuilds(stop.name, [&](Size builtAt, const auto& read) {
            SettingsSetup setup;
            setup.windowSize = builtAt;
            SettingsHarness harness(setup);
            stop.reach(harness);
            return read(*harness.driver);
        });
}

} // namespace
} // namespace velomi::test
