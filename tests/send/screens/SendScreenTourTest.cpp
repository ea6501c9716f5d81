/*
 * Drives the send screen into each of six states and saves one screenshot per state. A static
 * table gives each stop a name, the URL schemes reported as openable, and a function that replays
 * a person's taps and typing on the driver. The test builds a fresh harness for every stop, runs
 * that function, and has TourSnapshots capture the driver under the stop's name.
 */
#include "SendScreenHarness.h"
#include "app/PreferenceKeys.h"
#include "platform/foundation/Preferences.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SearchBarTextField.h"
#include "send/CountryPickerSheetViewController.h"
#include "tests/support/TourSnapshots.h"

#include <functional>
#include <gtest/gtest.h>

namespace velomi::test {
namespace {

// Types a number with blanks and brackets, then a message whose Return splits it over two lines
// and whose second line ends in an emoji.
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

// advance(1) gives the driver a step to present the sheet before a caller reads
// presentedViewController or takes the picture.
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
    // Built once on the first call; the table's order is the order the pictures are taken in.
    static const std::vector<Stop> table {
        { "empty", { "whatsapp" }, [](UITestDriver&) {} },
        { "filled", { "whatsapp" }, fillForm },
        { "country-picker", { "whatsapp" }, openPicker },
        { "country-picker-filtered", { "whatsapp" },
            [](UITestDriver& d) {
                openPicker(d);
                // If something other than the picker is presented, the stop is photographed as it
                // stands, without the search.
                const auto picker = std::dynamic_pointer_cast<CountryPickerSheetViewController>(
                    d.presentedViewController());
                if (!picker)
                    return;
                d.tap(picker->searchBar()->searchTextField());
                d.typeText(QStringLiteral("uni"));
                d.advance(1);
            } },
        // A stock desktop: a browser, no program for WhatsApp Business or SMS links.
        { "whatsapp-not-installed", {},
            [](UITestDriver& d) {
                // Switches on the business tile; leaving for Settings and coming back to Send
                // makes the screen appear again and pick the setting up.
                Preferences::standard().setBool(
                    QString::fromLatin1(PreferenceKeys::addWhatsappBusiness), true);
                d.tapLabel(QStringLiteral("Settings"));
                d.tapLabel(QStringLiteral("Send"));
                fillForm(d);
                d.tap(QStringLiteral("main.sendWABusinessButton"));
                d.advance(1);
            } },
        { "sms-unavailable", {},
            [](UITestDriver& d) {
                // Clears the composer's answer for whether text can be sent, so the SMS tap below
                // meets the unavailable case.
                MessageComposer::setCanSendTextForTesting(std::nullopt);
                fillForm(d);
                d.tap(QStringLiteral("main.sendSMSButton"));
                d.advance(1);
            } },
    };
    return table;
}

TEST(SendScreenTour, WritesOnePngPerScreen)
{
    TourSnapshots tour(QStringLiteral(VELOMI_TOUR_DIR), QStringLiteral("send"));
    for (const auto& stop : stops()) {
        // A new harness per stop, so no typing, sheet or screen state from an earlier stop leaks
        // into the next picture.
        SendScreenHarness harness(stop.openableSchemes);
        stop.reach(*harness.driver);
        // A fatal failure while capturing ends the whole loop, so later stops are not
        // photographed.
        ASSERT_NO_FATAL_FAILURE(tour.take(*harness.driver, stop.name));
    }
}

} // namespace
} // namespace velomi::test
