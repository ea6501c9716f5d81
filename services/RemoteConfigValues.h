#pragma once

#include "platform/foundation/AtomicFile.h"

#include <QJsonObject>
#include <QMutex>
#include <QString>
#include <optional>

namespace velomi {

// The three layers of remote values behind a lock, since fetches finish on a worker thread:
// defaults, the active values (from the last activation, or kept from an earlier launch) and
// the fetched values waiting for activation.
class RemoteConfigValues {
public:
    // persistencePath names the file that keeps the fetched values for the next launch; empty
    // keeps nothing. Values kept there by an earlier launch become the active values. The file is
    // written through `writeProbe` (a test's full disk).
    explicit RemoteConfigValues(const QString& persistencePath = {}, AtomicFile::WriteProbe writeProbe = {});

    void setDefaults(const QJsonObject& defaults);

    // Holds values until activate(), and keeps them on disk. Returns an error text when the
    // file could not be written; the values are held all the same.
    std::optional<QString> storeFetched(const QJsonObject& values);

    // Makes the fetched values active, once: true when that changed any active value. Without
    // fetched values waiting, nothing changes and the result is false.
    bool activate();

    // The active value when it is a Boolean, else the default when it is one, else false.
    bool boolValue(const QString& key) const;
    // The same rule for text, ending with the empty text.
    QString stringValue(const QString& key) const;

    QString persistencePath() const { return m_path; }

private:
    QJsonValue lookup(const QString& key, QJsonValue::Type type) const;

    mutable QMutex m_mutex;
    QString m_path;
    AtomicFile::WriteProbe m_writeProbe;
    QJsonObject m_defaults;
    QJsonObject m_active;
    std::optional<QJsonObject> m_fetched;
};

} // namespace velomi
