#include "platform/foundation/FileLock.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace velomi {

namespace {

// Between attempts while another process holds the lock for a moment.
constexpr unsigned long kRetryMs = 5;

} // namespace

std::optional<FileLock> FileLock::take(
    const QString& path, std::chrono::milliseconds patience, QString* reason)
{
    // Not followed through a link: the lock is the file itself. Taking it writes nothing, so
    // there is nothing to sync to disk first.
    const int descriptor = ::open(
        QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (descriptor < 0) {
        if (reason)
            *reason = QString::fromLocal8Bit(std::strerror(errno));
        return std::nullopt;
    }
    (void)::fchmod(descriptor, S_IRUSR | S_IWUSR);
    const QDeadlineTimer deadline(patience);
    while (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || deadline.hasExpired()) {
            if (reason)
                *reason = errno == EWOULDBLOCK ? QString::fromLatin1(kHeldReason)
                                               : QString::fromLocal8Bit(std::strerror(errno));
            ::close(descriptor);
            return std::nullopt;
        }
        QThread::msleep(kRetryMs);
    }
    return FileLock(descriptor);
}

FileLock::FileLock(FileLock&& other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1))
{
}

FileLock& FileLock::operator=(FileLock&& other) noexcept
{
    if (this != &other) {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        m_descriptor = std::exchange(other.m_descriptor, -1);
    }
    return *this;
}

FileLock::~FileLock()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

} // namespace velomi
