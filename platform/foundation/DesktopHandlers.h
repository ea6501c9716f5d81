#pragma once

#include <QSet>
#include <QString>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

class QFileSystemWatcher;
class QObject;
class QThread;

namespace velomi {

// Which link schemes the desktop's applications declare themselves handlers of: an
// "x-scheme-handler/<scheme>" association in the XDG application databases (mimeapps.list,
// mimeinfo.cache, or an application's own entry). The databases are read once, on a thread of
// their own, and read again when one of their folders changes (an application installed or
// removed while the app runs); a folder that does not exist yet is watched through the folder
// it will appear in. The folders are those of the XDG base-directory variables.
class DesktopHandlers {
public:
    // Called on the reading thread after each reading, once its answers are in use.
    using ReadObserver = std::function<void()>;

    explicit DesktopHandlers(ReadObserver onRead = {});
    ~DesktopHandlers();
    DesktopHandlers(const DesktopHandlers&) = delete;
    DesktopHandlers& operator=(const DesktopHandlers&) = delete;

    // Whether an application handles links of `scheme` (any case); the first call waits for the
    // first reading.
    bool handles(const QString& scheme) const;

    // The lower-case schemes that the databases name now, read on the calling thread.
    static QSet<QString> readSchemes();
    // The folders whose changes may change readSchemes().
    static QStringList databaseFolders();

private:
    void readAgain();
    void watch();

    const ReadObserver m_onRead;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_read;
    std::optional<QSet<QString>> m_schemes;
    bool m_readQueued = false;

    QThread* m_thread = nullptr;
    QObject* m_reader = nullptr;
    QFileSystemWatcher* m_watcher = nullptr;
};

} // namespace velomi
