/*
 * Locates a category's JSON resource in the main bundle or a given folder, reads the keys of its
 * "messages" array, and maps keys to display texts through the "Templates" translation table.
 * readKeys is the single parsing path; texts builds on it by translating each key in place.
 * Failures to read or parse are logged, while a document of the wrong shape yields nullopt without
 * logging.
 */
#include "library/TemplateResources.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/SystemLog.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace velomi {

namespace {

void logLoadFailure(const QString& sourceName, const QString& description)
{
    systemLog(
        QStringLiteral("Failed to load messages json for category %@: %@"), { sourceName, description });
}

} // namespace

std::optional<QString> TemplateResources::resourcePath(const QString& sourceName) const
{
    if (!m_directory)
        return Bundle::main().resourcePath(sourceName, QStringLiteral("json"));
    // An empty name would otherwise form the path "<folder>/.json".
    if (sourceName.isEmpty())
        return std::nullopt;
    const QString path = *m_directory + u'/' + sourceName + QStringLiteral(".json");
    if (!QFileInfo::exists(path))
        return std::nullopt;
    return path;
}

std::optional<QStringList> TemplateResources::readKeys(const QString& sourceName) const
{
    const auto path = resourcePath(sourceName);
    if (!path)
        return std::nullopt;

    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) {
        logLoadFailure(sourceName, file.errorString());
        return std::nullopt;
    }
    const QByteArray data = file.readAll();
    // readAll reports no error itself, so the device's error state is checked after it.
    if (file.error() != QFileDevice::NoError) {
        logLoadFailure(sourceName, file.errorString());
        return std::nullopt;
    }

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        logLoadFailure(sourceName, parseError.errorString());
        return std::nullopt;
    }

    if (!document.isObject())
        return std::nullopt;
    const QJsonValue messages = document.object().value(QStringLiteral("messages"));
    if (!messages.isArray())
        return std::nullopt;
    QStringList keys;
    for (const QJsonValue element : messages.toArray()) {
        // A single non-string element rejects the whole array rather than being skipped, unlike
        // the saved-messages reader.
        if (!element.isString())
            return std::nullopt;
        keys.append(element.toString());
    }
    return keys;
}

QString templateText(const QString& key)
{
    // The key is passed as a UTF-8 C string, the form the translation lookup takes.
    const QByteArray source = key.toUtf8();
    //: Predefined template message
    const QString text = QCoreApplication::translate("Templates", source.constData());
    // Without a translation the lookup echoes its C-string source, which has lost anything
    // after a NUL and any unpaired surrogate; the key is shown as it was read.
    return text == QString::fromUtf8(source.constData()) ? key : text;
}

std::optional<QStringList> TemplateResources::texts(const QString& sourceName) const
{
    auto keys = readKeys(sourceName);
    if (!keys)
        return std::nullopt;
    // Each key is replaced by its text in place, keeping order and duplicates.
    for (QString& key : *keys)
        key = templateText(key);
    return keys;
}

} // namespace velomi
