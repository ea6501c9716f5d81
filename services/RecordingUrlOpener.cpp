/*
 * Test opener granting http, https and listed schemes; canOpen logs every probe, open logs only
 * granted links.
 */
#include "services/RecordingUrlOpener.h"

namespace velomi {

RecordingUrlOpener::RecordingUrlOpener(QSet<QString> openableSchemes)
    : m_schemes(std::move(openableSchemes))
{
}

bool RecordingUrlOpener::canOpen(const QUrl& url) const
{
    m_probed.append(url);
    const QString scheme = url.scheme().toLower();
    // Schemes are lowercased before lookup, so only lowercase set entries can match.
    return url.isValid() && (scheme == u"http" || scheme == u"https" || m_schemes.contains(scheme));
}

bool RecordingUrlOpener::open(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || !(scheme == u"http" || scheme == u"https" || m_schemes.contains(scheme)))
        return false;
    m_opened.append(url);
    return true;
}

} // namespace velomi
