/*
 * Drives the consent flow and interstitial ads through LiveLaunchHarness, which launches the app
 * with configured consent and ad-network behaviour. The table test sets up each launch in a
 * callback before the flow starts and may answer the consent form. It then checks the logged
 * lines, the interstitial requests and the send screen's ad state. Further tests cover UI-testing
 * mode and completions that arrive after their screen is released. The InterstitialSendTest
 * fixture types a number and sends via WhatsApp to see when the impressions counter puts an ad
 * before the chat link.
 */
#include "LiveLaunchHarness.h"
#include "kit/PreferenceKeys.h"
#include "platform/foundation/Preferences.h"
#include "platform/foundation/SystemLog.h"
#include "services/InterstitialAd.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace velomi::test {
namespace {

const QString kImpressions = QString::fromLatin1(PreferenceKeys::numberOfImpressions);

// The log lines of the consent flow and the interstitial loads, in order.
QStringList adLines(const SystemLogCapture& capture)
{
    // Only consent lines and interstitial load failures are kept, in their logged order, so
    // unrelated log output cannot upset the expected lists.
    QStringList lines;
    for (const QString& line : capture.lines())
        if (line.startsWith(QStringLiteral("Consent "))
            || line.startsWith(QStringLiteral("Failed to load interstitial")))
            lines.append(line);
    return lines;
}

void storeConsentAnswer(Preferences& preferences)
{
    // A stored answer under the consent key makes the launch count as answered before.
    preferences.setString(
        QString::fromLatin1(ConsentInformation::kAnswerPreferenceKey), QStringLiteral("personalized"));
}

TEST(ConsentFlow, Outcomes)
{
    enum class Answer { None, Consent, Decline };
    const struct {
        const char* situation;
        bool answeredBefore;
        bool required;
        std::optional<QString> updateError;
        std::optional<QString> formError;
        std::optional<QString> loadError;
        Answer answer;
        size_t formsShown;
        QStringList lines;
        // The number of interstitial loads the network should have received by the end of the row,
        // including any load that follows answering the form.
        int interstitialRequests;
    } cases[] = {
        { "consent from an earlier launch", true, true, {}, {}, {}, Answer::None, 0, {}, 1 },
        { "consent not required", false, false, {}, {}, {}, Answer::None, 0, {}, 1 },
        { "form answered with consent", false, true, {}, {}, {}, Answer::Consent, 1, {}, 1 },
        // The stand-in's non-personalized answer still allows ad requests.
        { "form answered without consent", false, true, {}, {}, {}, Answer::Decline, 1, {}, 1 },
        { "form left unanswered", false, true, {}, {}, {}, Answer::None, 1, {}, 0 },
        { "update fails", false, true, "offline", {}, {}, Answer::None, 0,
            { "Consent info update error: offline" }, 0 },
        { "update fails after an earlier consent", true, true, "offline", {}, {}, Answer::None, 0,
            { "Consent info update error: offline" }, 1 },
        { "form fails", false, true, {}, "no form", {}, Answer::None, 0,
            { "Consent form presentation error: no form" }, 0 },
        { "interstitial does not load", false, false, {}, {}, "no fill", Answer::None, 0,
            { "Failed to load interstitial ad with error: no fill" }, 1 },
    };
    for (const auto& c : cases) {
        SystemLogCapture capture;
        auto loadErrors = std::make_shared<StandInLoadErrors>();
        // The form error is handed to the harness when it is built, while the other errors are set
        // in the setup callback.
        if (c.formError)
            loadErrors->consentForm = ServiceError { *c.formError };
        // The callback runs during launch, so preferences and errors are in place before the
        // consent flow starts. The false flag turns off showing ads, which per
        // AdsFlagOffKeepsTheAdButNeverShowsIt does not stop loading.
        LiveLaunchHarness harness(
            [&c](LiveLaunchHarness& launch) {
                if (c.answeredBefore)
                    storeConsentAnswer(launch.preferences());
                launch.consent->setConsentRequired(c.required);
                if (c.updateError)
                    launch.consent->setUpdateError(ServiceError { *c.updateError });
                if (c.loadError)
                    launch.adNetwork->setInterstitialError(ServiceError { *c.loadError });
            },
            false, loadErrors);
        const auto forms = harness.shownSheets(StandInSheet::Kind::ConsentForm);
        ASSERT_EQ(forms.size(), c.formsShown) << c.situation;
        if (!forms.empty() && c.answer != Answer::None) {
            // Action 0 gives consent and 1 declines; settling lets the load that follows run
            // before the checks.
            forms.front()->onAction(c.answer == Answer::Consent ? 0 : 1);
            harness.driver->settle();
        }
        const auto parameters = harness.consent->lastParameters();
        // Every row, failures included, must have sent consent parameters, and none may tag the
        // user as under the age of consent.
        ASSERT_TRUE(parameters) << c.situation;
        EXPECT_FALSE(parameters->tagForUnderAgeOfConsent) << c.situation;
        EXPECT_EQ(adLines(capture), c.lines) << c.situation;
        EXPECT_EQ(harness.adNetwork->interstitialRequestCount(), c.interstitialRequests) << c.situation;
        const auto screen = harness.sendScreen();
        EXPECT_EQ(screen->hasStartedInterstitials(), c.interstitialRequests > 0) << c.situation;
        // An ad is held only when a request was made and the row set no load error.
        EXPECT_EQ(screen->loadedInterstitial() != nullptr, c.interstitialRequests > 0 && !c.loadError)
            << c.situation;
    }
}

TEST(ConsentFlow, UITestingRequestsNothing)
{
    // Even with a stored consent answer, this harness makes no consent request and loads nothing.
    SendScreenHarness harness;
    storeConsentAnswer(harness.driver->preferences());
    harness.driver->settle();
    EXPECT_FALSE(harness.context.consent->lastParameters());
    EXPECT_EQ(harness.context.adNetwork->interstitialRequestCount(), 0);
    EXPECT_FALSE(harness.sendScreen()->loadedInterstitial());
    EXPECT_FALSE(harness.sendScreen()->hasStartedInterstitials());
}

TEST(ConsentFlow, CompletionsForAGoneScreenDoNothing)
{
    // Consent stays required and unanswered, so no first load keeps a screen alive.
    LiveLaunchHarness harness;
    // Requests made during launch are the baseline for the count at the end.
    const int requests = harness.adNetwork->interstitialRequestCount();
    SystemLogCapture capture;

    // The consent update answers after its screen has gone: no form, no log, no load.
    harness.consent->setUpdateError(ServiceError { QStringLiteral("offline") });
    auto consenting = send::ViewController::create(harness.context());
    consenting->startConsentFlow();
    // The only reference goes before settling, so the update's completion finds its screen gone.
    consenting.reset();
    harness.driver->settle();
    EXPECT_TRUE(adLines(capture).isEmpty());

    // A load that fills for a gone screen is dropped; one that fails is still logged.
    std::weak_ptr<send::ViewController> filled;
    {
        // The controller leaves scope before settling, so the filled load completes with nothing
        // to hold it.
        auto loading = send::ViewController::create(harness.context());
        filled = loading;
        loading->loadInterstitial();
    }
    harness.driver->settle();
    // A filled ad does not keep its controller alive.
    EXPECT_TRUE(filled.expired());
    EXPECT_TRUE(adLines(capture).isEmpty());
    harness.adNetwork->setInterstitialError(ServiceError { QStringLiteral("no fill") });
    // The temporary controller is released at the end of the statement, yet its failed load is
    // still logged.
    send::ViewController::create(harness.context())->loadInterstitial();
    harness.driver->settle();
    EXPECT_EQ(adLines(capture), QStringList { "Failed to load interstitial ad with error: no fill" });
    // Exactly two loads reached the network here, the filled one and the failed one; the consent
    // update that failed requested none.
    EXPECT_EQ(harness.adNetwork->interstitialRequestCount(), requests + 2);
}

class InterstitialSendTest : public ::testing::Test {
protected:
    // Consent is not required, so the first interstitial loads at launch.
    void launch(bool showAds, qint64 impressions)
    {
        // Impressions are seeded before launch because the counter decides whether the first send
        // shows the ad.
        harness = std::make_unique<LiveLaunchHarness>(
            [impressions](LiveLaunchHarness& launch) {
                launch.consent->setConsentRequired(false);
                launch.preferences().setInteger(kImpressions, impressions);
            },
            showAds);
        // The ad must be loaded at launch, otherwise the send tests below would not reach the
        // show-or-skip decision.
        ASSERT_TRUE(screen()->loadedInterstitial());
        ASSERT_TRUE(harness->driver->tap(QStringLiteral("main.phoneField")));
        // With the calling code these digits appear as 12015550123 in the opened link.
        harness->driver->typeText(QStringLiteral("2015550123"));
        harness->driver->pressKey(Qt::Key_Escape);
    }

