#include "services/MessageComposer.h"

#include "platform/foundation/UrlOpener.h"
#include "services/ComposerSupport.h"

namespace velomi {

bool MessageComposer::canSendText()
{
    return ComposerSupport::canOpen(QStringLiteral("sms:"));
}

void MessageComposer::setCanSendTextForTesting(std::optional<bool> answer)
{
    ComposerSupport::setCanOpenForTesting(QStringLiteral("sms:"), answer);
}

std::shared_ptr<MessageComposer> MessageComposer::create()
{
    return std::shared_ptr<MessageComposer>(new MessageComposer());
}

QUrl MessageComposer::smsUrl() const
{
    QStringList encoded;
    for (const auto& recipient : m_recipients)
        encoded.append(QString::fromLatin1(QUrl::toPercentEncoding(recipient, "+")));
    QString text = QStringLiteral("sms:") + encoded.join(u',');
    if (!m_body.isEmpty())
        text += QStringLiteral("?body=") + QString::fromLatin1(QUrl::toPercentEncoding(m_body));
    return QUrl::fromEncoded(text.toLatin1(), QUrl::StrictMode);
}

void MessageComposer::send()
{
    if (m_finished)
        return;
    const bool opened = UrlOpener::shared().open(smsUrl());
    finish(opened ? MessageComposeResult::Sent : MessageComposeResult::Failed);
}

void MessageComposer::cancel()
{
    finish(MessageComposeResult::Cancelled);
}

void MessageComposer::finish(MessageComposeResult result)
{
    if (m_finished)
        return;
    m_finished = true;
    auto self = shared_from_this();
    if (auto delegate = m_delegate.lock())
        delegate->messageComposerDidFinish(*this, result);
}

StandInSheet MessageComposer::sheet() const
{
    StandInSheet sheet;
    sheet.kind = StandInSheet::Kind::MessageComposer;
    sheet.title = QStringLiteral("To: %1").arg(m_recipients.join(QStringLiteral(", ")));
    sheet.message = m_body;
    sheet.actions = { QString::fromLatin1(kSendAction), QString::fromLatin1(kCancelAction) };
    return sheet;
}

bool MessageComposer::present(const PresentingScreen& over)
{
    return ComposerSupport::present(shared_from_this(), over);
}

} // namespace velomi
