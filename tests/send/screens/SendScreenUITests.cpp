/*
 * UI tests for the send screen against a SendScreenHarness that records opened links and the
 * sheets its presenter shows. SendScreenUITest gives each test a new harness, plus helpers that
 * find the country picker, check the WhatsApp and SMS tiles, and fill the form through the
 * picker's search, the phone field and the message view. Tests that expect +49 and enabled tiles
 * must call fillTheForm first. NotInstalledUITest empties the openable schemes and switches the
 * business tile on in its constructor, so its tests meet the not-installed alert and check its
 * buttons, its keys and what each choice shows.
 */
#include "SendScreenHarness.h"
#include "kit/ChannelTileView.h"
#include "kit/PreferenceKeys.h"
#include "platform/controllers/AlertController.h"
#include "platform/foundation/Preferences.h"
#include "platform/host/Window.h"
#include "platform/ui/Label.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SearchBarTextField.h"
#include "platform/ui/TextView.h"
#include "send/CountryPickerSheetViewController.h"
#include "send/FormTextField.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace velomi::test {
namespace {

// Identifiers the driver looks views up by in tap, find and exists.
const QString kCodeField = QStringLiteral("main.countryCodeField");
const QString kPhoneField = QStringLiteral("main.phoneField");
const QString kMessage = QStringLiteral("main.messageTextView");
const QString kWhatsapp = QStringLiteral("main.sendWAButton");
const QString kSms = QStringLiteral("main.sendSMSButton");
const QString kBusiness = QStringLiteral("main.sendWABusinessButton");

// Builds the expected flag text by shifting each ASCII character of region by a fixed offset into
// one Unicode scalar. For example, "US" gives 'U' (85) + 127397 = 127482, followed by 'S' (83) +
// 127397 = 127480.
QString flagOf(const char* region)
{
    QString flag;
    for (const char* c = region; *c; ++c) {
        const char32_t scalar = static_cast<char32_t>(*c) + 127397;
        flag += QString::fromUcs4(&scalar, 1);
    }
    return flag;
}

class SendScreenUITest : public ::testing::Test {
protected:
    UITestDriver& driver() { return *harness.driver; }

    std::shared_ptr<CountryPickerSheetViewController> picker()
    {
        return std::dynamic_pointer_cast<CountryPickerSheetViewController>(
            driver().presentedViewController());
    }

    // Covers only the WhatsApp and SMS tiles, not the business tile. A tile that is not found
    // fails the expectation and makes the result false instead of being dereferenced; the result
    // is true only if both tiles are found and enabled.
    bool tilesEnabled()
    {
        bool all = true;
        for (const auto& id : { kWhatsapp, kSms }) {
            const auto tile = driver().find(id);
            EXPECT_NE(tile, nullptr) << id.toStdString();
            all = all && tile && UITestDriver::isEnabled(*tile);
        }
        return all;
    }

    // Picks Germany by searching, types a number with blanks and brackets and a two-line message
    // with an emoji.
    void fillTheForm()
    {
        ASSERT_TRUE(driver().tap(kCodeField));
        ASSERT_NE(picker(), nullptr);
        // picker() is read again after the tap, because the sheet only exists once the code field
        // has been tapped.
        ASSERT_TRUE(driver().tap(picker()->searchBar->searchTextField()));
        driver().typeText(QStringLiteral("germ"));
        // Tapping the Germany row picks it; advance(1) lets the sheet go away, and the next line
        // checks that nothing is still presented.
        ASSERT_TRUE(driver().tapLabel(QStringLiteral("Germany")));
        driver().advance(1);
        ASSERT_EQ(driver().presentedViewController(), nullptr);

        ASSERT_TRUE(driver().tap(kPhoneField));
        driver().typeText(QStringLiteral("(030) 1234 567"));
        ASSERT_TRUE(driver().tap(kMessage));
        driver().typeText(QStringLiteral("Hi there,"));
        driver().pressKey(Qt::Key_Return);
        // The trailing space stays in the message view but is trimmed from what WhatsApp and SMS
        // receive, as the send test shows.
        driver().typeText(QString::fromUtf16(u"see you \U0001F600 "));
    }

