#pragma once

#include "services/ComposerSupport.h"
#include "services/MessageComposerDelegate.h"
#include "services/StandInPresenter.h"

#include <QStringList>
#include <QUrl>
#include <memory>
#include <optional>

namespace velomi {

// The text-message composer, as a stand-in: it shows the recipients and the body, and sending
// hands an "sms:" link with them to the desktop's handler.
class MessageComposer : public StandInComposer<MessageComposer, MessageComposeResult> {
public:
    // Sheets go to `presenter`, links to `urlOpener`.
    static std::shared_ptr<MessageComposer> create(
        std::shared_ptr<StandInPresenter> presenter, std::shared_ptr<UrlOpener> urlOpener);

    QStringList recipients() const { return m_recipients; }
    void setRecipients(const QStringList& recipients) { m_recipients = recipients; }
    QString body() const { return m_body; }
    void setBody(const QString& body) { m_body = body; }
    void setDelegate(std::weak_ptr<MessageComposerDelegate> delegate) { m_delegate = std::move(delegate); }

    // "sms:" with the recipients separated by commas, then "?body=" and the percent-encoded
    // body when there is one.
    QUrl smsUrl() const { return smsUrl(m_recipients, m_body); }
    static QUrl smsUrl(const QStringList& recipients, const QString& body);

    // send() opens smsUrl(): the delegate hears Sent, or Failed when it was not opened.
    // present() shows sheet(); "Send" sends, "Cancel" cancels.
    StandInSheet sheet() const;

protected:
    using StandInComposer::StandInComposer;

private:
    friend class StandInComposer<MessageComposer, MessageComposeResult>;
    QUrl link() const { return smsUrl(); }
    // A failed text message comes with no error.
    static std::optional<ServiceError> sendFailure() { return std::nullopt; }
    void tellDelegate(MessageComposeResult result, const std::optional<ServiceError>& error);

    QStringList m_recipients;
    QString m_body;
    std::weak_ptr<MessageComposerDelegate> m_delegate;
};

} // namespace velomi
