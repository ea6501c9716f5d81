#include "platform/foundation/UrlOpener.h"

#include "platform/foundation/SystemLog.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTextStream>
#include <QtGui/QDesktopServices>
#include <cstdio>

namespace velomi {

namespace {

QStringList directoriesFromEnvironment(const char* listVariable, const QString& fallback)
{
    QStringList dirs = qEnvironmentVariable(listVariable).split(u':', Qt::SkipEmptyParts);
    if (dirs.isEmpty())
        dirs = fallback.split(u':', Qt::SkipEmptyParts);
    return dirs;
}

QString homeDirectory(const char* variable, const QString& fallbackBelowHome)
{
    const QString value = qEnvironmentVariable(variable);
    return value.isEmpty() ? QDir::homePath() + u'/' + fallbackBelowHome : value;
}

QStringList configDirectories()
{
    return QStringList { homeDirectory("XDG_CONFIG_HOME", QStringLiteral(".config")) }
    + directoriesFromEnvironment("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
}

QStringList applicationDirectories()
{
    QStringList dirs { homeDirectory("XDG_DATA_HOME", QStringLiteral(".local/share")) };
    dirs += directoriesFromEnvironment("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    for (auto& dir : dirs)
        dir += QStringLiteral("/applications");
    return dirs;
}

// True when one of the sections holds key with a value that, split at ';', names value (or,
// with an empty value, holds key with anything at all).
bool iniHas(const QString& path, const QStringList& sections, const QString& key, const QString& value = {})
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    bool inSection = false;
    QString line;
    while (in.readLineInto(&line)) {
        line = line.trimmed();
        if (line.startsWith(u'[')) {
            inSection = sections.contains(line.mid(1, line.size() - 2));
            continue;
        }
        if (!inSection)
            continue;
        const auto equals = line.indexOf(u'=');
        if (equals <= 0 || line.left(equals).trimmed().compare(key, Qt::CaseInsensitive) != 0)
            continue;
        const auto entries = line.mid(equals + 1).split(u';', Qt::SkipEmptyParts);
        if (value.isEmpty() ? !entries.isEmpty() : entries.contains(value, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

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

std::shared_ptr<UrlOpener>& replacement()
{
    static std::shared_ptr<UrlOpener> opener;
    return opener;
}

} // namespace

bool UrlOpener::hasRegisteredHandler(const QString& scheme)
{
    if (scheme.isEmpty())
        return false;
    const QString mimeType = QStringLiteral("x-scheme-handler/") + scheme.toLower();
    const QStringList associations { QStringLiteral("Default Applications"),
        QStringLiteral("Added Associations") };
    for (const auto& dir : configDirectories()) {
        if (iniHas(dir + QStringLiteral("/mimeapps.list"), associations, mimeType))
            return true;
    }
    for (const auto& dir : applicationDirectories()) {
        if (iniHas(dir + QStringLiteral("/mimeapps.list"), associations, mimeType)
            || iniHas(dir + QStringLiteral("/mimeinfo.cache"), { QStringLiteral("MIME Cache") }, mimeType))
            return true;
        // Applications installed without refreshing the cache declare it only in their entry.
        QDirIterator entries(dir, { QStringLiteral("*.desktop") }, QDir::Files, QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            if (iniHas(entries.next(), { QStringLiteral("Desktop Entry") }, QStringLiteral("MimeType"),
                    mimeType))
                return true;
        }
    }
    return false;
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

UrlOpener& UrlOpener::shared()
{
    if (auto& opener = replacement())
        return *opener;
    static UrlOpener desktop;
    return desktop;
}

void UrlOpener::setShared(std::shared_ptr<UrlOpener> opener)
{
    replacement() = std::move(opener);
}

} // namespace velomi
