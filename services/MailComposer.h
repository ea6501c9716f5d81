#pragma once

#include "services/ComposerSupport.h"
#include "services/MailComposerDelegate.h"
#include "services/StandInPresenter.h"

#include <QStringList>
#include <QUrl>
#include <memory>
#include <optional>

namespace velomi {

// The mail composer, as a stand-in: it shows the mail, and sending hands a "mailto:" link with
// the recipients, the subject and the plain-text body to the desktop's mail program.
class MailComposer : public StandInComposer<MailComposer, MailComposeResult> {
public:
    // Sheets go to `presenter`, links to `urlOpener`.
    static std::shared_ptr<MailComposer> create(
        std::shared_ptr<StandInPresenter> presenter, std::shared_ptr<UrlOpener> urlOpener);

    QStringList toRecipients() const { return m_recipients; }
    void setToRecipients(const QStringList& recipients) { m_recipients = recipients; }
    QString subject() const { return m_subject; }
    void setSubject(const QString& subject) { m_subject = subject; }
    QString messageBody() const { return m_body; }
    bool isBodyHTML() const { return m_isHTML; }
    // A mail link carries plain text only: an HTML body is sent as its source text.
    void setMessageBody(const QString& body, bool isHTML)
    {
        m_body = body;
        m_isHTML = isHTML;
    }
    void setDelegate(std::weak_ptr<MailComposerDelegate> delegate) { m_delegate = std::move(delegate); }

    // "mailto:" with the recipients separated by commas, then the subject and the body as
    // percent-encoded query fields (line feeds as CR LF); empty fields are left out.
    QUrl mailtoUrl() const;

    // send() opens mailtoUrl(): the delegate hears Sent, or Failed with an error when it was not
    // opened. present() shows sheet(); "Send" sends, "Cancel" cancels.
    StandInSheet sheet() const;

protected:
    using StandInComposer::StandInComposer;

private:
    friend class StandInComposer<MailComposer, MailComposeResult>;
    QUrl link() const { return mailtoUrl(); }
    static std::optional<ServiceError> sendFailure();
    void tellDelegate(MailComposeResult result, const std::optional<ServiceError>& error);

    QStringList m_recipients;
    QString m_subject;
    QString m_body;
    bool m_isHTML = false;
    std::weak_ptr<MailComposerDelegate> m_delegate;
};

} // namespace velomi
