/*
 * Drives SendActions' tile actions through fakes. RecordingUrlOpener records every probed and
 * opened link. FixedRemoteConfig answers only the advertisement switch. FakeHost records alerts,
 * message composers, store items and interstitials, and can tap alert actions by title. Each test
 * gets a fresh temporary directory for Preferences, where the impressions counter lives. The tests
 * show the chat number being built from the form, the link being probed and then opened, or else
 * an alert; the counter flipping after a successful probe; and an interstitial delaying the chat
 * on an odd counter.
 */
#include "kit/PreferenceKeys.h"
#include "platform/foundation/Pasteboard.h"
#include "platform/foundation/Preferences.h"
#include "platform/foundation/SystemLog.h"
#include "platform/foundation/UrlOpener.h"
#include "send/SendActions.h"
#include "services/RemoteConfig.h"
#include "tests/support/QtPrinters.h"

#include <QSet>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace velomi {
namespace {

// A desktop with a browser and a WhatsApp program unless a test takes them away.
class RecordingUrlOpener : public UrlOpener {
public:
    // Records the fully encoded link and answers by scheme alone. probes is mutable because
    // canOpen is const.
    bool canOpen(const QUrl& url) const override
    {
        probes.append(url.toString(QUrl::FullyEncoded));
        return schemes.contains(url.scheme());
    }
    // Records the link and returns opens, so a test can make the desktop refuse it.
    bool open(const QUrl& url) override
    {
        opened.append(url.toString(QUrl::FullyEncoded));
        return opens;
    }

    QSet<QString> schemes { "https", "whatsapp" };
    bool opens = true;
    mutable QStringList probes;
    QStringList opened;
};

class FixedRemoteConfig : public RemoteConfig {
public:
    void setDefaults(const QString&) override { }
    void fetch(FetchCompletion) override { }
    void activate(ActivateCompletion) override { }
    // Only kShowAdsRemoteKey can be true, and only while showAds is set; every other key reads
    // false.
    bool boolValue(const QString& key) const override
    {
        return key == SendActions::kShowAdsRemoteKey && showAds;
    }
    QString stringValue(const QString&) const override { return {}; }

    bool showAds = false;
};

class FakeHost : public SendActionsHost {
public:
    struct Composer {
        QString recipient;
        std::optional<QString> body;
    };

    // Builds the form in the order code, phone, message from the fields a test has set.
    SendForm form() const { return { code, phone, message }; }
    void endEditing() override { ++editingEnded; }
    void presentAlert(const SendAlert& alert) override { alerts.push_back(alert); }
    bool canSendText() const override { return sendsText; }
    void presentMessageComposer(const QString& recipient, const std::optional<QString>& body) override
    {
        composers.push_back({ recipient, body });
    }
    void presentStoreProduct(const QString& itemIdentifier) override { storeItems.append(itemIdentifier); }
    bool hasLoadedInterstitial() const override { return interstitialLoaded; }
    void presentInterstitial() override { ++interstitialsShown; }

    // at() throws if the alert index is out of range, rather than reading past the list.
    QStringList actionTitles(std::size_t alert = 0) const
    {
        QStringList titles;
        for (const auto& action : alerts.at(alert).actions)
            titles.append(action.title);
        return titles;
    }
    // Runs the handler of every action with that title. Handlers may present further alerts
    // through the host, which is why later tests read alerts by index.
    void tapAlertAction(const QString& title, std::size_t alert = 0) const
    {
        for (const auto& action : alerts.at(alert).actions)
            if (action.title == title)
                action.handler();
    }

    // "(030) 123 45-6" under "+49" reads as 4930123456, the number in every expected link and
    // recipient.
    std::optional<QString> phone = QStringLiteral("(030) 123 45-6");
    std::optional<QString> code = QStringLiteral("+49");
    std::optional<QString> message;
    bool sendsText = true;
    bool interstitialLoaded = false;
    int editingEnded = 0;
    int interstitialsShown = 0;
    std::vector<SendAlert> alerts;
    std::vector<Composer> composers;
    QStringList storeItems;
};

class SendActionsTest : public ::testing::Test {
protected:
    qint64 counter() const { return preferences.integer(PreferenceKeys::numberOfImpressions); }
    void setCounter(qint64 value) { preferences.setInteger(PreferenceKeys::numberOfImpressions, value); }

