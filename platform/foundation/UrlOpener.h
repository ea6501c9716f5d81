#pragma once

#include <QStringList>
#include <QUrl>
#include <memory>

namespace velomi {

// Opens links with the desktop's handlers. canOpen answers true for http and https, and for
// any other scheme that a desktop application has registered itself for (an
// "x-scheme-handler/<scheme>" association in the XDG application databases).
//
// The opener in use is shared(); tests replace it with a recorder through setShared().
class UrlOpener {
public:
    virtual ~UrlOpener() = default;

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

    static UrlOpener& shared();
    // nullptr goes back to the desktop opener.
    static void setShared(std::shared_ptr<UrlOpener> opener);

    // True when a desktop application declares itself a handler of the scheme. The databases
    // are read at every call (the user may install an application while the app runs); the
    // folders are those of the XDG base-directory variables.
    static bool hasRegisteredHandler(const QString& scheme);
};

} // namespace velomi
