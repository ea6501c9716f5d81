/*
 * Reads a small file into memory without blocking on special files and without relying on stat's
 * size alone. It opens non-blocking and checks the type and size with fstat on the same
 * descriptor. It then reads into a growing buffer until end of file, or until one byte past the
 * limit shows the file is too large.
 */
#include "platform/foundation/RegularFile.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velomi {

namespace {

FileRead unreadable(const QString& reason)
{
    return { FileRead::Status::Unreadable, {}, reason };
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString tooLarge(qint64 maxBytes)
{
    return QStringLiteral("larger than %1 bytes").arg(maxBytes);
}

} // namespace

FileRead readRegularFile(const QString& path, qint64 maxBytes)
{
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        // ENOENT gives the default FileRead, whose status is Missing.
        if (errno == ENOENT)
            return {};
        return unreadable(systemReason(errno));
    }
    // Closes the descriptor on every return below.
    struct Closer {
        int descriptor;
        ~Closer() { ::close(descriptor); }
    } closer { descriptor };
    struct stat status = {};
    // fstat on the descriptor rather than the path, so the file checked is the one being read.
    if (::fstat(descriptor, &status) != 0)
        return unreadable(systemReason(errno));
    if (!S_ISREG(status.st_mode))
        return unreadable(QStringLiteral("not a regular file"));
    if (status.st_size > maxBytes)
        return unreadable(tooLarge(maxBytes));
    // The file may grow while it is read: one byte over the limit is enough to know.
    QByteArray bytes(qsizetype(std::min<qint64>(status.st_size, maxBytes) + 1), Qt::Uninitialized);
    qint64 total = 0;
    while (total < bytes.size()) {
        const ssize_t result = ::read(descriptor, bytes.data() + total, size_t(bytes.size() - total));
        if (result < 0) {
            if (errno == EINTR)
                continue;
            return unreadable(systemReason(errno));
        }
        if (result == 0)
            break;
        total += result;
        // When the buffer fills and is not yet past the limit, it doubles, capped at maxBytes + 1.
        // For example, with maxBytes 10 and a stat size of 0, the buffer goes 1, 2, 4, 8, 11;
        // reading an eleventh byte ends the loop.
        if (total == bytes.size() && total <= maxBytes)
            bytes.resize(std::min<qint64>(bytes.size() * 2, maxBytes + 1));
    }
    // Reached when the file grew after fstat.
    if (total > maxBytes)
        return unreadable(tooLarge(maxBytes));
    // Drops the unused tail of the buffer.
    bytes.truncate(qsizetype(total));
    return { FileRead::Status::Read, std::move(bytes), {} };
}

} // namespace velomi
