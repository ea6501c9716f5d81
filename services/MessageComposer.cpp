/*
 * Builds the text-message composer's sheet and sms link and reports the result to its delegate.
 * StandInComposer supplies sending, cancelling and presenting.
 */
#include "services/MessageComposer.h"

namespace velomi {

std::shared_ptr<MessageComposer> MessageComposer::create(
    std::shared_ptr<StandInPresenter> presenter, std::shared_ptr<UrlOpener> urlOpener)
{
    return std::shared_ptr<MessageComposer>(new MessageComposer(std::move(presenter), std::move(urlOpener)));
}

QUrl MessageComposer::smsUrl(const QStringList& recipients, const QString& body)
{
    QStringList encoded;
    for (const auto& recipient : recipients)
        encoded.append(QString::fromLatin1(QUrl::toPercentEncoding(recipient, "+")));
    QString text = QStringLiteral("sms:") + encoded.join(u',');
    // An empty body leaves out the query entirely, giving for example "sms:123,456".
    if (!body.isEmpty())
        text += QStringLiteral("?body=") + QString::fromLatin1(QUrl::toPercentEncoding(body));
    return QUrl::fromEncoded(text.toLatin1(), QUrl::StrictMode);
}

// The error is dropped, because the delegate's callback takes only the result.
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
