#pragma once

#include "platform/foundation/AtomicFile.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

class QFileSystemWatcher;
class QObject;
class QThread;

namespace velomi {

class FileLock;

// The per-user preferences store: typed values by key, kept as one JSON file that is rewritten
// atomically on every change. Registered defaults answer reads of keys without a stored value
// and are never written to the file.
//
// A change answers reads at once; the file is written by the store's own thread, which starts as
// soon as a change arrives and puts every change made by then into one write. flush() (and the
// destructor) waits for it, so the file holds every change when the app quits.
//
// A file that cannot be read or parsed, is not a regular file or is larger than kMaxFileBytes is
// moved aside (kept under a new name, with a log line) and the store starts empty. Files are
// written whole or not at all, with mode 0600 in a folder of mode 0700. When writing fails, the new value
// still answers reads for the rest of the process, is written with the next change that succeeds, and the
// first failure of the store's life is logged with its reason.
//
// Other processes may share the file. The store never overwrites what they wrote: each write
// re-reads the file under a lock and puts only the keys this store changed over what is there,
// and, in an application, the store follows the file when another process rewrites it. A lock
// that another process holds is waited for, never skipped; a long wait is logged once.
class Preferences {
public:
    // $XDG_CONFIG_HOME/velomi (or ~/.config/velomi).
    static QString defaultDirectory();
    static constexpr const char* kFileName = "preferences.json";
    // A larger file is taken as unreadable (moved aside), and a change that would make the file
    // larger is refused: every change rewrites the whole file, so this bounds the time a write
    // takes (a few milliseconds), and the time a start takes to read it.
    static constexpr qint64 kMaxFileBytes = 2 * 1024 * 1024;

    // What the store does to its files, as told to a FileAccessObserver.
    enum class FileAccess { Read, Write, LockBusy };
    // Called on the thread that touches the file, before it does.
    using FileAccessObserver = std::function<void(FileAccess)>;

    // Every file the store writes goes through `writeProbe` (a test's full disk).
    explicit Preferences(
        const QString& directory, FileAccessObserver observer = {}, AtomicFile::WriteProbe writeProbe = {});
    // Replace those given at construction, on a store made by someone else (a test's driver's).
    void setFileAccessObserver(FileAccessObserver observer);
    void setWriteProbe(AtomicFile::WriteProbe probe);
    // Waits for the writes of changes already made.
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // Starts over on the file in directory, as a new process would: stored values are loaded
    // from there and registered defaults are dropped.
    void setDirectory(const QString& directory);
    QString directory() const { return m_directory; }
    QString filePath() const;

    // Merged over earlier registrations; kept in memory only.
    void registerDefaults(const QJsonObject& defaults);

    // The stored value, else the registered default, else undefined.
    QJsonValue object(const QString& key) const;
    bool contains(const QString& key) const { return !object(key).isUndefined(); }

    // A string as it is; a number as its decimal text; anything else reads as absent.
    std::optional<QString> string(const QString& key) const;
    // Absent unless the value is an array whose elements are all strings.
    std::optional<QStringList> stringArray(const QString& key) const;
    // A number truncated toward zero and clamped to the 64-bit range, a Boolean as 0 or 1,
    // a string holding a decimal integer as its value; 0 otherwise.
    qint64 integer(const QString& key) const;
    double doubleValue(const QString& key) const;
    // A Boolean as it is; a number is true when not 0; the strings "true"/"yes" (any case) or
    // a non-zero integer text are true; false otherwise.
    bool boolean(const QString& key) const;

    // A null or undefined value removes the key.
    void setValue(const QString& key, const QJsonValue& value);
    void setBool(const QString& key, bool value) { setValue(key, value); }
    void setInteger(const QString& key, qint64 value) { setValue(key, value); }
    void setDouble(const QString& key, double value) { setValue(key, value); }
    void setString(const QString& key, const QString& value) { setValue(key, value); }
    void setStringArray(const QString& key, const QStringList& value);
    void remove(const QString& key);
    // Several keys in one rewrite of the file; a null or undefined value removes its key.
    void setValues(const QJsonObject& values);

    // Waits until every change made so far has been written or has failed.
    void flush();

    // Writes the value now or not at all: waits for the write, and when the file cannot be
    // written (another process keeps the lock longer than kLockPatience, or the disk refuses)
    // the key keeps the value it had, nothing of this call is written later, and the reason is
    // returned. A null or undefined value removes the key.
    [[nodiscard]] std::optional<QString> trySetValue(const QString& key, const QJsonValue& value);

    // Writes the key's present value, as `{ key: value }`, to a new file beside the store's,
    // named as an unreadable file would be, and logs why (`reason`, e.g. "holds elements that
    // are not text"). Returns the reason when that file could not be written.
    [[nodiscard]] std::optional<QString> keepAside(const QString& key, const QString& reason);

    // Stores (stored integer + 1) remainder modulus and returns it. The sum is formed in a wider
    // type, so a tampered value at the top of the range wraps by the rule instead of overflowing;
    // the remainder keeps the sign of the sum, as the counters' readers expect.
    qint64 incrementCounter(const QString& key, qint64 modulus);

    // How long a saved message waits for another process's lock before it is refused.
    static constexpr std::chrono::milliseconds kLockPatience { 2000 };

private:
    // A change made by trySetValue, and what to put back when its write fails.
    struct Tentative {
        QString key;
        QJsonValue pendingBefore;
        QJsonValue storedBefore;
    };
    // What one write puts on disk.
    struct Batch {
        QString directory;
        QJsonObject changes;
        std::vector<Tentative> tentative;
        quint64 generation = 0;
    };

    void load();
    void startWriter();
    void stopWriter();
    // Under m_mutex: records the change and asks the writer for a write.
    quint64 changeLocked(const QJsonObject& changes);
    void change(const QJsonObject& changes);
    void requestWrite();
    void observe(FileAccess access) const;
    [[nodiscard]] std::optional<QString> writeFile(const QString& path, const QByteArray& bytes) const;
    // The writer's side.
    void writeRequested();
    void writeOnce();
    Batch takeBatch();
    // The lock, or why it could not be had.
    std::optional<QString> waitForLock(const QString& directory, std::optional<FileLock>& lock);
    void finishWrite(const Batch& batch, const std::optional<QString>& failure, const QJsonObject& written);
    void reportWriteFailure(const QString& filePath, const QString& reason);
    // What is on disk with this store's unwritten changes over it (under m_mutex).
    [[nodiscard]] QJsonObject withPending(QJsonObject onDisk) const;
    void watch(const QString& directory);
    void fileDidChange();

    // Held for each write, by the writer thread or, without an application, the caller.
    std::mutex m_writing;
    // Guards what follows; the writer thread reads and updates it too.
    mutable std::mutex m_mutex;
    FileAccessObserver m_observer;
    AtomicFile::WriteProbe m_writeProbe;
    std::condition_variable m_writeDone;
    QString m_directory;
    QJsonObject m_stored;
    QJsonObject m_defaults;
    // Changes not yet on disk; a null value is a removal.
    QJsonObject m_pending;
    std::vector<Tentative> m_tentative;
    std::optional<QString> m_tentativeFailure;
    quint64 m_requested = 0;
    quint64 m_written = 0;
    bool m_writeFailureReported = false;
    bool m_lockWaitReported = false;
    std::atomic<bool> m_stopping { false };

    // The writer thread and the object its work runs on; the watcher lives there too.
    QThread* m_thread = nullptr;
    QObject* m_writer = nullptr;
    QFileSystemWatcher* m_watcher = nullptr;
};

} // namespace velomi
