/*
 * A test URL opener that decides from a URL's lowercased scheme whether it can be handled. It
 * records every canOpen probe and every successful open. http and https always pass; other schemes
 * pass only when they are in the given set or when the opener was made by everyHandler.
 */
#include "tests/support/RecordingUrlOpener.h"

namespace velomi {

RecordingUrlOpener::RecordingUrlOpener(QSet<QString> openableSchemes)
    : m_schemes(std::move(openableSchemes))
{
}

std::shared_ptr<RecordingUrlOpener> RecordingUrlOpener::stockDesktop()
{
    return std::make_shared<RecordingUrlOpener>();
}

std::shared_ptr<RecordingUrlOpener> RecordingUrlOpener::everyHandler()
{
    auto opener = std::make_shared<RecordingUrlOpener>();
    opener->m_everyScheme = true;
    return opener;
}

bool RecordingUrlOpener::handles(const QUrl& url) const
{
    // Schemes are compared in lower case, so "HTTPS" matches. Invalid URLs and URLs without a
    // scheme are refused even in every-scheme mode.
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || scheme.isEmpty())
        return false;
    return m_everyScheme || scheme == u"http" || scheme == u"https" || m_schemes.contains(scheme);
}

bool RecordingUrlOpener::canOpen(const QUrl& url) const
{
    // Every probe is recorded, whatever the answer.
    m_probed.append(url);
    return handles(url);
}

bool RecordingUrlOpener::open(const QUrl& url)
{
    if (!handles(url))
        return false;
    m_opened.append(url);
    return true;
}

} // namespace velomi
