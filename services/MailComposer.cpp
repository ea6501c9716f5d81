/*
 * Builds the mail composer's sheet and mailto link and reports the outcome to its delegate.
 * Sending, cancelling and presenting come from StandInComposer, which calls link(), sheet(),
 * sendFailure() and tellDelegate() here.
 */
#include "services/MailComposer.h"

namespace velomi {

namespace {

// Normalizes line breaks to CR LF, then percent-encodes the whole field, so "a\nb" becomes
// "a%0D%0Ab". The first replace turns an existing CR LF into LF, so it is not doubled into CR CR
// LF.
QString encodedField(QString text)
{
    // Mail links carry line breaks as CR LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\n', QStringLiteral("\r\n"));
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

std::shared_ptr<MailComposer> MailComposer::create(
    std::shared_ptr<StandInPresenter> presenter, std::shared_ptr<UrlOpener> urlOpener)
{
    return std::shared_ptr<MailComposer>(new MailComposer(std::move(presenter), std::move(urlOpener)));
}

QUrl MailComposer::mailtoUrl() const
{
    QStringList addresses;
    for (const auto& recipient : m_recipients)
        addresses.append(QString::fromLatin1(QUrl::toPercentEncoding(recipient, "@")));
    QStringList fields;
    if (!m_subject.isEmpty())
        fields.append(QStringLiteral("subject=") + encodedField(m_subject));
    if (!m_body.isEmpty())
        fields.append(QStringLiteral("body=") + encodedField(m_body));
    // With no recipients the link starts with a bare "mailto:", followed by any fields.
    QString text = QStringLiteral("mailto:") + addresses.join(u',');
    if (!fields.isEmpty())
        text += u'?' + fields.join(u'&');
    return QUrl::fromEncoded(text.toLatin1(), QUrl::StrictMode);
}

std::optional<ServiceError> MailComposer::sendFailure()
{
    return ServiceError { QStringLiteral("No mail program took the message.") };
}

void MailComposer::tellDelegate(MailComposeResult result, const std::optional<ServiceError>& error)
{
    if (auto delegate = m_delegate.lock())
        delegate->mailComposerDidFinish(*this, result, error);
}

StandInSheet MailComposer::sheet() const
{
    StandInSheet sheet;
    sheet.kind = StandInSheet::Kind::MailComposer;
    sheet.title = m_subject;
    // The sheet lists the recipients joined with ", " for reading, while the link joins them with
    // a bare comma.
    sheet.message = QStringLiteral("To: %1\n\n%2").arg(m_recipients.join(QStringLiteral(", ")), m_body);
    sheet.actions = sheetActions();
    return sheet;
}

} // namespace velomi