    // Built anew for each test by the fixture, so every test starts from a fresh launch of the
    // screen.
    SendScreenHarness harness;
};

TEST_F(SendScreenUITest, StartsWithTheRegionsCodeAndDisabledTiles)
{
    const auto screen = harness.sendScreen();
    // The start state is +1 with the US flag, no enabled tile, the hint asking for a number, a
    // visible placeholder, and a message box 96 high.
    EXPECT_EQ(screen->codeField()->text(), "+1");
    EXPECT_EQ(screen->flagLabel()->text(), flagOf("US"));
    EXPECT_FALSE(tilesEnabled());
    EXPECT_EQ(screen->hintLabel()->text(), "Enter a phone number to choose an app.");
    EXPECT_FALSE(screen->placeholderLabel()->isHidden());
    EXPECT_DOUBLE_EQ(screen->messageHeight(), 96);
    // The business tile is off until the settings switch it on.
    EXPECT_EQ(driver().find(QStringLiteral("main.sendWABusinessButton")), nullptr);
    for (const char* id : { "main.countryCodeField", "main.phoneField", "main.messageTextView",
             "main.sendSMSButton", "main.sendWAButton", "main.fromSavedButton" })
        EXPECT_TRUE(driver().exists(QString::fromLatin1(id))) << id;
}

TEST_F(SendScreenUITest, PickerMarksTheCurrentCodeAndFiltersBySearch)
{
    ASSERT_TRUE(driver().tap(kCodeField));
    const auto sheet = picker();
    ASSERT_NE(sheet, nullptr);
    // The sheet opens with the field's current code marked and nothing filtered yet.
    EXPECT_EQ(sheet->selectedCallingCode(), "+1");
    EXPECT_EQ(sheet->filteredCountries().size(), sheet->allCountries().size());
    EXPECT_GT(sheet->allCountries().size(), 200);

    ASSERT_TRUE(driver().tap(sheet->searchBar->searchTextField()));
    // Searching by digits matches any calling code that contains them, so "49" also finds codes
    // such as 249.
    driver().typeText(QStringLiteral("49"));
    QStringList regions;
    for (const auto& country : sheet->filteredCountries())
        regions.append(country.regionCode);
    EXPECT_TRUE(regions.contains("DE"));
    EXPECT_TRUE(regions.contains("SD")); // 249

    // Done reports nothing: the field keeps its code.
    ASSERT_TRUE(driver().tapLabel(QStringLiteral("Done")));
    driver().advance(1);
    EXPECT_EQ(driver().presentedViewController(), nullptr);
    EXPECT_EQ(harness.sendScreen()->codeField()->text(), "+1");
}

TEST_F(SendScreenUITest, WhatsappOpensTheExactChatLinkAndSmsGetsTheTrimmedMessage)
{
    fillTheForm();
    const auto screen = harness.sendScreen();
    EXPECT_EQ(screen->codeField()->text(), "+49");
    EXPECT_EQ(screen->flagLabel()->text(), flagOf("DE"));
    EXPECT_EQ(screen->phoneField()->text(), "(030) 1234 567");
    EXPECT_EQ(screen->messageView()->text(), QString::fromUtf16(u"Hi there,\nsee you \U0001F600 "));
    EXPECT_TRUE(tilesEnabled());
    EXPECT_EQ(screen->hintLabel()->text(), "Choose an app and open the chat.");
    EXPECT_TRUE(screen->placeholderLabel()->isHidden());
    // Two lines of text make the message box grow past its empty height of 96.
    EXPECT_GT(screen->messageHeight(), 96);

    ASSERT_TRUE(driver().tap(kWhatsapp));
    // "+49" and "(030) 1234 567" become 49301234567: digits only, without the 0 that follows the
    // country code. The text is percent-encoded, with the line break as %0A and the emoji as its
    // UTF-8 bytes, and the trailing space is dropped.
    EXPECT_EQ(harness.openedLinks(),
        QStringList({ "https://wa.me/49301234567?text=Hi%20there,%0Asee%20you%20%F0%9F%98%80" }));

    ASSERT_TRUE(driver().tap(kSms));
    // SMS opens no link; it shows one composer sheet through the presenter, with the same number
    // and the trimmed text.
    ASSERT_EQ(harness.presenter->shown.size(), 1u);
    const StandInSheet& composer = harness.presenter->shown[0].sheet;
    EXPECT_EQ(composer.kind, StandInSheet::Kind::MessageComposer);
    EXPECT_EQ(composer.title, "To: +49301234567");
    EXPECT_EQ(composer.message, QString::fromUtf16(u"Hi there,\nsee you \U0001F600"));
}

// No program for WhatsApp Business links: its tile gets the alert.
class NotInstalledUITest : public SendScreenUITest {
protected:
    NotInstalledUITest()
    {
        // No scheme is openable, so no program is found for the business tile's link.
        harness.opener->setOpenableSchemes({});
        driver().preferences().setBool(QString::fromLatin1(PreferenceKeys::addWhatsappBusiness), true);
        // The tile follows the setting when the screen appears again.
        EXPECT_TRUE(driver().tapLabel(QStringLiteral("Settings")));
        EXPECT_TRUE(driver().tapLabel(QStringLiteral("Send")));
    }