    // Members are built in declaration order, so the directory exists before Preferences takes its
    // path, and SendActions, declared last, gets all its collaborators already built.
    QTemporaryDir directory;
    Preferences preferences { directory.path() };
    std::shared_ptr<RecordingUrlOpener> opener = std::make_shared<RecordingUrlOpener>();
    std::shared_ptr<FixedRemoteConfig> remoteConfig = std::make_shared<FixedRemoteConfig>();
    std::shared_ptr<FakeHost> host = std::make_shared<FakeHost>();
    std::shared_ptr<SendActions> actions = SendActions::create(host, preferences, opener, remoteConfig);
};

TEST_F(SendActionsTest, WhatsappTileOpensTheChatLinkWithTheEncodedMessage)
{
    host->message = QString::fromUtf16(u"  Hi there,\nsee you at 5 & bring \U0001F600 \n");
    actions->openWhatsa(host->form());

    // The message is trimmed, blanks become %20, the newline %0A and & becomes %26, the emoji's
    // UTF-8 bytes are percent-encoded, and the comma is kept.
    const QString link = "https://wa.me/"
                         "4930123456?text=Hi%20there,%0Asee%20you%20at%205%20%26%20bring%20%F0%9F%98%80";
    EXPECT_EQ(host->editingEnded, 1);
    EXPECT_EQ(opener->probes, QStringList { link }); // the link itself, which the browser opens
    EXPECT_EQ(opener->opened, QStringList { link });
    // After a successful open, both the pending message and the sender type are cleared.
    EXPECT_EQ(actions->messageToSend(), std::nullopt);
    EXPECT_EQ(actions->senderType(), std::nullopt);
    EXPECT_EQ(counter(), 1);
    EXPECT_TRUE(host->alerts.empty());
}

TEST_F(SendActionsTest, BusinessTileOpensTheDeepLinkAndBlankMessagesAddNoTextParameter)
{
    host->message = "Hi";
    actions->openWhatsaBusi(host->form());
    host->message = " \n\t ";
    actions->openWhatsaBusi(host->form());
    host->message.reset();
    actions->openWhatsa(host->form());

    // A blank or absent message adds no text parameter at all, rather than an empty one.
    EXPECT_EQ(opener->opened,
        QStringList({ "whatsapp://send?phone=4930123456&text=Hi", "whatsapp://send?phone=4930123456",
            "https://wa.me/4930123456" }));
    EXPECT_EQ(opener->probes, opener->opened);
    // Three successful probes take the counter from 0 to 1, back to 0 and then to 1.
    EXPECT_EQ(counter(), 1); // three flips from 0
}

TEST_F(SendActionsTest, NotInstalledAlertOffersTheStoreItemOfTheTappedTileAndSmsWithoutBody)
{
    opener->schemes = { "https" };
    host->message = "Hello";

    actions->openWhatsaBusi(host->form());
    ASSERT_EQ(host->alerts.size(), 1u);
    EXPECT_EQ(host->alerts[0].title, QString::fromUtf8("WhatsApp isn’t installed"));
    EXPECT_EQ(host->alerts[0].message, "Download WhatsApp and try again, or use SMS instead.");
    // The alert's actions come in the order Download, SMS, Cancel.
    EXPECT_EQ(host->actionTitles(), QStringList({ "Download", "SMS", "Cancel" }));
    EXPECT_EQ(actions->messageToSend(), std::nullopt); // cleared while the alert is built
    EXPECT_EQ(actions->senderType(), std::nullopt);
    EXPECT_TRUE(opener->opened.isEmpty());
    EXPECT_EQ(counter(), 0); // a failed probe never flips the counter

    host->tapAlertAction("Download");
    host->tapAlertAction("Cancel");
    host->tapAlertAction("SMS");
    // Download offers the store item of the business tile that was tapped; Cancel adds nothing.
    EXPECT_EQ(host->storeItems, QStringList({ "1386412985" }));
    ASSERT_EQ(host->composers.size(), 1u);
    // The SMS recipient is the chat number with a plus in front.
    EXPECT_EQ(host->composers[0].recipient, "+4930123456");
    EXPECT_EQ(host->composers[0].body, std::nullopt); // the typed message does not reach it

    // The browser opens the WhatsApp tile's link; without one, that tile gets the alert too.
    actions->openWhatsa(host->form());
    EXPECT_EQ(opener->opened, QStringList { "https://wa.me/4930123456?text=Hello" });
    opener->schemes.clear();
    actions->openWhatsa(host->form());
    host->tapAlertAction("Download", 1);
    EXPECT_EQ(host->storeItems, QStringList({ "1386412985", "310633997" }));
}

TEST_F(SendActionsTest, NotInstalledAlertNeedsBothTexts)
{
    opener->schemes.clear();
    const struct {
        std::optional<QString> phone;
        std::optional<QString> code;
    } cases[] = { { "", "+49" }, { std::nullopt, "+49" }, { "123", "" }, { "123", std::nullopt } };
    for (const auto& c : cases) {
        host->phone = c.phone;
        host->code = c.code;
        host->message = "kept";
        actions->openWhatsa(host->form());
        EXPECT_EQ(actions->senderType(), SenderType::whatsapp); // nothing shown, nothing cleared
        EXPECT_EQ(actions->messageToSend(), "kept");
    }
    EXPECT_TRUE(host->alerts.empty());
}

TEST_F(SendActionsTest, AlertActionsDoNothingOnceTheActionsAreGone)
{
    opener->schemes.clear();
    actions->openWhatsa(host->form());
    // Dropping the test's pointer to SendActions leaves the alert's handlers behind, and the
    // expectations below require them to do nothing once it is gone.
    actions.reset();
    host->tapAlertAction("SMS");
    host->tapAlertAction("Download");
    EXPECT_TRUE(host->composers.empty());
    EXPECT_TRUE(host->storeItems.isEmpty());
}

TEST_F(SendActionsTest, SmsTileSendsTheTrimmedMessageOrEmptyBody)
{
    // The body is trimmed, and a blank message gives an empty body, not nullopt.
    host->message = "  See you\nlater  ";
    actions->sendSMSMessage(host->form());
    host->message = "   ";
    actions->sendSMSMessage(host->form());

    ASSERT_EQ(host->composers.size(), 2u);
    EXPECT_EQ(host->composers[0].recipient, "+4930123456");
    EXPECT_EQ(host->composers[0].body, "See you\nlater");
    EXPECT_EQ(host->composers[1].body, "");
    EXPECT_EQ(actions->messageToSend(), std::nullopt);
    // The SMS path never probes a link, so the counter stays at 0.
    EXPECT_TRUE(opener->probes.isEmpty()); // no probe, no counter
    EXPECT_EQ(counter(), 0);
}

TEST_F(SendActionsTest, SmsWithoutTextMessagingSaysSoLogsAndKeepsTheMessage)
{
    host->sendsText = false;
    host->message = "Hi";
    // SystemLogCapture collects the lines logged while it lives.
    SystemLogCapture log;
    actions->sendSMSMessage(host->form());
    EXPECT_TRUE(host->composers.empty());
    EXPECT_EQ(actions->messageToSend(), "Hi");
    EXPECT_EQ(log.lines(), QStringList({ "Can't send sms text!" }));
    ASSERT_EQ(host->alerts.size(), 1u);
    EXPECT_EQ(host->alerts[0].title, QString::fromUtf8("Couldn’t send SMS"));
    EXPECT_EQ(host->alerts[0].message,
        "No SMS application is set up on this computer. Set one up for SMS links and try again.");
    EXPECT_EQ(host->actionTitles(0), QStringList { "OK" });
    host->tapAlertAction("OK");

    // The not-installed alert's SMS says the same.
    opener->schemes.clear();
    actions->openWhatsa(host->form());
    // SMS from the not-installed alert, at index 1, fails the same way and adds a third alert and
    // a second log line.
    host->tapAlertAction("SMS", 1);
    ASSERT_EQ(host->alerts.size(), 3u);
    EXPECT_EQ(host->alerts[2].title, host->alerts[0].title);
    EXPECT_EQ(log.lines().size(), 2);
    EXPECT_TRUE(host->composers.empty());

    // With no number, nothing is logged and no alert appears.
    host->phone = "";
    actions->sendSMSMessage(host->form()); // silently nothing
    EXPECT_EQ(log.lines().size(), 2);
    EXPECT_EQ(host->alerts.size(), 3u);
}

TEST_F(SendActionsTest, InterstitialOnEveryOddCounterWhenAllowedAndLoaded)
{
    const struct {
        bool showAds;
        bool loaded;
        qint64 counterBefore;
        bool interstitial;
        qint64 counterAfter;
    } cases[] = {
        { true, true, 0, false, 1 },
        { true, true, 1, true, 1 }, // the chat waits for the advertisement; counter untouched yet
        { true, false, 1, false, 0 }, { false, true, 1, false, 0 },
        { true, true, -1, false, 0 }, // a negative value never counts as odd
    };
    for (const auto& c : cases) {
        remoteConfig->showAds = c.showAds;
        host->interstitialLoaded = c.loaded;
        // The host and opener are shared across rows, so per-row records are reset first.
        host->interstitialsShown = 0;
        opener->opened.clear();
        setCounter(c.counterBefore);
        host->message = "Hi";

        actions->openWhatsa(host->form());
        EXPECT_EQ(host->interstitialsShown, c.interstitial ? 1 : 0) << c.counterBefore;
        EXPECT_EQ(opener->opened.size(), c.interstitial ? 0 : 1);
        EXPECT_EQ(counter(), c.counterAfter);
        if (c.interstitial) {
            // Both pending values survive the advertisement.
            EXPECT_EQ(actions->messageToSend(), "Hi");
            // openWhatsAppChat later uses the message and sender type kept from before the
            // interstitial, and only then flips the counter to 0.
            actions->openWhatsAppChat(host->form());
            EXPECT_EQ(opener->opened, QStringList({ "https://wa.me/4930123456?text=Hi" }));
            EXPECT_EQ(counter(), 0);
        }
    }
}

TEST_F(SendActionsTest, UnrecognisedSenderFlipsTheCounterAndOffersWhatsapp)
{
    // "SENDER_SMS" yields neither chat sender type. The counter still flips, but no link opens,
    // and Download then offers the same item as a missing sender.
    actions->setSenderType(senderTypeFromText(QStringLiteral("SENDER_SMS")));
    actions->setMessageToSend(QStringLiteral("Hi"));
    actions->openWhatsAppChat(host->form());

    EXPECT_EQ(counter(), 1);
    EXPECT_TRUE(opener->opened.isEmpty());
    ASSERT_EQ(host->alerts.size(), 1u);
    host->tapAlertAction("Download");
    EXPECT_EQ(host->storeItems, QStringList({ "310633997" }));
    EXPECT_EQ(actions->messageToSend(), std::nullopt);
}

// A desktop that takes no link at all (no browser, nothing to hand links to) says so on screen and
// names the link, so the chat can still be opened by hand; the log shows neither number nor message.
TEST_F(SendActionsTest, RefusedLinkIsShownWithTheLinkAndLoggedWithoutIt)
{
    // open now returns false, as on a desktop that takes no link.
    opener->opens = false;
    host->message = "Hi there";
    SystemLogCapture log;
    actions->openWhatsa(host->form());
    EXPECT_EQ(opener->opened.size(), 1);
    EXPECT_EQ(log.lines(), QStringList({ "Failed to open URL: \"https\" link to wa.me of 40 characters" }));
    ASSERT_EQ(host->alerts.size(), 1u);
    EXPECT_EQ(host->alerts[0].title, QString::fromUtf8("Couldn’t open WhatsApp"));
    const QString link = QStringLiteral("https://wa.me/4930123456?text=Hi%20there");
    EXPECT_TRUE(host->alerts[0].message.contains(link)) << host->alerts[0].message.toStdString();
    EXPECT_EQ(host->actionTitles(), QStringList({ "Copy Link", "OK" }));
    // Copy Link puts the full link on the general pasteboard.
    host->tapAlertAction("Copy Link");
    EXPECT_EQ(Pasteboard::general().string(), std::optional<QString>(link));
}

// 150,000 characters make a link far longer than one command-line argument may be: the desktop
// would fail to start its handler, and the person would see nothing happen.
TEST_F(SendActionsTest, MessageTooLongForALinkGetsAnAlertAndStaysOutOfTheLog)
{
    const QString message = QString(150000, u'a');
    // The prefix is 30 characters, and b needs no encoding, so fits makes a link of exactly
    // kMaximumLinkLength; one more b goes over.
    const QString fits
        = QString(UrlOpener::kMaximumLinkLength - int(strlen("https://wa.me/4930123456?text=")), u'b');
    struct Case {
        const char* name;
        std::function<void()> tap;
        QString message;
        bool tooLong;
    };
    // The SMS tile is held to the same limit, while a short message still reaches the composer.
    const Case cases[] = {
        { "WhatsApp", [&] { actions->openWhatsa(host->form()); }, message, true },
        { "WhatsApp at the limit", [&] { actions->openWhatsa(host->form()); }, fits, false },
        { "WhatsApp one over", [&] { actions->openWhatsa(host->form()); }, fits + u'b', true },
        { "Business", [&] { actions->openWhatsaBusi(host->form()); }, message, true },
        { "SMS", [&] { actions->sendSMSMessage(host->form()); }, message, true },
        { "SMS short", [&] { actions->sendSMSMessage(host->form()); }, QStringLiteral("Hi"), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host->alerts.clear();
        host->composers.clear();
        opener->opened.clear();
        host->message = c.message;
        SystemLogCapture log;
        c.tap();
        if (!c.tooLong) {
            EXPECT_TRUE(host->alerts.empty());
            // A message that fits yields exactly one outcome, either a link or a composer.
            EXPECT_EQ(opener->opened.size() + host->composers.size(), 1u);
            continue;
        }
        EXPECT_TRUE(opener->opened.isEmpty());
        EXPECT_TRUE(host->composers.empty());
        ASSERT_EQ(host->alerts.size(), 1u);
        EXPECT_EQ(host->alerts[0].title, "Message too long");
        EXPECT_EQ(
            host->alerts[0].message, "This message is too long to open in a chat. Shorten it and try again.");
        EXPECT_EQ(host->actionTitles(), QStringList { "OK" });
        EXPECT_EQ(actions->messageToSend(), std::nullopt);
        ASSERT_EQ(log.lines().size(), 1);
        // The single log line holds neither the number's digits nor the start of the message, and
        // stays under 100 characters.
        EXPECT_FALSE(log.lines()[0].contains("123456")) << log.lines()[0].toStdString();
        EXPECT_FALSE(log.lines()[0].contains(c.message.left(50))) << log.lines()[0].toStdString();
        EXPECT_LT(log.lines()[0].size(), 100);
    }
}

TEST(SendActionsStoreItem, BySenderType)
{
    EXPECT_EQ(SendActions::storeItemIdentifier(SenderType::whatsappBusiness), "1386412985");
    EXPECT_EQ(SendActions::storeItemIdentifier(SenderType::whatsapp), "310633997");
    // A missing sender type falls back to the same store item as the plain tile.
    EXPECT_EQ(SendActions::storeItemIdentifier(std::nullopt), "310633997");
}

} // namespace
} // namespace velomi
