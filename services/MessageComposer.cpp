#include "services/MessageComposer.h"

namespace velomi {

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

void MessageComposer::tellDelegate(MessageComposeResult result, const std::optional<ServiceError>&)
{
    if (auto delegate = m_delegate.lock())
        delegate->messageComposerDidFinish(*this, result);
}

StandInSheet MessageComposer::sheet() const
{
    StandInSheet sheet;
    sheet.kind = StandInSheet::Kind::MessageComposer;
    sheet.title = QStringLiteral("To: %1").arg(m_recipients.join(QStringLiteral(", ")));
    sheet.message = m_body;
    sheet.actions = sheetActions();
    return sheet;
}

} // namespace velomi
