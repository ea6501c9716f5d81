/*
 * Takes the library through a fixed list of stops, each rebuilt from a fresh LibraryHarness using
 * the app's own template resources and English translations. One test saves a PNG per stop into
 * the tour directory and requires each picture to differ from the one before. Two others compare
 * each stop, after a resize or after scrolling to the bottom and growing, with a fresh build at
 * the new size. The last compares the category counts and the shown texts with what the app's
 * resources hold. Each test installs the translations first and removes them at its end.
 */
#include "LibraryHarness.h"
#include "library/Strings.h"
#include "library/TemplateCategoryRowView.h"
#include "resources/VelomiResources.h"
#include "tests/support/ResizeLayout.h"

#include <QDir>
#include <QImage>
#include <functional>
#include <gtest/gtest.h>

namespace velomi::test {
namespace {

// The library's stops of the screenshot tour, each reached from a fresh launch with the app's
// own template resources and English texts.
struct Stop {
    // Labels failures and forms the file name, as library-<name>.png.
    const char* name;
    // Seeded as stored messages before launch.
    QStringList saved;
    // Runs after launch to bring the fresh harness to this stop.
    std::function<void(LibraryHarness&)> reach;
};

const std::vector<Stop>& stops()
{
    // Built once on first call; every test walks the same stops in the same order.
    static const std::vector<Stop> table {
        { "categories", { "Sample" }, [](LibraryHarness&) {} },
        { "templates", {}, [](LibraryHarness& h) { h.open(QStringLiteral("Running Late")); } },
        { "my-messages-empty", {}, [](LibraryHarness& h) { h.open(QStringLiteral("My Messages")); } },
        { "my-messages", { "On my way, see you in ten minutes!", "Could you send me the address, please?" },
            [](LibraryHarness& h) { h.open(QStringLiteral("My Messages")); } },
        { "add-sheet", {},
            [](LibraryHarness& h) {
                h.open(QStringLiteral("My Messages"));
                // The add button opens the sheet; advance(1) lets it present before typeText sends
                // keys to it.
                h.driver->tap(QStringLiteral("messages.addButton"));
                h.driver->advance(1);
                h.driver->typeText(QStringLiteral("Happy to help, talk soon!"));
            } },
        { "swiped-row", { "On my way, see you in ten minutes!", "Could you send me the address, please?" },
            [](LibraryHarness& h) {
                h.open(QStringLiteral("My Messages"));
                const auto table = h.list()->tableView();
                // Row 0's frame in window coordinates, since swipe takes window points. The drag
                // runs from 30 points inside the right edge to 230 inside it, 200 points
                // leftwards: for a 390-wide row, x 360 to x 160.
                const Rect row = table->convert(table->rectForRow(IndexPath::forRow(0)), nullptr);
                h.driver->swipe({ row.maxX() - 30, row.midY() }, { row.maxX() - 230, row.midY() });
            } },
    };
    return table;
}

TEST(LibraryTour, WritesOnePngPerScreen)
{
    // Resources are set up before the translations are installed.
    initResources();
    ASSERT_TRUE(Strings::installTranslations(QLocale(QLocale::English)));
    // The output directory comes from a compile-time definition and is created when missing.
    const QString directory = QStringLiteral(VELOMI_TOUR_DIR);
    ASSERT_TRUE(QDir().mkpath(directory));
    QImage previous;
    for (const auto& stop : stops()) {
        // true selects the app's template resources instead of the sample ones.
        LibraryHarness harness(stop.saved, true);
        stop.reach(harness);
        // advance(2) lets the last step's animations end before the snapshot.
        harness.driver->advance(2);
        const QString path
            = QStringLiteral("%1/library-%2.png").arg(directory, QString::fromLatin1(stop.name));
        ASSERT_TRUE(harness.driver->saveSnapshot(path)) << path.toStdString();
        const QImage image(path);
        // 780 × 1688 is twice the harness's default 390 × 844 window in each dimension.
        EXPECT_EQ(image.size(), QSize(780, 1688)) << stop.name;
        // A stop whose action did nothing would repeat the previous picture.
        EXPECT_NE(image, previous) << stop.name;
        // previous starts as a null QImage, so the first stop is compared with an empty picture.
        previous = image;
    }
    Strings::removeTranslations();
}

TEST(LibraryTour, EveryStopResizedLaysOutAsOneBuiltAtTheNewSize)
{
    initResources();
    ASSERT_TRUE(Strings::installTranslations(QLocale(QLocale::English)));
    for (const auto& stop : stops()) {
        // A resize ends an open row swipe, so that stop is a different state afterwards.
        if (QLatin1String(stop.name) == QLatin1String("swiped-row"))
            continue;
        // The helper calls this with a build size and an optional size to resize to; each call
        // makes a fresh harness at builtAt, and layoutAfterResize returns the layout that gets
        // compared.
        expectResizesLikeFreshBuilds(stop.name, [&](Size builtAt, std::optional<Size> resizeTo) {
            LibraryHarness harness(stop.saved, true, builtAt);
            stop.reach(harness);
            harness.driver->advance(2);
            return layoutAfterResize(*harness.driver, resizeTo);
        });
    }
    Strings::removeTranslations();
}

TEST(LibraryTour, EveryStopScrolledToTheBottomAndGrownLaysOutAsOneBuiltAtTheNewSize)
{
    initResources();
    ASSERT_TRUE(Strings::installTranslations(QLocale(QLocale::English)));
    for (const auto& stop : stops()) {
        if (QLatin1String(stop.name) == QLatin1String("swiped-row"))
            continue;
        // read is supplied by the helper and reads the layout from the driver after the stop is
        // reached.
        expectGrowsLikeFreshBuilds(stop.name, [&](Size builtAt, const auto& read) {
            LibraryHarness harness(stop.saved, true, builtAt);
            stop.reach(harness);
            harness.driver->advance(2);
            return read(*harness.driver);
        });
    }
    Strings::removeTranslations();
}

TEST(LibraryTour, TheAppsTemplatesAreCountedAndShownInEnglish)
{
    initResources();
    ASSERT_TRUE(Strings::installTranslations(QLocale(QLocale::English)));
    {
        LibraryHarness harness({}, true);
        const auto& categories = harness.categories->categories();
        // Bounded by the row views; each row's count label must equal the number of keys readKeys
        // finds for that category's source name.
        for (std::size_t i = 0; i < harness.categories->rowViews().size(); ++i) {
            // A default-constructed TemplateResources reads the app's resources, the same ones the
            // harness uses here.
            const auto keys = TemplateResources().readKeys(categories[qsizetype(i)].sourceName);
            ASSERT_TRUE(keys) << categories[qsizetype(i)].sourceName.toStdString();
            EXPECT_EQ(harness.categories->rowViews()[i]->countLabel->text(), QString::number(keys->size()));
        }
        // Travel is opened to check how its first key is displayed.
        const auto list = harness.open(QStringLiteral("Travel"));
        ASSERT_TRUE(list);
        ASSERT_FALSE(list->messagesList.isEmpty());
        // Keys are shown through their English texts, never as keys.
        EXPECT_NE(
            list->messagesList.front(), TemplateResources().readKeys(QStringLiteral("Travel"))->front());
        // The first shown text equals templateText of the first key, while the check above proves
        // it is not the raw key.
        EXPECT_EQ(list->messagesList.front(),
            templateText(TemplateResources().readKeys(QStringLiteral("Travel"))->front()));
    }
    Strings::removeTranslations();
}

} // namespace
} // namespace velomi::test