    std::shared_ptr<send::ViewController> screen() { return harness->sendScreen(); }
    size_t interstitialsShown() { return harness->shownSheets(StandInSheet::Kind::Interstitial).size(); }
    void sendViaWhatsapp() { ASSERT_TRUE(harness->driver->tap(QStringLiteral("main.sendWAButton"))); }
    qsizetype linksOpened() { return harness->opener->openedUrls().size(); }
    void closeInterstitial()
    {
        // Action 0 closes the most recent interstitial; settling runs the reload and opens the
        // held chat link.
        harness->shownSheets(StandInSheet::Kind::Interstitial).back()->onAction(0);
        harness->driver->settle();
    }

    std::unique_ptr<LiveLaunchHarness> harness;
};

TEST_F(InterstitialSendTest, OddCounterShowsTheAdAndTheChatOpensWhenItCloses)
{
    // Counter 1 is odd, so this send shows the ad and keeps the chat link back until the ad
    // closes.
    launch(true, 1);
    sendViaWhatsapp();
    ASSERT_EQ(interstitialsShown(), 1u);
    EXPECT_EQ(linksOpened(), 0);
    EXPECT_EQ(harness->adNetwork->interstitialRequestCount(), 1);

    closeInterstitial();
    // Closing requests the next ad, opens the chat, resets the counter to 0 and clears the chosen
    // sender type.
    EXPECT_EQ(harness->adNetwork->interstitialRequestCount(), 2);
    ASSERT_EQ(linksOpened(), 1);
    EXPECT_TRUE(harness->opener->openedUrls().front().toString().contains(QStringLiteral("12015550123")));
    EXPECT_EQ(harness->preferences().integer(kImpressions), 0);
    EXPECT_EQ(screen()->sendActions()->senderType(), std::nullopt);

    // Even: straight to the chat.
    sendViaWhatsapp();
    EXPECT_EQ(interstitialsShown(), 1u);
    EXPECT_EQ(linksOpened(), 2);
    EXPECT_EQ(harness->preferences().integer(kImpressions), 1);
}

TEST_F(InterstitialSendTest, FailedReloadKeepsTheShownAdWhichThenFailsToPresent)
{
    launch(true, 1);
    const auto first = screen()->loadedInterstitial();
    sendViaWhatsapp();
    // The reload that follows the close will fail.
    harness->adNetwork->setInterstitialError(ServiceError { QStringLiteral("no fill") });
    SystemLogCapture capture;
    closeInterstitial();
    // The failed reload leaves the already shown ad as the one held.
    EXPECT_EQ(screen()->loadedInterstitial(), first);
    EXPECT_EQ(
        capture.lines().filter(QStringLiteral("Failed to load interstitial ad with error: no fill")).size(),
        1);
    EXPECT_EQ(linksOpened(), 1);

    sendViaWhatsapp(); // even
    EXPECT_EQ(linksOpened(), 2);
    // Odd again: the held ad was shown already, so presenting it fails; the next load is
    // requested and the chat still opens.
    sendViaWhatsapp();
    // The count of ad sheets stays at 1, and the third request is the load asked for after the
    // failed presentation.
    EXPECT_EQ(interstitialsShown(), 1u);
    EXPECT_EQ(linksOpened(), 3);
    EXPECT_EQ(harness->adNetwork->interstitialRequestCount(), 3);
}

TEST_F(InterstitialSendTest, AdsFlagOffKeepsTheAdButNeverShowsIt)
{
    // With showing off, the ad still loads and stays held, but the chat opens at once.
    launch(false, 1);
    sendViaWhatsapp();
    EXPECT_EQ(interstitialsShown(), 0u);
    EXPECT_EQ(linksOpened(), 1);
    EXPECT_TRUE(screen()->loadedInterstitial());
    EXPECT_EQ(harness->adNetwork->interstitialRequestCount(), 1);
}

} // namespace
} // namespace velomi::test
