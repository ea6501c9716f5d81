/*
 * Keeps remote values in three layers under one mutex. The constructor loads values kept on disk
 * straight into the active layer. storeFetched holds new values and writes them to the file, and
 * activate moves them into the active layer once. Lookups try the active layer, then the defaults,
 * and accept a value only when it has the requested JSON type. The file write runs outside the
 * lock, and a failed write still leaves the fetched values held.
 */
#include "services/RemoteConfigValues.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/PrivateFolder.h"
#include "platform/foundation/RegularFile.h"
#include "platform/foundation/SystemLog.h"
#include "services/RemoteConfigFetcher.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QMutexLocker>

namespace velomi {

namespace {

// Written from an answer of at most the fetch limit; numbers and escapes may come out a little
// longer than they came in.
constexpr qint64 kMaxKeptBytes = 2 * RemoteConfigFetcher::kMaxBodyBytes;

// Returns nothing when there is no path, no file, an unreadable file or content that is not a JSON
// object; only the last two cases are logged.
std::optional<QJsonObject> readKept(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    const FileRead file = readRegularFile(path, kMaxKeptBytes);
    if (file.status == FileRead::Status::Missing)
        return std::nullopt;
    if (file.status == FileRead::Status::Unreadable) {
        systemLog(QStringLiteral("Remote config: cannot read %@: %@"), { path, file.reason });
        return std::nullopt;
    }
    const auto document = QJsonDocument::fromJson(file.bytes);
    if (!document.isObject()) {
        // The next successful fetch replaces the file; until then the defaults answer.
        systemLog(QStringLiteral("Remote config: ignoring unreadable %@"), { path });
        return std::nullopt;
    }
    return document.object();
}

} // namespace

RemoteConfigValues::RemoteConfigValues(const QString& persistencePath, AtomicFile::WriteProbe writeProbe)
    : m_path(persistencePath)
    , m_writeProbe(std::move(writeProbe))
{
    // Kept values skip the fetched layer: they are active from the start, before any activation.
    if (auto kept = readKept(m_path))
        m_active = *kept;
}

void RemoteConfigValues::setDefaults(const QJsonObject& defaults)
{
    QMutexLocker locker(&m_mutex);
    m_defaults = defaults;
}

std::optional<QString> RemoteConfigValues::storeFetched(const QJsonObject& values)
{
    QString path;
    {
        QMutexLocker locker(&m_mutex);
        m_fetched = values;
        // The path is copied under the lock and used only after the lock is released, so disk work
        // never holds up readers.
        path = m_path;
    }
    if (path.isEmpty())
        return std::nullopt;
    // A folder that cannot be made stops the write and its error text is returned; the values stay
    // in m_fetched regardless.
    if (auto fault = makePrivateFolder(QFileInfo(path).absolutePath()))
        return fault;
    return writeFileAtomically(path, QJsonDocument(values).toJson(QJsonDocument::Compact), m_writeProbe);
}

bool RemoteConfigValues::activate()
{
    QMutexLocker locker(&m_mutex);
    if (!m_fetched)
        return false;
    // Compared before the move, so the same values fetched twice activate to false.
    const bool changed = *m_fetched != m_active;
    m_active = std::move(*m_fetched);
    // A moved-from optional still holds a value, so the reset is what makes a second activate()
    // without a new fetch return false.
    m_fetched.reset();
    return changed;
}

QJsonValue RemoteConfigValues::lookup(const QString& key, QJsonValue::Type type) const
{
    QMutexLocker locker(&m_mutex);
    // The active value wins only when it has the requested type: with active {"a": "x"} and
    // defaults {"a": true}, boolValue("a") falls through to the default and gives true.
    for (const QJsonObject* layer : { &m_active, &m_defaults }) {
        auto value = layer->value(key);
        if (value.type() == type)
            return value;
    }
    // A null value, which toBool(false) turns into false and toString() into the empty text.
    return {};
}

bool RemoteConfigValues::boolValue(const QString& key) const
{
    return lookup(key, QJsonValue::Bool).toBool(false);
}

QString RemoteConfigValues::stringValue(const QString& key) const
{
    return lookup(key, QJsonValue::String).toString();
}

} // namespace velomi
