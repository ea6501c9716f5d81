/*
 * Drives the send screen end to end and checks the links it opens: the browser fallback and alerts
 * without handlers, every link with all handlers, phone numbers in the forms people type or paste,
 * the consent-gated interstitial on every second browser send, and a region named by a number. The
 * helpers below pick a country through the picker's search, fill the phone and message, and switch
 * on the Business tile, all by taps and typing on the driver.
 */
#include "LiveLaunchHarness.h"
#include "kit/PreferenceKeys.h"
#include "platform/controllers/AlertController.h"
#include "platform/foundation/Preferences.h"
#include "platform/foundation/SystemLog.h"
#include "platform/ui/Label.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SearchBarTextField.h"
#include "send/CountryPickerSheetViewController.h"
#include "send/FormTextField.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

// The send road on the two desktops it meets: a stock one (a browser, no program for
// "whatsapp:" or "sms:" links) and one with a program for every link.

namespace velomi::test {
namespace {

const QString kWhatsapp = QStringLiteral("main.sendWAButton");
const QString kBusiness = QStringLiteral("main.sendWABusinessButton");
const QString kSms = QStringLiteral("main.sendSMSButton");

// Null when nothing, or something other than an alert, is presented.
std::shared_ptr<AlertController> alertOnScreen(UITestDriver& driver)
{
    return std::dynamic_pointer_cast<AlertController>(driver.presentedViewController());
}

QStringList actionTitles(const AlertController& alert)
{
    QStringList titles;
    for (const auto& action : alert.actions())
        titles.append(action->title());
    return titles;
}

// Chooses the country through the picker's search, as a person does.
void pickCountry(UITestDriver& driver, const QString& name)
{
    ASSERT_TRUE(driver.tap(QStringLiteral("main.countryCodeField")));
    const auto picker
        = std::dynamic_pointer_cast<CountryPickerSheetViewController>(driver.presentedViewController());
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(driver.tap(picker->searchBar->searchTextField()));
    driver.typeText(name);
    ASSERT_TRUE(driver.tapLabel(name));
    driver.advance(1);
    ASSERT_EQ(driver.presentedViewController(), nullptr);
}

// The message is typed only when given, so a phone-only fill leaves the box empty.
void fill(UITestDriver& driver, const QString& phone, const QString& message = {})
{
    ASSERT_TRUE(driver.tap(QStringLiteral("main.phoneField")));
    driver.typeText(phone);
    if (!message.isEmpty()) {
        ASSERT_TRUE(driver.tap(QStringLiteral("main.messageTextView")));
        driver.typeText(message);
    }
}

// Switches the WhatsApp Business tile on; the screen shows it when it appears again.
void showBusinessTile(UITestDriver& driver)
{
    // The setting is written directly, then the trip to Settings and back makes the send screen
    // appear again and read it. exists confirms the tile now shows.
    driver.preferences().setBool(QString::fromLatin1(PreferenceKeys::addWhatsappBusiness), true);
    ASSERT_TRUE(driver.tapLabel(QStringLiteral("Settings")));
    ASSERT_TRUE(driver.tapLabel(QStringLiteral("Send")));
    ASSERT_TRUE(driver.exists(kBusiness));
}

TEST(SendRoad, StockDesktopOpensWhatsappInTheBrowserAndSaysWhatItCannotSend)
{
    SendScreenHarness harness(RecordingUrlOpener::stockDesktop());
    UITestDriver& driver = *harness.driver;
    pickCountry(driver, QStringLiteral("Germany"));
    // Germany's 49 plus the national 0170 number without its 0 gives 491701234567. "Hi & bye" is
    // encoded as Hi%20%26%20bye in every link.
    fill(driver, QStringLiteral("0170 1234567"), QStringLiteral("Hi & bye"));
    // Captures the system log from here on, so only lines written by the sends below are counted.
    SystemLogCapture log;

    // On the stock desktop, the WhatsApp tap opens the wa.me web link at once, with no alert.
    ASSERT_TRUE(driver.tap(kWhatsapp));
    EXPECT_EQ(alertOnScreen(driver), nullptr);
    EXPECT_EQ(harness.openedLinks(), QStringList { "https://wa.me/491701234567?text=Hi%20%26%20bye" });

    // SMS: no program for the link, so an alert says so.
    ASSERT_TRUE(driver.tap(kSms));
    auto alert = alertOnScreen(driver);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->alertTitle(), QString::fromUtf16(u"Couldn\u2019t send SMS"));
    EXPECT_EQ(alert->message(),
        "No SMS application is set up on this computer. Set one up for SMS links and try again.");
    EXPECT_EQ(actionTitles(*alert), QStringList { "OK" });
    EXPECT_TRUE(harness.presenter->shown.empty()) << "no composer";
    EXPECT_EQ(log.lines().filter(QStringLiteral("Can't send sms text!")).size(), 1);
    ASSERT_TRUE(driver.tapLabel(QStringLiteral("OK")));
    driver.advance(1);
    EXPECT_EQ(alertOnScreen(driver), nullptr);

