/*
 * Checks how the send screen behaves and is laid out after a real launch: title wrapping, enabling
 * the tiles from the phone text, growth of the message box, keyboard insets and dismissal, the
 * Business tile setting, persistence of the country code, and scrolling when the tab is tapped.
 * Each test uses a fresh harness and acts through the UI driver, or calls the screen's delegate
 * methods directly where a sheet would be needed. Preferences changed during a test only take
 * effect after reappear() takes the screen through another appearance. A separate test counts
 * rating prompt checks through a recording subclass.
 */
#include "SendScreenHarness.h"
#include "app/FloatingTabBar.h"
#include "kit/ChannelTileView.h"
#include "kit/PreferenceKeys.h"
#include "platform/foundation/Preferences.h"
#include "platform/graphics/Font.h"
#include "platform/host/Window.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextView.h"
#include "send/CountryPickerSheetViewController.h"
#include "send/FormTextField.h"
#include "services/RatingPrompt.h"
#include "tests/support/QtPrinters.h"

#include <cmath>
#include <gtest/gtest.h>

namespace velomi::test {
namespace {

class SendScreenBehaviourTest : public ::testing::Test {
protected:
    UITestDriver& driver() { return *harness.driver; }
    // Fetched from the harness on every call, so it always names the screen the tab shell holds at
    // that moment.
    std::shared_ptr<send::ViewController> screen() { return harness.sendScreen(); }
    bool tileEnabled(const char* id)
    {
        // An identifier that matches no view counts as disabled, so a missing tile reads as off.
        const auto tile = driver().find(QString::fromLatin1(id));
        return tile && UITestDriver::isEnabled(*tile);
    }
    // Leaves the send tab and comes back, so that the screen appears again.
    void reappear()
    {
        // A failed tap returns only from this helper, leaving the screen on whichever tab it
        // reached.
        ASSERT_TRUE(driver().tapLabel(QStringLiteral("Settings")));
        ASSERT_TRUE(driver().tapLabel(QStringLiteral("Send")));
    }

