#include "platform/foundation/Preferences.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/FileLock.h"
#include "platform/foundation/PrivateFolder.h"
#include "platform/foundation/RegularFile.h"
#include "platform/foundation/SystemLog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QStandardPaths>
#include <cmath>
#include <cstdio>
#include <limits>

namespace velomi {

namespace {

// Another process holds the lock for one read and one small write; past this something is
// wrong with it, and the change is written anyway rather than kept from the disk.
constexpr std::chrono::milliseconds kLockPatience { 2000 };
// Not "preferences.json.*": that pattern is the atomic writer's temporary files.
constexpr char kLockFileName[] = "preferences.lock";

qint64 clampedInteger(double value)
{
    if (std::isnan(value))
        return 0;
    // 2^63 is exactly representable; anything at or above it saturates.
    constexpr double limit = 9223372036854775808.0;
    if (value >= limit)
        return std::numeric_limits<qint64>::max();
    if (value < -limit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(std::trunc(value));
}

std::optional<qint64> integerOf(const QJsonValue& value)
{
    // A JSON number that held an integer keeps all 64 bits; QJsonValue::toDouble would round.
    const QVariant variant = value.toVariant();
    if (variant.typeId() == QMetaType::LongLong || variant.typeId() == QMetaType::Int)
        return variant.toLongLong();
    if (value.isDouble())
        return clampedInteger(value.toDouble());
    return std::nullopt;
}

// The atomic writer writes beside the file under "<name>.XXXXXX"; a process killed mid-write
// leaves that copy behind. One younger than the grace period may belong to another process writing now.
void removeStaleTemporaryCopies(const QString& filePath)
{
    constexpr qint64 kGraceSeconds = 10;
    const QFileInfo file(filePath);
    const QDateTime staleBefore = QDateTime::currentDateTimeUtc().addSecs(-kGraceSeconds);
    const QString pattern = file.fileName() + QStringLiteral(".??????");
    for (const QFileInfo& copy : file.dir().entryInfoList({ pattern }, QDir::Files | QDir::Hidden)) {
        if (copy.lastModified().toUTC() < staleBefore && !QFile::remove(copy.filePath()))
            systemLog(QStringLiteral("Preferences could not remove the stale copy %@"), { copy.filePath() });
    }
}

} // namespace

Preferences& Preferences::standard()
{
    static Preferences instance(defaultDirectory());
    return instance;
}

QString Preferences::defaultDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/velomi");
}

Preferences::Preferences(const QString& directory)
    : m_directory(directory)
{
    load();
}

Preferences::~Preferences() = default;

void Preferences::setDirectory(const QString& directory)
{
    m_directory = directory;
    m_stored = {};
    m_defaults = {};
    m_pending = {};
    m_writeFailureReported = false;
    m_watcher.reset();
    load();
}

QString Preferences::filePath() const
{
    return QDir(m_directory).filePath(QString::fromLatin1(kFileName));
}

void Preferences::registerDefaults(const QJsonObject& defaults)
{
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        m_defaults.insert(it.key(), it.value());
}

QJsonValue Preferences::object(const QString& key) const
{
    const auto stored = m_stored.constFind(key);
    if (stored != m_stored.constEnd())
        return *stored;
    const auto fallback = m_defaults.constFind(key);
    if (fallback != m_defaults.constEnd())
        return *fallback;
    return QJsonValue(QJsonValue::Undefined);
}

std::optional<QString> Preferences::string(const QString& key) const
{
    const QJsonValue value = object(key);
    if (value.isString())
        return value.toString();
    if (!value.isDouble())
        return std::nullopt;
    const QVariant number = value.toVariant();
    if (number.typeId() == QMetaType::LongLong || number.typeId() == QMetaType::Int)
        return QString::number(number.toLongLong());
    return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
}

std::optional<QStringList> Preferences::stringArray(const QString& key) const
{
    const QJsonValue value = object(key);
    if (!value.isArray())
        return std::nullopt;
    QStringList result;
    for (const QJsonValue element : value.toArray()) {
        if (!element.isString())
            return std::nullopt;
        result.append(element.toString());
    }
    return result;
}

qint64 Preferences::integer(const QString& key) const
{
    const QJsonValue value = object(key);
    if (value.isBool())
        return value.toBool() ? 1 : 0;
    if (value.isDouble())
        return integerOf(value).value_or(0);
    if (value.isString()) {
        bool ok = false;
        const qint64 parsed = value.toString().trimmed().toLongLong(&ok);
        return ok ? parsed : 0;
    }
    return 0;
}

double Preferences::doubleValue(const QString& key) const
{
    const QJsonValue value = object(key);
    if (value.isBool())
        return value.toBool() ? 1.0 : 0.0;
    if (value.isDouble())
        return value.toDouble();
    if (value.isString()) {
        bool ok = false;
        const double parsed = value.toString().trimmed().toDouble(&ok);
        return ok ? parsed : 0.0;
    }
    return 0.0;
}

bool Preferences::boolean(const QString& key) const
{
    const QJsonValue value = object(key);
    if (value.isBool())
        return value.toBool();
    if (value.isDouble())
        return value.toDouble() != 0.0;
    if (value.isString()) {
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
            || text.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0)
            return true;
        bool ok = false;
        const qint64 parsed = text.toLongLong(&ok);
        return ok && parsed != 0;
    }
    return false;
}

