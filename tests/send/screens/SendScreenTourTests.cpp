/*
 * Screenshot tour and layout checks for the send screen. A static table of stops gives each a
 * name, the URL schemes reported as openable, and a function that drives a fresh SendScreenHarness
 * into that state. Most stops are plain driver steps wrapped by steps(); sms-unavailable also sets
 * the harness's composers. Three tests reuse the table: one writes a PNG per stop, and two check
 * that a built stop, once resized or scrolled and grown, lays out as one built at the new size. A
 * fourth checks that a message line wrapping after narrowing pushes the box down.
 */
#include "SendScreenHarness.h"
#include "kit/PreferenceKeys.h"
#include "platform/foundation/Preferences.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SearchBarTextField.h"
#include "send/CountryPickerSheetViewController.h"
#include "tests/support/ResizeLayout.h"
#include "tests/support/TourSnapshots.h"

#include <functional>
#include <gtest/gtest.h>

namespace velomi::test {
namespace {

void fillForm(UITestDriver& driver)
{
    driver.tap(QStringLiteral("main.phoneField"));
    driver.typeText(QStringLiteral("(030) 1234 567"));
    // Where its first line is, as a person does: in a narrow window the middle of the empty box
    // is inside the touch area of the button below it.
    if (const auto message = driver.find(QStringLiteral("main.messageTextView")))
        driver.tapAt(message->convert(Point { 20, 20 }, nullptr));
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
    // Takes the whole harness rather than the driver, so a stop can change harness parts such as
    // composers before any steps run.
    std::function<void(SendScreenHarness&)> reach;
};

// A stop reached by a person's steps alone.
std::function<void(SendScreenHarness&)> steps(std::function<void(UITestDriver&)> reach)
{
    // Moves the driver-only function into a lambda that dereferences harness.driver, so plain step
    // lists fit the harness signature.
    return [reach = std::move(reach)](SendScreenHarness& harness) { reach(*harness.driver); };
}

const std::vector<Stop>& stops()
{
    // Built once on the first call; the table's order is the order the stops are photographed and
    // checked in.
    static const std::vector<Stop> table {
        { "empty", { "whatsapp" }, [](SendScreenHarness&) {} },
        { "filled", { "whatsapp" }, steps(fillForm) },
        { "country-picker", { "whatsapp" }, steps(openPicker) },
        { "country-picker-filtered", { "whatsapp" }, steps([](UITestDriver& d) {
             openPicker(d);
             const auto picker
                 = std::dynamic_pointer_cast<CountryPickerSheetViewController>(d.presentedViewController());
             // If something other than the picker is presented, the stop ends here, without the
             // search.
             if (!picker)
                 return;
             d.tap(picker->searchBar->searchTextField());
             d.typeText(QStringLiteral("uni"));
             d.advance(1);
         }) },
        // A stock desktop: a browser, no program for WhatsApp Business or SMS links.
        { "whatsapp-not-installed", {}, steps([](UITestDriver& d) {
             // Written to the driver's own preferences; the Settings-then-Send taps make the
             // screen appear again so the business tile follows the setting.
             d.preferences().setBool(QString::fromLatin1(PreferenceKeys::addWhatsappBusiness), true);
             d.tapLabel(QStringLiteral("Settings"));
             d.tapLabel(QStringLiteral("Send"));
             fillForm(d);
             d.tap(QStringLiteral("main.sendWABusinessButton"));
             d.advance(1);
         }) },
        { "sms-unavailable", {},
            [](SendScreenHarness& harness) {
                // Gives no answer for the sms: scheme before anything is typed, so the SMS tap
                // below meets the case where text cannot be sent.
                harness.composers->setAnswer(QStringLiteral("sms:"), std::nullopt);
                auto& d = *harness.driver;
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
        // A new harness per stop, so no typing or sheet carries over into the next picture.
        SendScreenHarness harness(stop.openableSchemes);
        stop.reach(harness);
        ASSERT_NO_FATAL_FAILURE(tour.take(*harness.driver, stop.name));
    }
}

TEST(SendScreenTour, EveryStopResizedLaysOutAsOneBuiltAtTheNewSize)
{
    for (const auto& stop : stops())
        expectResizesLikeFreshBuilds(stop.name, [&](Size builtAt, std::optional<Size> resizeTo) {
            SendScreenHarness harness(stop.openableSchemes, builtAt);
            stop.reach(harness);
            return layoutAfterResize(*harness.driver, resizeTo);
        });
}

TEST(SendScreenTour, EveryStopScrolledToTheBottomAndGrownLaysOutAsOneBuiltAtTheNewSize)
{
    for (const auto& stop : stops())
        expectGrowsLikeFreshBuilds(stop.name, [&](Size builtAt, const auto& read) {
            SendScreenHarness harness(stop.openableSchemes, builtAt);
            stop.reach(harness);
            return read(*harness.driver);
        });
}

TEST(SendScreenTour, AMessageLineThatWrapsInANarrowerWindowPushesTheBoxDown)
{
    // One line at the usual width, two once the window is narrowed.
    const auto typeMessage = [](UITestDriver& driver) {
        if (const auto message = driver.find(QStringLiteral("main.messageTextView")))
            driver.tapAt(message->convert(Point { 20, 20 }, nullptr));
        driver.typeText(QStringLiteral("Running about ten minutes late, so sorry!"));
        // settle lets the layout finish after typing, before the window is resized or measured.
        driver.settle();
    };
    // Narrow enough that the typed line wraps to two lines; the height stays as it is.
    const Size narrow { 360, 844 };
    Layout resized;
    {
        SendScreenHarness harness;
        typeMessage(*harness.driver);
        harness.driver->window()->resize(narrow);
        harness.driver->settle();
        resized = layoutOf(*harness.driver);
    }
    // Built directly at the narrow size; its layout after typing is the one the resized layout
    // must match.
    SendScreenHarness fresh({ QStringLiteral("whatsapp") }, narrow);
    typeMessage(*fresh.driver);
    expectSameLayout(resized, layoutOf(*fresh.driver));
}

} // namespace
} // namespace velomi::test
