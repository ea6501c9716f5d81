#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace velomi {

// Replaces the file at `path` with `bytes`, or leaves it as it was. The bytes go to a new file
// beside it (mode 0600 whatever the umask), written without buffering, synced and checked for
// size before they take the old file's name; on any error the new file is removed and the old
// one stays. A symbolic link at `path` is written through to its target.
//
namespace AtomicFile {

// Called before each part of a write with the bytes already written; a result other than 0
// fails that part as if the system had answered with that errno. What writes files takes one so
// that a test can fill the disk or stop the process half way; empty for none.
using WriteProbe = std::function<int(qint64 bytesWritten)>;

} // namespace AtomicFile

// A pure function of its arguments (no state of its own), so it can run on any thread.
// Returns the reason when the file could not be written.
[[nodiscard]] std::optional<QString> writeFileAtomically(
    const QString& path, const QByteArray& bytes, const AtomicFile::WriteProbe& probe = {});

} // namespace velomi
