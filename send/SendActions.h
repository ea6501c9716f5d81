#pragma once

#include "send/SendForm.h"

#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace velomi {

class Preferences;
class RemoteConfig;
class UrlOpener;

// Store item identifiers of the two messengers.
namespace StoreItem {
inline constexpr char whatsapp[] = "310633997";
inline constexpr char whatsappBusiness[] = "1386412985";
} // namespace StoreItem

// An alert as the send actions describe it; the screen turns it into its alert controller.
// Every action has the default style.
struct SendAlert {
    struct Action {
        QString title;
        std::function<void()> handler;
    };
    QString title;
    QString message;
    std::vector<Action> actions;
    // The index of the action Escape chooses (the alert's Cancel), if any.
    std::optional<std::size_t> dismissingAction;
};

// What the send actions need from the send screen: its presentations.
class SendActionsHost {
public:
    virtual ~SendActionsHost() = default;

    // The keyboard goes away.
    virtual void endEditing() = 0;
    virtual void presentAlert(const SendAlert& alert) = 0;
    // Whether the device can send text messages at all.
    virtual bool canSendText() const = 0;
    // A message composer with one recipient; no body at all when `body` is nullopt.
    virtual void presentMessageComposer(const QString& recipient, const std::optional<QString>& body) = 0;
    // The in-app store sheet, shown once its product has loaded.
    virtual void presentStoreProduct(const QString& itemIdentifier) = 0;
    // The interstitial advertisement held by the screen, and its presentation; the send goes on
    // through openWhatsAppChat once the advertisement is gone.
    virtual bool hasLoadedInterstitial() const = 0;
    virtual void presentInterstitial() = 0;
};

// The operations behind the three channel tiles: they capture the message, probe whether the
// desktop can open the tile's chat link, open it, fall back to the not-installed alert and
// present the SMS composer, or an alert when the desktop has no program for SMS links. The pending message
// and sender type live here from a tap until its send ends. Each operation is handed the form as
// the screen's fields hold it at that moment.
//
// Holds its host weakly; the closures it hands out (alert actions) hold it weakly and do
// nothing once it is gone. Main thread only.
class SendActions : public std::enable_shared_from_this<SendActions> {
public:
    static constexpr char kShowAdsRemoteKey[] = "should_show_ads_ios_v_3_0_0";

    // Links go to `urlOpener`; `remoteConfig` (may be empty) says whether ads are shown.
    static std::shared_ptr<SendActions> create(std::weak_ptr<SendActionsHost> host, Preferences& preferences,
        std::shared_ptr<UrlOpener> urlOpener, std::shared_ptr<const RemoteConfig> remoteConfig);

    // The tile actions.
    void openWhatsa(const SendForm& form);
    void openWhatsaBusi(const SendForm& form);
    void sendSMSMessage(const SendForm& form);

    // messageToSend = the message text trimmed at both ends, absent when nothing is left.
    void captureMessageToSend(const SendForm& form);
    // Probe of the chat link, interstitial gate, then openWhatsAppChat.
    void startWhatsAppSend(const SendForm& form);
    // Flips the impression counter, builds and opens the chat link; the pending values are
    // cleared whatever happens. A link that does not parse, or that the desktop refuses to
    // open, is logged.
    void openWhatsAppChat(const SendForm& form);
    // Shows nothing while the phone or calling-code text is empty.
    void showWhatsAppNotInstalledAlert(const SendForm& form);
    // The SMS tile: the composer with the trimmed message as body. The recipient is the chat
    // number with a leading plus sign.
    void sendSMS(const SendForm& form);
    // The alert's SMS: the composer without a body, to the recipient the alert was built with.
    void presentSMSComposer(const QString& number);
    void presentStoreProduct(const QString& itemIdentifier);

    const std::optional<QString>& messageToSend() const { return m_messageToSend; }
    void setMessageToSend(std::optional<QString> message) { m_messageToSend = std::move(message); }
    const std::optional<SenderType>& senderType() const { return m_senderType; }
    void setSenderType(std::optional<SenderType> senderType) { m_senderType = senderType; }

    // The store item the not-installed alert offers for a pending sender type.
    static QString storeItemIdentifier(std::optional<SenderType> senderType);

protected:
    SendActions(std::weak_ptr<SendActionsHost> host, Preferences& preferences,
        std::shared_ptr<UrlOpener> urlOpener, std::shared_ptr<const RemoteConfig> remoteConfig);

private:
    void clearPending();
    // A link longer than the desktop takes: the pending values go and the person hears why.
    bool refuseTooLong(SendActionsHost& host, const QUrl& link);
    bool shouldShowInterstitial(const SendActionsHost& host) const;

    std::weak_ptr<SendActionsHost> m_host;
    Preferences& m_preferences;
    std::shared_ptr<UrlOpener> m_urlOpener;
    std::shared_ptr<const RemoteConfig> m_remoteConfig;
    std::optional<QString> m_messageToSend;
    std::optional<SenderType> m_senderType;
};

} // namespace velomi
