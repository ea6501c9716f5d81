#include "platform/foundation/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velomi {

namespace {

// Large enough to keep the system calls few, small enough that a test can stop a write of a
// modest file half way.
constexpr qint64 kWriteChunk = 64 * 1024;

// The system's words first (in the user's language), then what was being done.
QString reason(int error, const QString& step)
{
    return QStringLiteral("%1 (while %2)").arg(QString::fromLocal8Bit(std::strerror(error)), step);
}

// Writes every byte, going on after interruptions and short writes; 0 or the errno.
int writeAll(int descriptor, const QByteArray& bytes, const AtomicFile::WriteProbe& probe)
{
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 chunk = std::min(kWriteChunk, bytes.size() - written);
        if (probe) {
            if (const int injected = probe(written))
                return injected;
        }
        const ssize_t result = ::write(descriptor, bytes.constData() + written, size_t(chunk));
        if (result < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // A full disk may take part of a chunk and refuse the rest on the next call.
        written += result;
    }
    return 0;
}

// Puts the rename on disk too; some file systems cannot sync a folder, which changes nothing
// about the file itself.
void syncFolder(const QByteArray& folder)
{
    const int descriptor = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    (void)::fsync(descriptor);
    ::close(descriptor);
}

} // namespace

std::optional<QString> writeFileAtomically(
    const QString& path, const QByteArray& bytes, const AtomicFile::WriteProbe& probe)
{
    QFileInfo info(path);
    if (info.isSymLink())
        info = QFileInfo(info.symLinkTarget());
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    // The pattern ("<name>.XXXXXX") is what stale copies left by a killed write are known by.
    QByteArray temporary = target + ".XXXXXX";
    const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0)
        return reason(errno, QStringLiteral("creating a file in %1").arg(QFile::decodeName(folder)));

    const auto fail = [&](int error, const QString& step) -> std::optional<QString> {
        ::close(descriptor);
        ::unlink(temporary.constData());
        return reason(error, step);
    };
    // mkostemp gives 0600 less the umask; the mode must not depend on it either way.
    if (::fchmod(descriptor, S_IRUSR | S_IWUSR) != 0)
        return fail(errno, QStringLiteral("setting its mode"));
    if (const int error = writeAll(descriptor, bytes, probe))
        return fail(error, QStringLiteral("writing"));
    if (::fsync(descriptor) != 0)
        return fail(errno, QStringLiteral("syncing"));
    struct stat written = {};
    if (::fstat(descriptor, &written) != 0)
        return fail(errno, QStringLiteral("checking the size"));
    if (written.st_size != bytes.size())
        return fail(EIO,
            QStringLiteral("checking the size: %1 of %2 bytes written")
                .arg(written.st_size)
                .arg(bytes.size()));
    if (::close(descriptor) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return reason(error, QStringLiteral("closing"));
    }
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return reason(error, QStringLiteral("replacing the old file"));
    }
    syncFolder(folder);
    return std::nullopt;
}

} // namespace velomi
