#include "send/SendActions.h"

#include "kit/StoredCounters.h"
#include "platform/foundation/Localizable.h"
#include "platform/foundation/Pasteboard.h"
#include "platform/foundation/SystemLog.h"
#include "platform/foundation/UrlOpener.h"
#include "send/WhatsappUtils.h"
#include "services/MessageComposer.h"
#include "services/RemoteConfig.h"

#include <QCoreApplication>
#include <QUrl>

namespace velomi {

namespace {

struct Recipient {
    std::shared_ptr<SendActionsHost> host;
    QString number;
};

// The host and the number a composer or the alert addresses; nothing once the host is gone or
// while its phone or calling-code text is empty.
std::optional<Recipient> lockRecipient(const std::weak_ptr<SendActionsHost>& weakHost, const SendForm& form)
{
    auto host = weakHost.lock();
    if (!host)
        return std::nullopt;
    if (!form.hasNumberTexts())
        return std::nullopt;
    return Recipient { std::move(host), form.smsRecipient().value_or(QString()) };
}

// A send that cannot happen says so instead of only logging.
SendAlert smsUnavailableAlert()
{
    //: Alert title when no program on the desktop takes SMS links
    return { Localizable::tr("Couldn’t send SMS"),
        //: Alert message when no program on the desktop takes SMS links
        Localizable::tr(
            "No SMS application is set up on this computer. Set one up for SMS links and try again."),
        { { Localizable::tr("OK"), [] {} } }, 0 };
}

// The desktop took no link at all (no program hands links on): the person can still open the chat
// by hand, so the alert names the link and offers to copy it.
SendAlert linkNotOpenedAlert(const QString& link)
{
    //: Alert title when the desktop has no program to open the chat link with
    return { Localizable::tr("Couldn’t open WhatsApp"),
        formatString(
            //: Alert message when the desktop has no program to open the chat link with; %@ is the link
            Localizable::tr("No web browser is set up on this computer. Open this link in one by hand:\n%@"),
            { link }),
        { { Localizable::tr("Copy Link"), [link] { Pasteboard::general().setString(link); } },
            { Localizable::tr("OK"), [] {} } },
        1 };
}

// The link the composer hands over for this recipient and body.
QUrl smsLink(const QString& recipient, const QString& body)
{
    return MessageComposer::smsUrl({ recipient }, body);
}

// A message whose link the desktop cannot take says so; the person can shorten it.
SendAlert messageTooLongAlert()
{
    //: Alert title when the message makes the chat link longer than the desktop takes
    return { Localizable::tr("Message too long"),
        //: Alert message when the message makes the chat link longer than the desktop takes
        Localizable::tr("This message is too long to open in a chat. Shorten it and try again."),
        { { Localizable::tr("OK"), [] {} } }, 0 };
}

} // namespace

std::shared_ptr<SendActions> SendActions::create(std::weak_ptr<SendActionsHost> host,
    Preferences& preferences, std::shared_ptr<UrlOpener> urlOpener,
    std::shared_ptr<const RemoteConfig> remoteConfig)
{
    return std::shared_ptr<SendActions>(
        new SendActions(std::move(host), preferences, std::move(urlOpener), std::move(remoteConfig)));
}

SendActions::SendActions(std::weak_ptr<SendActionsHost> host, Preferences& preferences,
    std::shared_ptr<UrlOpener> urlOpener, std::shared_ptr<const RemoteConfig> remoteConfig)
    : m_host(std::move(host))
    , m_preferences(preferences)
    , m_urlOpener(std::move(urlOpener))
    , m_remoteConfig(std::move(remoteConfig))
{
}

void SendActions::openWhatsa(const SendForm& form)
{
    captureMessageToSend(form);
    m_senderType = SenderType::whatsapp;
    startWhatsAppSend(form);
}

void SendActions::openWhatsaBusi(const SendForm& form)
{
    captureMessageToSend(form);
    m_senderType = SenderType::whatsappBusiness;
    startWhatsAppSend(form);
}

void SendActions::sendSMSMessage(const SendForm& form)
{
    captureMessageToSend(form);
    sendSMS(form);
}

void SendActions::captureMessageToSend(const SendForm& form)
{
    m_messageToSend = form.messageToSend();
}

void SendActions::startWhatsAppSend(const SendForm& form)
{
    const auto host = m_host.lock();
    if (!host)
        return;
    host->endEditing();
    // The link the tile is about to open: the WhatsApp link opens in the browser, the Business
    // link needs a registered program. While there is no number, the messenger's prefix stands in.
    const auto chatLink = form.chatLink(m_senderType, m_messageToSend);
    const QUrl link(chatLink.value_or(WhatsappUtils::urlPrefix(senderTypeText(m_senderType))));
    if (!m_urlOpener->canOpen(link)) {
        showWhatsAppNotInstalledAlert(form);
        return;
    }
    // Said before any advertisement, which would only delay the alert.
    if (refuseTooLong(*host, link))
        return;
    if (shouldShowInterstitial(*host)) {
        host->presentInterstitial();
        return;
    }
    openWhatsAppChat(form);
}

bool SendActions::shouldShowInterstitial(const SendActionsHost& host) const
{
    const bool adsEnabled
        = m_remoteConfig && m_remoteConfig->boolValue(QString::fromLatin1(kShowAdsRemoteKey));
    return adsEnabled && host.hasLoadedInterstitial() && isImpressionCounterOdd(m_preferences);
}

void SendActions::openWhatsAppChat(const SendForm& form)
{
    // Flipped on every run, also when the run fails below or follows an interstitial.
    toggleImpressionCounter(m_preferences);
    const auto host = m_host.lock();
    const auto link = host ? form.chatLink(m_senderType, m_messageToSend) : std::nullopt;
    if (!link) {
        clearPending();
        showWhatsAppNotInstalledAlert(form);
        return;
    }
    clearPending();
    // The log never shows the link: it holds the number and the message.
    const QUrl url(*link, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty()) {
        systemLog(QStringLiteral("Could not build a valid WhatsApp URL from a link of %d characters"),
            { link->size() });
        return;
    }
    if (refuseTooLong(*host, url))
        return;
    if (!m_urlOpener->open(url)) {
        systemLog(QStringLiteral("Failed to open URL: %@"), { UrlOpener::describeForLog(url) });
        host->presentAlert(linkNotOpenedAlert(*link));
    }
}

bool SendActions::refuseTooLong(SendActionsHost& host, const QUrl& link)
{
    if (UrlOpener::fitsDesktop(link))
        return false;
    systemLog(
        QStringLiteral("Not opening %@: longer than the desktop takes"), { UrlOpener::describeForLog(link) });
    clearPending();
    host.presentAlert(messageTooLongAlert());
    return true;
}

void SendActions::showWhatsAppNotInstalledAlert(const SendForm& form)
{
    const auto recipient = lockRecipient(m_host, form);
    if (!recipient)
        return;
    const QString itemIdentifier = storeItemIdentifier(m_senderType);

    SendAlert alert;
    alert.title = Localizable::tr("WhatsApp isn’t installed");
    alert.message = Localizable::tr("Download WhatsApp and try again, or use SMS instead.");
    const std::weak_ptr<SendActions> weak = weak_from_this();
    alert.actions.push_back({ Localizable::tr("Download"), [weak, itemIdentifier] {
                                 if (const auto self = weak.lock())
                                     self->presentStoreProduct(itemIdentifier);
                             } });
    alert.actions.push_back({ Localizable::tr("SMS"), [weak, number = recipient->number] {
                                 if (const auto self = weak.lock())
                                     self->presentSMSComposer(number);
                             } });
    alert.actions.push_back({ Localizable::tr("Cancel"), [] {} });
    alert.dismissingAction = alert.actions.size() - 1;
    clearPending();
    recipient->host->presentAlert(alert);
}

void SendActions::sendSMS(const SendForm& form)
{
    const auto recipient = lockRecipient(m_host, form);
    if (!recipient)
        return;
    if (!recipient->host->canSendText()) {
        systemLog(QStringLiteral("Can't send sms text!"));
        recipient->host->presentAlert(smsUnavailableAlert());
        return;
    }
    const QString body = m_messageToSend.value_or(QString());
    if (refuseTooLong(*recipient->host, smsLink(recipient->number, body)))
        return;
    m_messageToSend.reset();
    recipient->host->presentMessageComposer(recipient->number, body);
}

void SendActions::presentSMSComposer(const QString& number)
{
    const auto host = m_host.lock();
    if (!host)
        return;
    if (!host->canSendText()) {
        systemLog(QStringLiteral("Can't send sms text!"));
        host->presentAlert(smsUnavailableAlert());
        return;
    }
    host->presentMessageComposer(number, std::nullopt);
}

void SendActions::presentStoreProduct(const QString& itemIdentifier)
{
    if (const auto host = m_host.lock())
        host->presentStoreProduct(itemIdentifier);
}

QString SendActions::storeItemIdentifier(std::optional<SenderType> senderType)
{
    if (senderType == SenderType::whatsappBusiness)
        return QString::fromLatin1(StoreItem::whatsappBusiness);
    return QString::fromLatin1(StoreItem::whatsapp);
}

void SendActions::clearPending()
{
    m_messageToSend.reset();
    m_senderType.reset();
}

} // namespace velomi
