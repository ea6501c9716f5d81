#include "platform/foundation/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace velomi {

namespace {

constexpr mode_t kPrivate = S_IRWXU;

QString systemReason(int error, const QString& path)
{
    return QStringLiteral("%1 (%2)").arg(QString::fromLocal8Bit(std::strerror(error)), path);
}

std::optional<QString> makeFolder(const QString& absolute, bool narrowExisting)
{
    const QByteArray native = QFile::encodeName(absolute);
    struct stat status = {};
    if (::stat(native.constData(), &status) == 0) {
        if (!S_ISDIR(status.st_mode))
            return QStringLiteral("%1 is not a folder").arg(absolute);
        // A folder an earlier version made under a loose umask; one of someone else's is left as it is.
        // Only access is taken away: a folder the user made read-only stays so.
        if (narrowExisting && status.st_uid == ::geteuid() && (status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
            (void)::chmod(native.constData(), status.st_mode & S_IRWXU);
        return std::nullopt;
    }
    if (errno != ENOENT)
        return systemReason(errno, absolute);
    const QString parent = QFileInfo(absolute).path();
    if (parent != absolute) {
        if (auto fault = makeFolder(parent, false))
            return fault;
    }
    // mkdir's mode is narrowed by the umask; chmod sets it exactly.
    if (::mkdir(native.constData(), kPrivate) != 0) {
        if (errno != EEXIST)
            return systemReason(errno, absolute);
        return std::nullopt; // made meanwhile by another process, with its own mode
    }
    if (::chmod(native.constData(), kPrivate) != 0)
        return systemReason(errno, absolute);
    return std::nullopt;
}

} // namespace

std::optional<QString> makePrivateFolder(const QString& path)
{
    return makeFolder(QDir::cleanPath(QFileInfo(path).absoluteFilePath()), true);
}

std::optional<QString> privateFolderFault(const QString& path)
{
    struct stat status = {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return systemReason(errno, path);
    if (!S_ISDIR(status.st_mode))
        return QStringLiteral("%1 is not a folder").arg(path);
    if (status.st_uid != ::geteuid())
        return QStringLiteral("%1 belongs to another user").arg(path);
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return QStringLiteral("others can reach %1").arg(path);
    return std::nullopt;
}

} // namespace velomi
