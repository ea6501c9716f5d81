#pragma once

#include "platform/foundation/UrlOpener.h"

#include <QList>
#include <QSet>

namespace velomi {

// A URL opener for tests: answers canOpen from a set of schemes and records what it opens
// instead of starting any application. http and https can always be opened.
class RecordingUrlOpener final : public UrlOpener {
public:
    explicit RecordingUrlOpener(QSet<QString> openableSchemes = {});

    bool canOpen(const QUrl& url) const override;
    // Records the link when it can be opened.
    bool open(const QUrl& url) override;

    void setOpenableSchemes(QSet<QString> schemes) { m_schemes = std::move(schemes); }
    QList<QUrl> openedUrls() const { return m_opened; }
    QList<QUrl> probedUrls() const { return m_probed; }

private:
    QSet<QString> m_schemes;
    QList<QUrl> m_opened;
    mutable QList<QUrl> m_probed;
};

} // namespace velomi
