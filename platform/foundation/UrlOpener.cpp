#include "platform/foundation/UrlOpener.h"

#include "platform/foundation/SystemLog.h"

#include <QtGui/QDesktopServices>
#include <cstdio>

namespace velomi {

namespace {

// While a link is handed over, Qt's own warnings about it ("Unable to detect a web browser to
// launch '<link>'") go on with the link replaced by its description.
struct HandedOverLink {
    QStringList forms;
    QString description;
    QtMessageHandler previous = nullptr;
};
HandedOverLink& handedOver()
{
    static HandedOverLink link;
    return link;
}

void redactingHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    auto& link = handedOver();
    QString text = message;
    for (const auto& form : link.forms)
        text.replace(form, link.description);
    if (link.previous)
        link.previous(type, context, text);
    else
        fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

} // namespace

UrlOpener::UrlOpener(DesktopHandlers::ReadObserver onRead)
    : m_onRead(std::move(onRead))
{
}

UrlOpener::~UrlOpener() = default;

bool UrlOpener::hasRegisteredHandler(const QString& scheme) const
{
    // Made on first use: the recorders of tests and openers that never meet another scheme
    // start no reading.
    std::call_once(m_handlersMade, [this] { m_handlers = std::make_unique<DesktopHandlers>(m_onRead); });
    return m_handlers->handles(scheme);
}

bool UrlOpener::canOpen(const QUrl& url) const
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https")
        return true;
    return hasRegisteredHandler(scheme);
}

bool UrlOpener::open(const QUrl& url)
{
    if (!canOpen(url))
        return false;
    if (!fitsDesktop(url)) {
        systemLog(
            QStringLiteral("Refused to open %@: longer than the desktop takes"), { describeForLog(url) });
        return false;
    }
    auto& link = handedOver();
    link.forms = QStringList { url.toString(QUrl::FullyEncoded), url.toString(), url.toDisplayString() };
    link.description = describeForLog(url);
    link.previous = qInstallMessageHandler(redactingHandler);
    const bool opened = QDesktopServices::openUrl(url);
    qInstallMessageHandler(link.previous);
    link = {};
    return opened;
}

bool UrlOpener::fitsDesktop(const QUrl& url)
{
    return url.toEncoded().size() <= kMaximumLinkLength;
}

QString UrlOpener::describeForLog(const QUrl& url)
{
    // Only a web host is named: other schemes ("sms://+4930...") may carry the number there.
    const QString scheme = url.scheme().toLower();
    const bool web = scheme == u"https" || scheme == u"http";
    return formatString(QStringLiteral("%@ link%@ of %d characters"),
        { scheme.isEmpty() ? QStringLiteral("a") : QStringLiteral("\"") + scheme + u'"',
            web && !url.host().isEmpty() ? QStringLiteral(" to ") + url.host(QUrl::FullyEncoded) : QString(),
            url.toEncoded().size() });
}

bool UrlOpener::isSafeExternalLink(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && !url.host().isEmpty() && (scheme == u"https" || scheme == u"http"))
        return true;
    systemLog(QStringLiteral("Refused to open a link from outside the app with the scheme \"%@\""),
        { url.scheme() });
    return false;
}

} // namespace velomi