    // WhatsApp Business needs its own program: the not-installed alert, whose SMS says the same.
    showBusinessTile(driver);
    ASSERT_TRUE(driver.tap(kBusiness));
    alert = alertOnScreen(driver);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->alertTitle(), QString::fromUtf16(u"WhatsApp isn\u2019t installed"));
    ASSERT_TRUE(driver.tapLabel(QStringLiteral("SMS")));
    driver.advance(1);
    alert = alertOnScreen(driver);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->alertTitle(), QString::fromUtf16(u"Couldn\u2019t send SMS"));
    // After the SMS fallback from the Business alert, the only opened link is still the first
    // wa.me one, and no composer appeared.
    EXPECT_EQ(harness.openedLinks().size(), 1);
    EXPECT_TRUE(harness.presenter->shown.empty());
}

TEST(SendRoad, DesktopWithEveryProgramOpensEachLink)
{
    SendScreenHarness harness(RecordingUrlOpener::everyHandler());
    UITestDriver& driver = *harness.driver;
    showBusinessTile(driver);
    pickCountry(driver, QStringLiteral("Germany"));
    fill(driver, QStringLiteral("0170 1234567"), QStringLiteral("Hi & bye"));

    ASSERT_TRUE(driver.tap(kWhatsapp));
    ASSERT_TRUE(driver.tap(kBusiness));
    ASSERT_TRUE(driver.tap(kSms));
    // SMS here goes through the composer sheet, addressed to the number with its plus. The sms:
    // link is among the opened links after the sheet's Send action runs.
    ASSERT_EQ(harness.presenter->shown.size(), 1u);
    const StandInSheet& composer = harness.presenter->shown[0].sheet;
    EXPECT_EQ(composer.kind, StandInSheet::Kind::MessageComposer);
    EXPECT_EQ(composer.title, "To: +491701234567");
    EXPECT_EQ(composer.message, "Hi & bye");
    harness.presenter->shown[0].onAction(0); // Send
    driver.settle();

    // The links follow the order of the taps: the web link for WhatsApp, the whatsapp: scheme for
    // Business, and the sms: link last.
    EXPECT_EQ(harness.openedLinks(),
        QStringList({ "https://wa.me/491701234567?text=Hi%20%26%20bye",
            "whatsapp://send?phone=491701234567&text=Hi%20%26%20bye",
            "sms:+491701234567?body=Hi%20%26%20bye" }));
}

