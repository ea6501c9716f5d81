#pragma once

#include "services/MessageComposerDelegate.h"
#include "services/StandInPresenter.h"

#include <QStringList>
#include <QUrl>
#include <memory>
#include <optional>

namespace velomi {

// The text-message composer, as a stand-in: it shows the recipients and the body, and sending
// hands an "sms:" link with them to the desktop's handler.
class MessageComposer : public std::enable_shared_from_this<MessageComposer> {
public:
    static constexpr char kSendAction[] = "Send";
    static constexpr char kCancelAction[] = "Cancel";

    // True when the desktop has a handler for "sms:" links, unless a test has set the answer.
    static bool canSendText();
    static void setCanSendTextForTesting(std::optional<bool> answer);

    static std::shared_ptr<MessageComposer> create();

    QStringList recipients() const { return m_recipients; }
    void setRecipients(const QStringList& recipients) { m_recipients = recipients; }
    QString body() const { return m_body; }
    void setBody(const QString& body) { m_body = body; }
    void setDelegate(std::weak_ptr<MessageComposerDelegate> delegate) { m_delegate = std::move(delegate); }

    // "sms:" with the recipients separated by commas, then "?body=" and the percent-encoded
    // body when there is one.
    QUrl smsUrl() const;

    // Opens smsUrl(): the delegate hears Sent, or Failed when it was not opened.
    void send();
    void cancel();
    bool isFinished() const { return m_finished; }

    StandInSheet sheet() const;
    // Shows sheet() through the stand-in presenter; "Send" sends, "Cancel" cancels.
    bool present(const PresentingScreen& over);

protected:
    MessageComposer() = default;

private:
    // Only the first finish reaches the delegate.
    void finish(MessageComposeResult result);

    QStringList m_recipients;
    QString m_body;
    std::weak_ptr<MessageComposerDelegate> m_delegate;
    bool m_finished = false;
};

} // namespace velomi
