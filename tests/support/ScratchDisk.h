#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velomi::test {

// A small file system of its own (tmpfs) on a temporary folder, for tests of a full or a
// read-only disk. Mounting needs root (CI runs so); elsewhere isMounted() is false and
// whyNot() says so, for the test to skip with.
class ScratchDisk {
public:
    explicit ScratchDisk(qint64 bytes = 64 * 1024)
        : m_size(QByteArray::number(bytes))
    {
        const QByteArray options = "size=" + m_size + ",mode=0700";
        if (!m_folder.isValid())
            m_whyNot = QStringLiteral("no temporary folder");
        else if (::mount("tmpfs", QFile::encodeName(path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                     options.constData())
            != 0)
            m_whyNot = QStringLiteral("cannot mount a tmpfs here (%1); needs root")
                           .arg(QString::fromLocal8Bit(std::strerror(errno)));
        else
            m_mounted = true;
    }
    ~ScratchDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(path()).constData(), MNT_DETACH);
    }
    ScratchDisk(const ScratchDisk&) = delete;
    ScratchDisk& operator=(const ScratchDisk&) = delete;

    [[nodiscard]] bool isMounted() const { return m_mounted; }
    [[nodiscard]] QString whyNot() const { return m_whyNot; }
    [[nodiscard]] QString path() const { return m_folder.path(); }

    // Takes every byte that is left with one file; true once the disk refuses more.
    bool fill() const
    {
        const int descriptor
            = ::open(QFile::encodeName(QDir(path()).filePath(QStringLiteral(".filler"))).constData(),
                O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (descriptor < 0)
            return false;
        const QByteArray block(4096, 'f');
        ssize_t written = 0;
        do
            written = ::write(descriptor, block.constData(), size_t(block.size()));
        while (written > 0);
        const bool full = errno == ENOSPC;
        ::close(descriptor);
        return full;
    }

    // From now on nothing on it can be written, by root either.
    bool makeReadOnly() const
    {
        return ::mount(nullptr, QFile::encodeName(path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY,
                   ("size=" + m_size).constData())
            == 0;
    }

private:
    QTemporaryDir m_folder;
    QByteArray m_size;
    bool m_mounted = false;
    QString m_whyNot;
};

} // namespace velomi::test
