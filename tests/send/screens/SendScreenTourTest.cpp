#include "SendScreenHarness.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SearchBarTextField.h"
#include "send/CountryPickerSheetViewController.h"

#include <QDir>
#include <QImage>
#include <functional>
#include <gtest/gtest.h>

namespace velomi::test {
namespace {

void fillForm(UITestDriver& driver)
{
    driver.tap(QStringLiteral("main.phoneField"));
    driver.typeText(QStringLiteral("(030) 1234 567"));
    driver.tap(QStringLiteral("main.messageTextView"));
    driver.typeText(QStringLiteral("Hi there,"));
    driver.pressKey(Qt::Key_Return);
    driver.typeText(QString::fromUtf16(u"see you at 5 \U0001F600"));
    driver.pressKey(Qt::Key_Escape);
}

void openPicker(UITestDriver& driver)
{
    driver.tap(QStringLiteral("main.countryCodeField"));
    driver.advance(1);
}

// The send screen's stops of the screenshot tour, each reached from a fresh launch.
struct Stop {
    const char* name;
    QSet<QString> openableSchemes;
    std::function<void(UITestDriver&)> reach;
};

const std::vector<Stop>& stops()
{
    static const std::vector<Stop> table {
        { "empty", { "whatsapp" }, [](UITestDriver&) {} },
        { "filled", { "whatsapp" }, fillForm },
        { "country-picker", { "whatsapp" }, openPicker },
        { "country-picker-filtered", { "whatsapp" },
            [](UITestDriver& d) {
                openPicker(d);
                const auto picker = std::dynamic_pointer_cast<CountryPickerSheetViewController>(
                    d.presentedViewController());
                if (!picker)
                    return;
                d.tap(picker->searchBar()->searchTextField());
                d.typeText(QStringLiteral("uni"));
                d.advance(1);
            } },
        { "whatsapp-not-installed", {},
            [](UITestDriver& d) {
                fillForm(d);
                d.tap(QStringLiteral("main.sendWAButton"));
                d.advance(1);
            } },
    };
    return table;
}

TEST(SendScreenTour, WritesOnePngPerScreen)
{
    const QString directory = QStringLiteral(VELOMI_TOUR_DIR);
    ASSERT_TRUE(QDir().mkpath(directory));
    QImage previous;
    for (const auto& stop : stops()) {
        SendScreenHarness harness(stop.openableSchemes);
        stop.reach(*harness.driver);
        const QString path = QStringLiteral("%1/send-%2.png").arg(directory, QString::fromLatin1(stop.name));
        ASSERT_TRUE(harness.driver->saveSnapshot(path)) << path.toStdString();
        const QImage image(path);
        EXPECT_EQ(image.size(), QSize(780, 1688)) << stop.name;
        // A stop whose action did nothing would repeat the previous picture.
        EXPECT_NE(image, previous) << stop.name;
        previous = image;
    }
}

} // namespace
} // namespace velomi::test
