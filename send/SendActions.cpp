#include "send/SendActions.h"

#include "kit/StoredCounters.h"
#include "platform/foundation/Localizable.h"
#include "platform/foundation/SystemLog.h"
#include "platform/foundation/UrlOpener.h"
#include "send/WhatsappUtils.h"
#include "services/RemoteConfig.h"

#include <QCoreApplication>
#include <QUrl>

namespace velomi {

namespace {

bool isPresentAndNotEmpty(const std::optional<QString>& text)
{
    return text && !text->isEmpty();
}

struct Recipient {
    std::shared_ptr<SendActionsHost> host;
    QString number;
};

// The host and the number a composer or the alert addresses; nothing once the host is gone or
// while its phone or calling-code text is empty.
std::optional<Recipient> lockRecipient(const std::weak_ptr<SendActionsHost>& weakHost)
{
    auto host = weakHost.lock();
    if (!host)
        return std::nullopt;
    const auto phone = host->phoneText();
    const auto callingCode = host->callingCodeText();
    if (!isPresentAndNotEmpty(phone) || !isPresentAndNotEmpty(callingCode))
        return std::nullopt;
    QString number = smsRecipient(callingCode, phone).value_or(QString());
    return Recipient { std::move(host), std::move(number) };
}

// What the probe asks about: the link the tile is about to open, or, while there is no number
// for it, the messenger's own link prefix.
QUrl probeLink(const std::optional<QString>& senderType, const SendActionsHost& host,
    const std::optional<QString>& message)
{
    const auto link = chatLink(senderType, host.callingCodeText(), host.phoneText(), message);
    return QUrl(link.value_or(WhatsappUtils::urlPrefix(senderType)));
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

} // namespace

std::shared_ptr<SendActions> SendActions::create(
    std::weak_ptr<SendActionsHost> host, Preferences& preferences)
{
    return std::shared_ptr<SendActions>(new SendActions(std::move(host), preferences));
}

SendActions::SendActions(std::weak_ptr<SendActionsHost> host, Preferences& preferences)
    : m_host(std::move(host))
    , m_preferences(preferences)
{
}

void SendActions::openWhatsa()
{
    captureMessageToSend();
    m_senderType = QString::fromLatin1(SenderType::whatsapp);
    startWhatsAppSend();
}

void SendActions::openWhatsaBusi()
{
    captureMessageToSend();
    m_senderType = QString::fromLatin1(SenderType::whatsappBusiness);
    startWhatsAppSend();
}

void SendActions::sendSMSMessage()
{
    captureMessageToSend();
    sendSMS();
}

void SendActions::captureMessageToSend()
{
    const auto host = m_host.lock();
    const QString trimmed = host ? host->messageText().value_or(QString()).trimmed() : QString();
    m_messageToSend = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

void SendActions::startWhatsAppSend()
{
    const auto host = m_host.lock();
    if (!host)
        return;
    host->endEditing();
    // The WhatsApp link opens in the browser, the Business link needs a registered program.
    if (!UrlOpener::shared().canOpen(probeLink(m_senderType, *host, m_messageToSend))) {
        showWhatsAppNotInstalledAlert();
        return;
    }
    if (shouldShowInterstitial(*host)) {
        host->presentInterstitial();
        return;
    }
    openWhatsAppChat();
}

bool SendActions::shouldShowInterstitial(const SendActionsHost& host) const
{
    const auto remoteConfig = RemoteConfig::shared();
    const bool adsEnabled = remoteConfig && remoteConfig->boolValue(QString::fromLatin1(kShowAdsRemoteKey));
    return adsEnabled && host.hasLoadedInterstitial() && isImpressionCounterOdd(m_preferences);
}

void SendActions::openWhatsAppChat()
{
    // Flipped on every run, also when the run fails below or follows an interstitial.
    toggleImpressionCounter(m_preferences);
    const auto host = m_host.lock();
    const auto link = host
        ? chatLink(m_senderType, host->callingCodeText(), host->phoneText(), m_messageToSend)
        : std::nullopt;
    if (!link) {
        clearPending();
        showWhatsAppNotInstalledAlert();
        return;
    }
    clearPending();
    const QUrl url(*link, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty()) {
        systemLog(QStringLiteral("Could not build a valid WhatsApp URL from: %@"), { *link });
        return;
    }
    if (!UrlOpener::shared().open(url))
        systemLog(QStringLiteral("Failed to open URL: %@"), { *link });
}

void SendActions::showWhatsAppNotInstalledAlert()
{
    const auto recipient = lockRecipient(m_host);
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

void SendActions::sendSMS()
{
    const auto recipient = lockRecipient(m_host);
    if (!recipient)
        return;
    if (!recipient->host->canSendText()) {
        systemLog(QStringLiteral("Can't send sms text!"));
        recipient->host->presentAlert(smsUnavailableAlert());
        return;
    }
    const QString body = m_messageToSend.value_or(QString());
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

QString SendActions::storeItemIdentifier(const std::optional<QString>& senderType)
{
    if (senderType == QString::fromLatin1(SenderType::whatsappBusiness))
        return QString::fromLatin1(StoreItem::whatsappBusiness);
    return QString::fromLatin1(StoreItem::whatsapp);
}

void SendActions::clearPending()
{
    m_messageToSend.reset();
    m_senderType.reset();
}

} // namespace velomi
