#pragma once

#include <QByteArray>
#include <QString>

namespace velomi {

// What reading a file of the app's own gave.
struct FileRead {
    enum class Status { Missing, Read, Unreadable };
    Status status = Status::Missing;
    QByteArray bytes; // when Read
    QString reason; // when Unreadable
};

// Reads the file at `path` when it is a regular file of at most `maxBytes`. Anything else
// there (a FIFO, a device, a folder) is Unreadable without waiting on it: opening never blocks.
[[nodiscard]] FileRead readRegularFile(const QString& path, qint64 maxBytes);

} // namespace velomi