TEST(SendRoad, NumbersAsPeopleTypeOrPasteThem)
{
    // Each case may pick a country, types the phone, and expects one number in both the wa.me link
    // and the composer title. In 1-800-FLOWERS the letters are read as keypad digits, giving
    // 3569377 for FLOWERS.
    const struct {
        const char* country; // nullptr: the region's +1
        QString phone;
        const char* number;
    } cases[] = {
        { "Germany", QStringLiteral("0170 1234567"), "491701234567" }, // national, with the trunk 0
        { "Germany", QStringLiteral("+49 170 1234567"), "491701234567" },
        { "Germany", QStringLiteral("+44 7700 900123"), "447700900123" }, // pasted, another code
        { "Germany", QStringLiteral("0049 170 1234567"), "491701234567" },
        { "Italy", QStringLiteral("06 1234 5678"), "390612345678" }, // Italy keeps its 0
        { nullptr, QStringLiteral("1-800-FLOWERS"), "18003569377" },
        { "Germany",
            QString::fromUtf16(u"\u0660\u0661\u0667\u0660 \u0661\u0662\u0663\u0664\u0665\u0666\u0667"),
            "491701234567" }, // Arabic-Indic digits
        { nullptr, QStringLiteral("12ab"), "112" }, // too short to read: the digit rule
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phone.toStdString());
        // A fresh harness per case, so no country or number carries over; the trace names the
        // typed phone in any failure.
        SendScreenHarness harness(RecordingUrlOpener::everyHandler());
        UITestDriver& driver = *harness.driver;
        if (c.country)
            pickCountry(driver, QString::fromLatin1(c.country));
        fill(driver, c.phone);
        ASSERT_TRUE(driver.tap(kWhatsapp));
        ASSERT_TRUE(driver.tap(kSms));
        EXPECT_EQ(harness.openedLinks(), QStringList { QStringLiteral("https://wa.me/") + c.number });
        ASSERT_EQ(harness.presenter->shown.size(), 1u);
        EXPECT_EQ(harness.presenter->shown[0].sheet.title, QStringLiteral("To: +") + c.number);
    }
}

// With ads on and consent required, no interstitial loads until the consent form's first action is
// taken. After that, browser sends alternate: the first opens the chat at once, the second waits
// for the ad to close, and the third opens without one.
TEST(SendRoad, EverySecondBrowserSendPassesThroughTheConsentGatedInterstitial)
{
    LiveLaunchHarness harness({}, /*showAds=*/true);
    harness.opener->setOpenableSchemes({}); // a stock desktop
    UITestDriver& driver = *harness.driver;
    EXPECT_FALSE(harness.sendScreen()->loadedInterstitial()) << "no ad before consent";
    const auto forms = harness.shownSheets(StandInSheet::Kind::ConsentForm);
    ASSERT_EQ(forms.size(), 1u);
    forms.front()->onAction(0);
    driver.settle();
    ASSERT_TRUE(harness.sendScreen()->loadedInterstitial());

    pickCountry(driver, QStringLiteral("Germany"));
    fill(driver, QStringLiteral("0170 1234567"), QStringLiteral("Hi"));
    const QString link = QStringLiteral("https://wa.me/491701234567?text=Hi");
    const auto interstitials
        = [&harness] { return harness.shownSheets(StandInSheet::Kind::Interstitial).size(); };

    ASSERT_TRUE(driver.tap(kWhatsapp));
    EXPECT_EQ(interstitials(), 0u);
    EXPECT_EQ(harness.opener->openedUrls(), QList<QUrl> { QUrl(link) });

    ASSERT_TRUE(driver.tap(kWhatsapp));
    ASSERT_EQ(interstitials(), 1u);
    EXPECT_EQ(harness.opener->openedUrls().size(), 1) << "the chat waits for the ad";
    // The ad's first action closes it, and settle lets the waiting chat open.
    harness.shownSheets(StandInSheet::Kind::Interstitial).back()->onAction(0);
    driver.settle();
    EXPECT_EQ(harness.opener->openedUrls(), (QList<QUrl> { QUrl(link), QUrl(link) }));

    ASSERT_TRUE(driver.tap(kWhatsapp));
    EXPECT_EQ(interstitials(), 1u);
    EXPECT_EQ(harness.opener->openedUrls().size(), 3);
}

// A region given as digits gets no calling code and the flag label's no-region symbol. Without a
// code, a national number leaves WhatsApp disabled.
TEST(SendRoad, RegionNamedByANumberCountsAsNoRegion)
{
    // Qt's territory code for es_419 (Latin America).
    SendScreenHarness harness(SendScreenHarness::Region { QStringLiteral("419") });
    ASSERT_TRUE(harness.driver->tapLabel(QStringLiteral("Settings")));
    ASSERT_TRUE(harness.driver->tapLabel(QStringLiteral("Send")));
    const auto screen = harness.sendScreen();
    EXPECT_EQ(screen->codeField()->text(), "");
    EXPECT_EQ(screen->flagLabel()->text(), QString::fromUtf16(u"\U0001F310"));
    fill(*harness.driver, QStringLiteral("0170 1234567"));
    EXPECT_FALSE(UITestDriver::isEnabled(*harness.driver->find(kWhatsapp)));
}

} // namespace
} // namespace velomi::test