    // Null when nothing is presented or the presented controller is not an alert.
    std::shared_ptr<AlertController> alert()
    {
        return std::dynamic_pointer_cast<AlertController>(driver().presentedViewController());
    }
};

TEST_F(NotInstalledUITest, AlertOffersDownloadSmsAndCancel)
{
    fillTheForm();
    ASSERT_TRUE(driver().tap(kBusiness));
    ASSERT_NE(alert(), nullptr);
    // The title uses a typographic apostrophe, so it is built from UTF-8.
    EXPECT_EQ(alert()->alertTitle(), QString::fromUtf8("WhatsApp isn’t installed"));
    EXPECT_EQ(alert()->message(), "Download WhatsApp and try again, or use SMS instead.");
    QStringList titles;
    for (const auto& action : alert()->actions()) {
        titles.append(action->title());
        // Every action, Cancel included, keeps the default style.
        EXPECT_EQ(action->style(), AlertActionStyle::Default);
    }
    EXPECT_EQ(titles, QStringList({ "Download", "SMS", "Cancel" }));
    // Showing the alert opens nothing by itself.
    EXPECT_TRUE(harness.openedLinks().isEmpty());

    // Cancel: nothing.
    ASSERT_TRUE(driver().tapLabel(QStringLiteral("Cancel")));
    driver().advance(1);
    EXPECT_EQ(driver().presentedViewController(), nullptr);
    // Cancel closes the alert and shows no sheet.
    EXPECT_TRUE(harness.presenter->shown.empty());

    // Download: the store sheet of WhatsApp Business, once it has loaded.
    ASSERT_TRUE(driver().tap(kBusiness));
    ASSERT_TRUE(driver().tapLabel(QStringLiteral("Download")));
    driver().advance(1);
    ASSERT_EQ(harness.presenter->shown.size(), 1u);
    EXPECT_EQ(harness.presenter->shown[0].sheet.kind, StandInSheet::Kind::StoreProduct);
    // The store sheet's message must carry this product identifier; the full message is printed if
    // it does not.
    EXPECT_TRUE(harness.presenter->shown[0].sheet.message.contains("1386412985"))
        << harness.presenter->shown[0].sheet.message.toStdString();

    // SMS: the composer with the number and no body, although a message was typed.
    ASSERT_TRUE(driver().tap(kBusiness));
    ASSERT_TRUE(driver().tapLabel(QStringLiteral("SMS")));
    driver().advance(1);
    ASSERT_EQ(harness.presenter->shown.size(), 2u);
    EXPECT_EQ(harness.presenter->shown[1].sheet.kind, StandInSheet::Kind::MessageComposer);
    EXPECT_EQ(harness.presenter->shown[1].sheet.title, "To: +49301234567");
    // The composer gets the number but an empty body.
    EXPECT_EQ(harness.presenter->shown[1].sheet.message, "");
}

// The alert takes the keyboard as it arrives: Return chooses its first button, Escape its Cancel
// (which keeps the default style).
TEST_F(NotInstalledUITest, ReturnAndEscapeWorkWithoutTabbingFirst)
{
    fillTheForm();
    ASSERT_TRUE(driver().tap(kBusiness));
    ASSERT_NE(alert(), nullptr);
    // Escape right away closes the alert as Cancel does, with no sheet shown.
    driver().pressKey(Qt::Key_Escape);
    driver().advance(1);
    EXPECT_EQ(driver().presentedViewController(), nullptr);
    EXPECT_TRUE(harness.presenter->shown.empty());

    ASSERT_TRUE(driver().tap(kBusiness));
    ASSERT_NE(alert(), nullptr);
    // Focus starts on Download, so Return picks that first button and shows the store sheet.
    const auto focused = driver().focusedView();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->accessibilityLabel(), "Download");
    driver().pressKey(Qt::Key_Return);
    driver().advance(1);
    EXPECT_EQ(driver().presentedViewController(), nullptr);
    ASSERT_EQ(harness.presenter->shown.size(), 1u);
    EXPECT_EQ(harness.presenter->shown[0].sheet.kind, StandInSheet::Kind::StoreProduct);
}

} // namespace
} // namespace velomi::test
