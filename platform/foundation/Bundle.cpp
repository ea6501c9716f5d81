/*
 * Holds the app's information list as a map and answers value lookups and compiled-in resource
 * paths from it. main() builds one instance from the version macros; withInfoValue works on a copy
 * and returns a new Bundle, so the one it was called on never changes and a test can derive its
 * own from it. resourceData goes through resourcePath, so both agree on how a name becomes a ":/"
 * path and on when a resource is missing.
 */
#include "platform/foundation/Bundle.h"

#include <QFile>

namespace velomi {

QVariantMap Bundle::builtInInfo()
{
    return {
        { QString::fromLatin1(Bundle::kShortVersionKey), QStringLiteral(VELOMI_SHORT_VERSION) },
        { QString::fromLatin1(Bundle::kVersionKey), QStringLiteral(VELOMI_BUILD_NUMBER) },
        { QString::fromLatin1(Bundle::kDisplayNameKey), QStringLiteral("Velomi") },
        { QString::fromLatin1(Bundle::kNameKey), QStringLiteral("Velomi") },
    };
}

const Bundle& Bundle::main()
{
    // Built on the first call; a function-local static is initialised once, even when several
    // threads call at the same time.
    static const Bundle instance;
    return instance;
}

Bundle::Bundle(QVariantMap info)
    : m_info(std::move(info))
{
}

QVariant Bundle::infoValue(const QString& key) const
{
    return m_info.value(key);
}

Bundle Bundle::withInfoValue(const QString& key, const QVariant& value) const
{
    QVariantMap info = m_info;
    if (value.isValid())
        info.insert(key, value);
    else
        info.remove(key);
    return Bundle(std::move(info));
}

std::optional<QString> Bundle::resourcePath(
    const QString& name, const QString& extension, const QString& subdirectory) const
{
    // An empty name is refused before any lookup, so no path to a bare folder is built.
    if (name.isEmpty())
        return std::nullopt;
    // For name "icon", extension "png" and subdirectory "img", the path becomes ":/img/icon.png".
    QString path = QStringLiteral(":/");
    if (!subdirectory.isEmpty())
        path += subdirectory + u'/';
    path += name;
    if (!extension.isEmpty())
        path += u'.' + extension;
    if (!QFile::exists(path))
        return std::nullopt;
    return path;
}

std::optional<QByteArray> Bundle::resourceData(
    const QString& name, const QString& extension, const QString& subdirectory) const
{
    const auto path = resourcePath(name, extension, subdirectory);
    if (!path)
        return std::nullopt;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace velomi
