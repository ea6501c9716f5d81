#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

namespace velomi::PreferencesFile {

// The file's object; empty when there is no file. An unreadable file (not a regular file, too
// large, not a JSON object) is moved aside with a log line when `moveAsideUnreadable`, giving
// the empty object; otherwise nullopt. Touches only the file, so it runs on any thread.
std::optional<QJsonObject> read(const QString& filePath, qint64 maxBytes, bool moveAsideUnreadable);

// A new name beside the file for something kept aside ("<file>.unreadable-<time>").
QString asidePath(const QString& filePath);

// The atomic writer writes beside the file under "<name>.XXXXXX"; a process killed mid-write
// leaves that copy behind. One younger than a grace period may belong to another process writing now.
void removeStaleTemporaryCopies(const QString& filePath);

} // namespace velomi::PreferencesFile
