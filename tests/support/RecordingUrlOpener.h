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

    // A stock desktop: a browser and no program for any other scheme.
    static std::shared_ptr<RecordingUrlOpener> stockDesktop();
    // A desktop with a program for every scheme.
    static std::shared_ptr<RecordingUrlOpener> everyHandler();

    bool canOpen(const QUrl& url) const override;
    // Records the link when it can be opened.
    bool open(const QUrl& url) override;

    void setOpenableSchemes(QSet<QString> schemes)
    {
        m_schemes = std::move(schemes);
        m_everyScheme = false;
    }
    QList<QUrl> openedUrls() const { return m_opened; }
    QList<QUrl> probedUrls() const { return m_probed; }

private:
    bool handles(const QUrl& url) const;

    QSet<QString> m_schemes;
    bool m_everyScheme = false;
    QList<QUrl> m_opened;
    mutable QList<QUrl> m_probed;
};

} // namespace velomi
