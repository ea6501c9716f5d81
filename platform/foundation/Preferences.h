#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QFileSystemWatcher;

namespace velomi {

// The per-user preferences store: typed values by key, kept as one JSON file that is rewritten
// atomically on every change. Registered defaults answer reads of keys without a stored value
// and are never written to the file.
//
// A file that cannot be read or parsed is moved aside (kept under a new name, with a log line)
// and the store starts empty. When writing fails, the new value still answers reads for the
// rest of the process, is written with the next change that succeeds, and the first failure
// of the store's life is logged with its reason.
//
// Other processes may share the file. The store never overwrites what they wrote: each change
// re-reads the file under a lock and writes only the keys this store changed over what is there,
// and while an event loop runs the store follows the file when another process rewrites it.
class Preferences {
public:
    // The store the app uses, in defaultDirectory() until re-pointed with setDirectory().
    static Preferences& standard();
    // $XDG_CONFIG_HOME/velomi (or ~/.config/velomi).
    static QString defaultDirectory();
    static constexpr const char* kFileName = "preferences.json";

    explicit Preferences(const QString& directory);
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

    // Stores (stored integer + 1) remainder modulus and returns it. The sum is formed in a wider
    // type, so a tampered value at the top of the range wraps by the rule instead of overflowing;
    // the remainder keeps the sign of the sum, as the counters' readers expect.
    qint64 incrementCounter(const QString& key, qint64 modulus);

    // Called between the chunks of every file write with the bytes written so far; lets a test
    // stop the process in the middle of a write. Empty to switch it off.
    using WriteProbe = std::function<void(qint64 bytesWritten)>;
    static void setWriteProbeForTesting(WriteProbe probe);

private:
    void load();
    // The file's object; empty when there is no file. An unreadable file is moved aside when
    // `moveAsideUnreadable`, otherwise nullopt.
    std::optional<QJsonObject> readFile(bool moveAsideUnreadable);
    void moveAside(const QString& reason);
    void change(const QString& key, const QJsonValue& value);
    void write();
    void reportWriteFailure(const QString& reason);
    // What is on disk with this store's unwritten changes over it.
    [[nodiscard]] QJsonObject withPending(QJsonObject onDisk) const;
    void watch();
    void fileDidChange();

    QString m_directory;
    QJsonObject m_stored;
    QJsonObject m_defaults;
    // Changes not yet on disk; a null value is a removal.
    QJsonObject m_pending;
    bool m_writeFailureReported = false;
    std::unique_ptr<QFileSystemWatcher> m_watcher;
};

} // namespace velomi
