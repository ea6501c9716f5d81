#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QFileSystemWatcher;

namespace velomi {

// The per-user preferences store: typed values by key, kept as one JSON file that is rewritten
// atomically on every change. Registered defaults answer reads of keys without a stored value
// and are never written to the file.
//
// A file that cannot be read or parsed, is not a regular file or is larger than kMaxFileBytes is
// moved aside (kept under a new name, with a log line) and the store starts empty. Files are
// written whole or not at all, with mode 0600 in a folder of mode 0700. When writing fails, the new value
// still answers reads for the rest of the process, is written with the next change that succeeds, and the
// first failure of the store's life is logged with its reason.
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
    // A larger file is taken as unreadable (moved aside), and a change that would make the file
    // larger is refused: every change rewrites the whole file on the main thread, so this bounds
    // the time a change takes (a few milliseconds), and the time a start takes to read it.
    static constexpr qint64 kMaxFileBytes = 2 * 1024 * 1024;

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

    // Writes the value now or not at all: when the file cannot be written the key keeps the
    // value it had, nothing of this call is written later, and the reason is returned. A null or
    // undefined value removes the key.
    [[nodiscard]] std::optional<QString> trySetValue(const QString& key, const QJsonValue& value);

    // Writes the key's present value, as `{ key: value }`, to a new file beside the store's,
    // named as an unreadable file would be, and logs why (`reason`, e.g. "holds elements that
    // are not text"). Returns the reason when that file could not be written.
    [[nodiscard]] std::optional<QString> keepAside(const QString& key, const QString& reason);

    // Stores (stored integer + 1) remainder modulus and returns it. The sum is formed in a wider
    // type, so a tampered value at the top of the range wraps by the rule instead of overflowing;
    // the remainder keeps the sign of the sum, as the counters' readers expect.
    qint64 incrementCounter(const QString& key, qint64 modulus);

private:
    void load();
    // The file's object; empty when there is no file. An unreadable file is moved aside when
    // `moveAsideUnreadable`, otherwise nullopt.
    std::optional<QJsonObject> readFile(bool moveAsideUnreadable);
    void moveAside(const QString& reason);
    QString asidePath() const;
    void change(const QString& key, const QJsonValue& value);
    // The reason when the file could not be written.
    std::optional<QString> write();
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
