#pragma once

#include "platform/foundation/DesktopHandlers.h"

#include <QStringList>
#include <QUrl>
#include <memory>
#include <mutex>

namespace velomi {

// Opens links with the desktop's handlers. canOpen answers true for http and https, and for
// any other scheme that a desktop application has registered itself for (an
// "x-scheme-handler/<scheme>" association in the XDG application databases).
//
// The application's context holds the one in use; tests hand a recorder to what they make.
class UrlOpener {
public:
    // `onRead` is told of each reading of the desktop's handler databases (see DesktopHandlers).
    explicit UrlOpener(DesktopHandlers::ReadObserver onRead = {});
    virtual ~UrlOpener();
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    virtual bool canOpen(const QUrl& url) const;
    // Hands the link to the desktop; false when the desktop refused it. A link whose scheme
    // cannot be opened is not handed over.
    virtual bool open(const QUrl& url);
    // Whether a link that comes from outside the app (remote configuration) may be opened or
    // passed on: only https and http with a host, since a "javascript:" or "file:" link would be
    // the server's choice, not the user's. A refusal is logged with the link's scheme.
    static bool isSafeExternalLink(const QUrl& url);

    // The longest link the desktop takes: it reaches the handler as one command-line argument,
    // and Linux allows 128 KiB in one, its closing zero included. open() refuses a longer link.
    static constexpr qsizetype kMaximumLinkLength = 128 * 1024 - 1;
    static bool fitsDesktop(const QUrl& url);
    // A link as the log may show it: its scheme, its host and its length, never its path or
    // query, where phone numbers and messages go.
    static QString describeForLog(const QUrl& url);

    // True when a desktop application declares itself a handler of the scheme. The databases
    // are read on first use and again when they change, never at the call.
    bool hasRegisteredHandler(const QString& scheme) const;

private:
    DesktopHandlers::ReadObserver m_onRead;
    mutable std::once_flag m_handlersMade;
    mutable std::unique_ptr<DesktopHandlers> m_handlers;
};

} // namespace velomi
