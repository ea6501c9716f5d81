#include "services/RemoteConfigValues.h"

#include "platform/foundation/SystemLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMutexLocker>
#include <QSaveFile>

namespace velomi {

namespace {

std::optional<QJsonObject> readKept(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly)) {
        systemLog(QStringLiteral("Remote config: cannot read %@: %@"), { path, file.errorString() });
        return std::nullopt;
    }
    QJsonParseError error;
    auto document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isObject()) {
        // The next successful fetch replaces the file; until then the defaults answer.
        systemLog(QStringLiteral("Remote config: ignoring unreadable %@"), { path });
        return std::nullopt;
    }
    return document.object();
}

} // namespace

RemoteConfigValues::RemoteConfigValues(const QString& persistencePath)
    : m_path(persistencePath)
{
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
        path = m_path;
    }
    if (path.isEmpty())
        return std::nullopt;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    file.write(QJsonDocument(values).toJson(QJsonDocument::Compact));
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

bool RemoteConfigValues::activate()
{
    QMutexLocker locker(&m_mutex);
    if (!m_fetched)
        return false;
    const bool changed = *m_fetched != m_active;
    m_active = std::move(*m_fetched);
    m_fetched.reset();
    return changed;
}

QJsonValue RemoteConfigValues::lookup(const QString& key, QJsonValue::Type type) const
{
    QMutexLocker locker(&m_mutex);
    for (const QJsonObject* layer : { &m_active, &m_defaults }) {
        auto value = layer->value(key);
        if (value.type() == type)
            return value;
    }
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
