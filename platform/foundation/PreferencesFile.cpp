/*
 * Reads the preferences JSON file and deals with what earlier runs left beside it. read takes the
 * bytes through readRegularFile, which bounds the size and refuses anything but a regular file,
 * then parses them. A file that fails can be renamed by moveAside to the name asidePath picks, so
 * a start goes on with an empty object. removeStaleTemporaryCopies deletes the atomic writer's
 * leftover copies once they are older than a grace period.
 */
#include "platform/foundation/PreferencesFile.h"

#include "platform/foundation/RegularFile.h"
#include "platform/foundation/SystemLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <cstdio>

namespace velomi::PreferencesFile {

namespace {

// Either way the caller goes on with an empty object; the log line only records whether the bad
// file was kept under the new name.
void moveAside(const QString& path, const QString& reason)
{
    const QString aside = asidePath(path);
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) == 0)
        systemLog(
            QStringLiteral("Preferences file %@ could not be read (%@); moved to %@ and starting empty"),
            { path, reason, aside });
    else
        systemLog(
            QStringLiteral("Preferences file %@ could not be read (%@) nor moved aside; starting empty"),
            { path, reason });
}

} // namespace

std::optional<QJsonObject> read(const QString& filePath, qint64 maxBytes, bool moveAsideUnreadable)
{
    const FileRead file = readRegularFile(filePath, maxBytes);
    // A missing file is a first start, not a fault: it gives the empty object, never nullopt.
    if (file.status == FileRead::Status::Missing)
        return QJsonObject();
    // Without moveAsideUnreadable the file stays where it is, and nullopt lets the caller tell an
    // unreadable file from an empty one.
    const auto unreadable = [&](const QString& reason) -> std::optional<QJsonObject> {
        if (!moveAsideUnreadable)
            return std::nullopt;
        moveAside(filePath, reason);
        return QJsonObject();
    };
    if (file.status == FileRead::Status::Unreadable)
        return unreadable(file.reason);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return unreadable(error.errorString());
    // Valid JSON that is not an object, such as "[1]" or "3", is treated like a parse failure.
    if (!document.isObject())
        return unreadable(QStringLiteral("not a JSON object"));
    return document.object();
}

QString asidePath(const QString& filePath)
{
    // Millisecond resolution keeps names from one run apart; a clash within the same millisecond
    // is resolved by the loop below.
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QString aside = filePath + QStringLiteral(".unreadable-") + stamp;
    // exists follows links, so a dangling link reads as absent; isSymLink catches that case too. A
    // first clash tries "-1", then "-2", and so on.
    for (int n = 1; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = filePath + QStringLiteral(".unreadable-") + stamp + u'-' + QString::number(n);
    return aside;
}

void removeStaleTemporaryCopies(const QString& filePath)
{
    constexpr qint64 kGraceSeconds = 10;
    const QFileInfo file(filePath);
    const QDateTime staleBefore = QDateTime::currentDateTimeUtc().addSecs(-kGraceSeconds);
    // Each "?" matches exactly one character, so only names with six characters after the dot
    // match the writer's "XXXXXX" suffix.
    const QString pattern = file.fileName() + QStringLiteral(".??????");
    for (const QFileInfo& copy : file.dir().entryInfoList({ pattern }, QDir::Files | QDir::Hidden)) {
        // Copies younger than kGraceSeconds are left alone. A failed removal is logged and the
        // scan goes on with the next copy.
        if (copy.lastModified().toUTC() < staleBefore && !QFile::remove(copy.filePath()))
            systemLog(QStringLiteral("Preferences could not remove the stale copy %@"), { copy.filePath() });
    }
}

} // namespace velomi::PreferencesFile