void Preferences::setValue(const QString& key, const QJsonValue& value)
{
    if (value.isNull() || value.isUndefined()) {
        remove(key);
        return;
    }
    change(key, value);
}

void Preferences::setStringArray(const QString& key, const QStringList& value)
{
    setValue(key, QJsonArray::fromStringList(value));
}

void Preferences::remove(const QString& key)
{
    change(key, QJsonValue(QJsonValue::Null));
}

void Preferences::setValues(const QJsonObject& values)
{
    if (values.isEmpty())
        return;
    for (auto it = values.begin(); it != values.end(); ++it)
        m_pending.insert(it.key(), it.value().isUndefined() ? QJsonValue(QJsonValue::Null) : it.value());
    m_stored = withPending(m_stored);
    (void)write();
}

void Preferences::change(const QString& key, const QJsonValue& value)
{
    m_pending.insert(key, value);
    m_stored = withPending(m_stored);
    (void)write();
}

QJsonObject Preferences::withPending(QJsonObject onDisk) const
{
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
        if (it.value().isNull())
            onDisk.remove(it.key());
        else
            onDisk.insert(it.key(), it.value());
    }
    return onDisk;
}

qint64 Preferences::incrementCounter(const QString& key, qint64 modulus)
{
    Q_ASSERT(modulus > 0);
    const __int128 sum = static_cast<__int128>(integer(key)) + 1;
    const auto next = static_cast<qint64>(sum % modulus);
    setInteger(key, next);
    return next;
}

void Preferences::load()
{
    removeStaleTemporaryCopies(filePath());
    m_stored = readFile(true).value_or(QJsonObject());
    watch();
}

std::optional<QJsonObject> Preferences::readFile(bool moveAsideUnreadable)
{
    const FileRead file = readRegularFile(filePath(), kMaxFileBytes);
    if (file.status == FileRead::Status::Missing)
        return QJsonObject();
    const auto unreadable = [&](const QString& reason) -> std::optional<QJsonObject> {
        if (!moveAsideUnreadable)
            return std::nullopt;
        moveAside(reason);
        return QJsonObject();
    };
    if (file.status == FileRead::Status::Unreadable)
        return unreadable(file.reason);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return unreadable(error.errorString());
    if (!document.isObject())
        return unreadable(QStringLiteral("not a JSON object"));
    return document.object();
}

QString Preferences::asidePath() const
{
    const QString path = filePath();
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QString aside = path + QStringLiteral(".unreadable-") + stamp;
    for (int n = 1; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = path + QStringLiteral(".unreadable-") + stamp + u'-' + QString::number(n);
    return aside;
}

void Preferences::moveAside(const QString& reason)
{
    const QString path = filePath();
    const QString aside = asidePath();
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) == 0)
        systemLog(
            QStringLiteral("Preferences file %@ could not be read (%@); moved to %@ and starting empty"),
            { path, reason, aside });
    else
        systemLog(
            QStringLiteral("Preferences file %@ could not be read (%@) nor moved aside; starting empty"),
            { path, reason });
}