    SendScreenHarness harness;
};

TEST_F(SendScreenBehaviourTest, WrappingTitleGetsTheHeightOfItsLines)
{
    const auto title = screen()->titleLabel();
    // The half-point margin absorbs rounding between the laid-out frame and the intrinsic height.
    EXPECT_GE(title->frame().height() + 0.5, title->intrinsicContentSize().height);
    EXPECT_GT(title->frame().height(), title->font().lineHeight() * 1.5); // two lines at this width
}

TEST_F(SendScreenBehaviourTest, PhoneTextDecidesTheTiles)
{
    ASSERT_TRUE(driver().tap(QStringLiteral("main.phoneField")));
    // Plus signs, brackets, blanks, a dash and letters are not digits, so none of them enables the
    // tiles.
    driver().typeText(QStringLiteral("+ ( )-abc"));
    EXPECT_FALSE(tileEnabled("main.sendWAButton"));
    // A single digit from another script counts as a digit and enables both tiles.
    driver().typeText(QString::fromUtf16(u"\u0661")); // an Arabic-Indic one
    EXPECT_TRUE(tileEnabled("main.sendWAButton"));
    EXPECT_TRUE(tileEnabled("main.sendSMSButton"));
    EXPECT_FALSE(driver()
                     .find(QStringLiteral("main.sendWAButton"))
                     ->accessibilityTraits()
                     .contains(AccessibilityTrait::NotEnabled));

    // The clear button empties the field as an edit: the tiles follow.
    const auto field = screen()->phoneField();
    ASSERT_TRUE(field->isClearButtonVisible());
    const Rect clear = field->clearButtonRect(field->bounds());
    // Converting to the nil view gives the point in window coordinates, which tapAt expects.
    driver().tapAt(field->convert(clear.center(), nullptr));
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(tileEnabled("main.sendWAButton"));
    EXPECT_TRUE(driver()
                    .find(QStringLiteral("main.sendWAButton"))
                    ->accessibilityTraits()
                    .contains(AccessibilityTrait::NotEnabled));
    // Once the field is empty, the hint asks for a number again.
    EXPECT_EQ(screen()->hintLabel()->text(), "Enter a phone number to choose an app.");
}

TEST_F(SendScreenBehaviourTest, MessageBoxGrowsToThreeLinesThenScrolls)
{
    const auto message = screen()->messageView();
    // The height cap is three line heights plus fixed amounts of 16 and 52, rounded up. With a
    // line height of 20 that is ceil(60 + 68) = 128.
    const double maximum = std::ceil(3 * message->font().lineHeight() + 16 + 52);
    ASSERT_TRUE(driver().tap(QStringLiteral("main.messageTextView")));
    driver().typeText(QStringLiteral("   "));
    EXPECT_TRUE(screen()->placeholderLabel()->isHidden()); // blanks are text
    // Three blanks still fit on one line, which is the box's starting height of 96.
    EXPECT_DOUBLE_EQ(screen()->messageHeight(), 96);

    driver().pressKey(Qt::Key_Return);
    driver().typeText(QStringLiteral("two"));
    driver().advance(1);
    const double twoLines = screen()->messageHeight();
    EXPECT_GT(twoLines, 96);
    EXPECT_FALSE(message->isScrollEnabled());

    // Three more lines make five in all, past the cap, so the box stops growing and starts
    // scrolling instead.
    for (int line = 0; line < 3; ++line) {
        driver().pressKey(Qt::Key_Return);
        driver().typeText(QStringLiteral("more"));
    }
    driver().advance(1);
    EXPECT_DOUBLE_EQ(screen()->messageHeight(), maximum);
    EXPECT_TRUE(message->isScrollEnabled());
    EXPECT_NEAR(message->frame().height(), maximum, 0.01);
}

TEST_F(SendScreenBehaviourTest, GrowthAnimatesUnlessReduceMotionIsOn)
{
    const auto message = screen()->messageView();
    for (const bool reduceMotion : { false, true }) {
        driver().context().accessibility->reduceMotion = reduceMotion;
        // The text alternates between two lines and one, so every pass makes a change of height
        // that either animates or doesn't.
        message->setText(reduceMotion ? QStringLiteral("one") : QStringLiteral("one\ntwo"));
        screen()->textViewDidChange(*message); // what an edit by the user runs
        EXPECT_EQ(message->hasRunningAnimations(), !reduceMotion);
        // After a second, with or without animation, the frame must have reached the height the
        // screen asked for.
        driver().advance(1);
        EXPECT_NEAR(message->frame().height(), screen()->messageHeight(), 0.01);
    }
}

TEST_F(SendScreenBehaviourTest, KeyboardInsetsTheScrollViewAboveIt)
{
    const auto scroll = screen()->scrollView();
    // Above the safe area, which the tab shell has lifted above its bar.
    const double safeBottom = screen()->view()->safeAreaInsets().bottom;
    ASSERT_GT(safeBottom, 0);
    // In the 844-point window a keyboard whose top is at 444 covers 400 points. The safe area
    // already lifts the content by safeBottom, so the inset is 400 - safeBottom.
    Keyboard::postWillChangeFrame(Rect(0, 444, 390, 400));
    EXPECT_DOUBLE_EQ(scroll->contentInset().bottom, 400 - safeBottom);
    EXPECT_DOUBLE_EQ(scroll->verticalScrollIndicatorInsets().bottom, 400 - safeBottom);
    // A keyboard whose top lies five points below the safe area's edge covers nothing the content
    // uses, so the inset drops to 0.
    Keyboard::postWillChangeFrame(Rect(0, 844 - safeBottom + 5, 390, 300)); // below the safe area
    EXPECT_DOUBLE_EQ(scroll->contentInset().bottom, 0);
    Keyboard::postWillChangeFrame(Rect(0, 600, 390, 244));
    // Hiding the keyboard resets both insets, whatever frame was reported before.
    Keyboard::postWillHide(Rect(0, 844, 390, 244));
    EXPECT_DOUBLE_EQ(scroll->contentInset().bottom, 0);
    EXPECT_DOUBLE_EQ(scroll->verticalScrollIndicatorInsets().bottom, 0);
}

TEST_F(SendScreenBehaviourTest, TapOutsideTheFieldsDismissesTheKeyboard)
{
    ASSERT_TRUE(driver().tap(QStringLiteral("main.phoneField")));
    ASSERT_TRUE(screen()->phoneField()->isFirstResponder());
    // This point lies outside both fields, and tapping it there must take focus away from the
    // phone field.
    driver().tapAt({ 195, 700 });
    EXPECT_FALSE(screen()->phoneField()->isFirstResponder());
}

TEST_F(SendScreenBehaviourTest, BusinessTileFollowsTheSettingAtTheNextAppearance)
{
    driver().preferences().setBool(QString::fromLatin1(PreferenceKeys::addWhatsappBusiness), true);
    // Setting the preference alone doesn't add the tile while the screen stays shown.
    EXPECT_EQ(driver().find(QStringLiteral("main.sendWABusinessButton")), nullptr);
    reappear();
    const auto business = driver().find(QStringLiteral("main.sendWABusinessButton"));
    ASSERT_NE(business, nullptr);
    const auto whatsapp = driver().find(QStringLiteral("main.sendWAButton"));
    const auto sms = driver().find(QStringLiteral("main.sendSMSButton"));
    // The three tiles share one width and sit in the order WhatsApp, Business, SMS.
    EXPECT_NEAR(business->frame().width(), whatsapp->frame().width(), 0.01);
    EXPECT_NEAR(sms->frame().width(), whatsapp->frame().width(), 0.01);
    EXPECT_LT(whatsapp->frame().minX(), business->frame().minX());
    EXPECT_LT(business->frame().minX(), sms->frame().minX());

    // The Business tile opens the deep link.
    ASSERT_TRUE(driver().tap(QStringLiteral("main.phoneField")));
    driver().typeText(QStringLiteral("555 0100"));
    ASSERT_TRUE(driver().tap(business));
    // The blank is dropped and the default code 1 goes in front: "555 0100" becomes 15550100.
    EXPECT_EQ(harness.openedLinks(), QStringList({ "whatsapp://send?phone=15550100" }));
}

TEST_F(SendScreenBehaviourTest, PickedCodeSurvivesAppearancesUntilTheDefaultChanges)
{
    auto picker = CountryPickerSheetViewController::create();
    // The delegate is called directly with a Germany entry, so no sheet needs to be presented.
    screen()->countryPickerDidSelect(*picker, { "Germany", "DE", "49" });
    EXPECT_EQ(screen()->codeField()->text(), "+49");
    reappear();
    // A code picked by hand survives a new appearance while the default stays the same.
    EXPECT_EQ(screen()->codeField()->text(), "+49");

    driver().preferences().setString(
        QString::fromLatin1(PreferenceKeys::defaultCountryCode), QStringLiteral(" 44 "));
    reappear();
    // A changed default replaces the picked code at the next appearance, with its blanks trimmed:
    // " 44 " becomes +44.
    EXPECT_EQ(screen()->codeField()->text(), "+44");
    EXPECT_EQ(screen()->flagLabel()->text(), QString::fromUtf16(u"\U0001F1EC\U0001F1E7"));

    // An empty code keeps every tile disabled, whatever the number.
    driver().preferences().setString(
        QString::fromLatin1(PreferenceKeys::defaultCountryCode), QStringLiteral("+"));
    // A lone plus sign leaves the field empty and changes the flag, and tiles stay disabled even
    // after digits are typed.
    reappear();
    EXPECT_EQ(screen()->codeField()->text(), "");
    EXPECT_EQ(screen()->flagLabel()->text(), QString::fromUtf16(u"\U0001F310"));
    ASSERT_TRUE(driver().tap(QStringLiteral("main.phoneField")));
    driver().typeText(QStringLiteral("123"));
    EXPECT_FALSE(tileEnabled("main.sendWAButton"));
}

TEST_F(SendScreenBehaviourTest, TappingTheSendItemScrollsTheScreenToItsTop)
{
    const auto scroll = screen()->scrollView();
    scroll->setContentOffset({ 0, 120 });
    ASSERT_TRUE(driver().tapLabel(QStringLiteral("Send")));
    // Tapping the current tab's item brings the offset back to the very top, which lies at minus
    // the adjusted top inset.
    EXPECT_EQ(scroll->contentOffset(), (Point { 0, -scroll->adjustedContentInset().top }));
}

// A prompt that only counts how often the screen asks for it to be shown.
class CountingRatingPrompt : public RatingPrompt {
public:
    void configure(const RatingPromptSettings&) override { }
    void appLaunched() override { }
    void showPromptIfNeeded() override { ++checks; }
    int checks = 0;
};

TEST(SendScreenRatingPrompt, CheckedOnceWhenTheViewLoads)
{
    const auto prompt = std::make_shared<CountingRatingPrompt>();
    {
        // The harness keeps only a weak reference to the prompt, so the prompt is owned out here
        // and outlives the scoped harness.
        SendScreenHarness harness(std::static_pointer_cast<RatingPrompt>(prompt));
        EXPECT_EQ(prompt->checks, 1);
        ASSERT_TRUE(harness.driver->tapLabel(QStringLiteral("Settings")));
        ASSERT_TRUE(harness.driver->tapLabel(QStringLiteral("Send")));
        // Coming back to the tab doesn't ask again; the single check came from the view loading.
        EXPECT_EQ(prompt->checks, 1);
    }
}

} // namespace
} // namespace velomi::test