std::optional<QString> Preferences::write()
{
    if (auto fault = makePrivateFolder(m_directory)) {
        reportWriteFailure(*fault);
        return fault;
    }
    // Another process may have written since this one last read: take the file as it is now and
    // put only this store's changes over it.
    const auto lock
        = FileLock::take(QDir(m_directory).filePath(QString::fromLatin1(kLockFileName)), kLockPatience);
    m_stored = withPending(readFile(true).value_or(QJsonObject()));
    const QByteArray bytes = QJsonDocument(m_stored).toJson(QJsonDocument::Indented);
    // Written, it would be moved aside as unreadable at the next start.
    if (bytes.size() > kMaxFileBytes) {
        const QString tooLarge
            = QStringLiteral("The preferences would take more than %1 bytes").arg(kMaxFileBytes);
        reportWriteFailure(tooLarge);
        return tooLarge;
    }
    if (auto failure = writeFileAtomically(filePath(), bytes)) {
        reportWriteFailure(*failure);
        return failure;
    }
    m_pending = {};
    watch();
    return std::nullopt;
}

std::optional<QString> Preferences::trySetValue(const QString& key, const QJsonValue& value)
{
    const QJsonValue pendingBefore = m_pending.value(key);
    const QJsonValue storedBefore = m_stored.value(key);
    m_pending.insert(key, value.isUndefined() ? QJsonValue(QJsonValue::Null) : value);
    m_stored = withPending(m_stored);
    auto failure = write();
    if (!failure)
        return std::nullopt;
    // Withdrawn, so that no later write of another key puts it on disk after all.
    if (pendingBefore.isUndefined())
        m_pending.remove(key);
    else
        m_pending.insert(key, pendingBefore);
    if (storedBefore.isUndefined())
        m_stored.remove(key);
    else
        m_stored.insert(key, storedBefore);
    return failure;
}

std::optional<QString> Preferences::keepAside(const QString& key, const QString& reason)
{
    const QString aside = asidePath();
    const QJsonObject kept { { key, object(key) } };
    if (auto failure = writeFileAtomically(aside, QJsonDocument(kept).toJson(QJsonDocument::Indented))) {
        systemLog(QStringLiteral("Preferences value %@ in %@ %@, and could not be kept aside: %@"),
            { key, filePath(), reason, *failure });
        return failure;
    }
    systemLog(QStringLiteral("Preferences value %@ in %@ %@; kept as it was in %@"),
        { key, filePath(), reason, aside });
    return std::nullopt;
}

void Preferences::reportWriteFailure(const QString& reason)
{
    // The same cause fails every later write too; one line says it.
    if (m_writeFailureReported)
        return;
    m_writeFailureReported = true;
    systemLog(QStringLiteral("Preferences could not write %@: %@. Changes are kept for this session only."),
        { filePath(), reason });
}

void Preferences::watch()
{
    // Change signals need an event loop; without one (a store made before the application) the
    // re-read before each write still keeps other processes' values.
    if (!QCoreApplication::instance())
        return;
    if (!m_watcher) {
        m_watcher = std::make_unique<QFileSystemWatcher>();
        // The watcher is the connection's context: it dies with this store.
        QObject::connect(
            m_watcher.get(), &QFileSystemWatcher::fileChanged, m_watcher.get(), [this] { fileDidChange(); });
        QObject::connect(m_watcher.get(), &QFileSystemWatcher::directoryChanged, m_watcher.get(),
            [this] { fileDidChange(); });
    }
    // A rewrite replaces the file, which ends a watch on it; the folder's watch sees the new one.
    if (QFileInfo::exists(m_directory) && !m_watcher->directories().contains(m_directory))
        m_watcher->addPath(m_directory);
    if (QFile::exists(filePath()) && !m_watcher->files().contains(filePath()))
        m_watcher->addPath(filePath());
}

void Preferences::fileDidChange()
{
    // A file caught unreadable is left for the next write to deal with.
    if (const auto onDisk = readFile(false))
        m_stored = withPending(*onDisk);
    watch();
}

} // namespace velomi
