#include "platform/foundation/Preferences.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/FileLock.h"
#include "platform/foundation/PreferencesFile.h"
#include "platform/foundation/PrivateFolder.h"
#include "platform/foundation/SystemLog.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>
#include <cmath>
#include <limits>

namespace velomi {

namespace {

// Between attempts at a lock another process holds: short at first, since it is held for one
// read and one small write, and longer while it stays held.
constexpr std::chrono::milliseconds kFirstLockRetry { 2 };
constexpr std::chrono::milliseconds kLongestLockRetry { 250 };
// Why a saved message was refused while another process kept the lock.
constexpr char kInUseReason[] = "The preferences are in use by another process";
// At quit, how long the last write waits for another process before its changes are given up.
constexpr std::chrono::milliseconds kQuitLockPatience { 10000 };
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

} // namespace

QString Preferences::defaultDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/velomi");
}

Preferences::Preferences(
    const QString& directory, FileAccessObserver observer, AtomicFile::WriteProbe writeProbe)
    : m_observer(std::move(observer))
    , m_writeProbe(std::move(writeProbe))
    , m_directory(directory)
{
    load();
    startWriter();
}

Preferences::~Preferences()
{
    stopWriter();
}

void Preferences::setDirectory(const QString& directory)
{
    stopWriter();
    {
        const std::lock_guard lock(m_mutex);
        m_directory = directory;
        m_stored = {};
        m_defaults = {};
        m_pending = {};
        m_writeFailureReported = false;
        m_lockWaitReported = false;
    }
    load();
    startWriter();
}

QString Preferences::filePath() const
{
    return QDir(m_directory).filePath(QString::fromLatin1(kFileName));
}

void Preferences::registerDefaults(const QJsonObject& defaults)
{
    const std::lock_guard lock(m_mutex);
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        m_defaults.insert(it.key(), it.value());
}

QJsonValue Preferences::object(const QString& key) const
{
    const std::lock_guard lock(m_mutex);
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
    change({ { key, value } });
}

void Preferences::setStringArray(const QString& key, const QStringList& value)
{
    setValue(key, QJsonArray::fromStringList(value));
}

void Preferences::remove(const QString& key)
{
    change({ { key, QJsonValue(QJsonValue::Null) } });
}

void Preferences::setValues(const QJsonObject& values)
{
    if (!values.isEmpty())
        change(values);
}

quint64 Preferences::changeLocked(const QJsonObject& changes)
{
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        const QJsonValue value = it.value().isUndefined() ? QJsonValue(QJsonValue::Null) : it.value();
        m_pending.insert(it.key(), value);
        if (value.isNull())
            m_stored.remove(it.key());
        else
            m_stored.insert(it.key(), value);
    }
    return ++m_requested;
}

void Preferences::change(const QJsonObject& changes)
{
    {
        const std::lock_guard lock(m_mutex);
        changeLocked(changes);
    }
    requestWrite();
}

void Preferences::requestWrite()
{
    // Without an application, work queued to another thread may never run: a store made
    // outside one (a command-line tool, a benchmark) writes on the calling thread.
    if (!QCoreApplication::instance()) {
        writeRequested();
        return;
    }
    // Queued to the writer: it takes every change made by the time it starts.
    QMetaObject::invokeMethod(
        m_writer, [this] { writeRequested(); }, Qt::QueuedConnection);
}

void Preferences::flush()
{
    if (!QCoreApplication::instance())
        writeRequested();
    std::unique_lock lock(m_mutex);
    m_writeDone.wait(lock, [this] { return m_written >= m_requested; });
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

void Preferences::setFileAccessObserver(FileAccessObserver observer)
{
    const std::lock_guard lock(m_mutex);
    m_observer = std::move(observer);
}

void Preferences::setWriteProbe(AtomicFile::WriteProbe probe)
{
    const std::lock_guard lock(m_mutex);
    m_writeProbe = std::move(probe);
}

std::optional<QString> Preferences::writeFile(const QString& path, const QByteArray& bytes) const
{
    AtomicFile::WriteProbe probe;
    {
        const std::lock_guard lock(m_mutex);
        probe = m_writeProbe;
    }
    return writeFileAtomically(path, bytes, probe);
}

void Preferences::observe(FileAccess access) const
{
    FileAccessObserver observer;
    {
        const std::lock_guard lock(m_mutex);
        observer = m_observer;
    }
    if (observer)
        observer(access);
}

void Preferences::load()
{
    observe(FileAccess::Read);
    const QString path = filePath();
    PreferencesFile::removeStaleTemporaryCopies(path);
    const QJsonObject stored = PreferencesFile::read(path, kMaxFileBytes, true).value_or(QJsonObject());
    const std::lock_guard lock(m_mutex);
    m_stored = stored;
}

void Preferences::startWriter()
{
    m_stopping = false;
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("Preferences writer"));
    m_writer = new QObject;
    m_writer->moveToThread(m_thread);
    // Deleted on its own thread, with the watcher it parents, as the thread ends.
    QObject::connect(m_thread, &QThread::finished, m_writer, &QObject::deleteLater);
    m_thread->start();
    const QString directory = m_directory;
    QMetaObject::invokeMethod(
        m_writer, [this, directory] { watch(directory); }, Qt::QueuedConnection);
}

void Preferences::stopWriter()
{
    if (!m_thread)
        return;
    m_stopping = true;
    m_writeDone.notify_all();
    // Once the application is gone its threads' queued work may never run: what is left is
    // written here, after the writer has finished what it was doing.
    if (QCoreApplication::instance())
        flush();
    const QPointer<QObject> writer = m_writer;
    m_thread->quit();
    m_thread->wait();
    // Without an application (a store that outlives it) the thread ends without deleting what
    // lived on it; nothing runs there any more, so it is deleted here.
    delete writer.data();
    delete m_thread;
    m_thread = nullptr;
    m_writer = nullptr;
    m_watcher = nullptr;
    writeRequested();
}

void Preferences::writeRequested()
{
    const std::lock_guard writing(m_writing);
    for (;;) {
        {
            const std::lock_guard lock(m_mutex);
            if (m_written >= m_requested)
                return;
        }
        writeOnce();
    }
}

Preferences::Batch Preferences::takeBatch()
{
    const std::lock_guard lock(m_mutex);
    Batch batch { m_directory, m_pending, std::exchange(m_tentative, {}), m_requested };
    return batch;
}

std::optional<QString> Preferences::waitForLock(const QString& directory, std::optional<FileLock>& lock)
{
    const QString lockPath = QDir(directory).filePath(QString::fromLatin1(kLockFileName));
    QElapsedTimer waited;
    waited.start();
    std::optional<QElapsedTimer> stopping;
    auto retry = kFirstLockRetry;
    for (;;) {
        QString reason;
        lock = FileLock::take(lockPath, {}, &reason);
        if (lock)
            return std::nullopt;
        if (reason != QLatin1String(FileLock::kHeldReason))
            return reason + QStringLiteral(" (while taking the lock)");
        observe(FileAccess::LockBusy);
        const auto elapsed = std::chrono::milliseconds(waited.elapsed());
        std::unique_lock guard(m_mutex);
        // A saved message is answered, not kept waiting behind another process.
        if (!m_tentative.empty() && elapsed >= kLockPatience)
            return QString::fromLatin1(kInUseReason);
        if (m_stopping && !stopping) {
            stopping.emplace();
            stopping->start();
        }
        if (stopping && std::chrono::milliseconds(stopping->elapsed()) >= kQuitLockPatience)
            return QStringLiteral("The preferences were in use by another process until the app quit");
        if (elapsed >= kLockPatience && !m_lockWaitReported) {
            m_lockWaitReported = true;
            systemLog(
                QStringLiteral("Preferences is waiting for another process to release %@"), { lockPath });
        }
        // Woken early by a quit, which starts the quit's own patience.
        m_writeDone.wait_for(guard, retry, [&] { return m_stopping && !stopping; });
        retry = std::min(retry * 2, kLongestLockRetry);
    }
}

void Preferences::writeOnce()
{
    QString directory;
    {
        const std::lock_guard lock(m_mutex);
        directory = m_directory;
    }
    const QString path = QDir(directory).filePath(QString::fromLatin1(kFileName));
    observe(FileAccess::Write);
    if (auto fault = makePrivateFolder(directory)) {
        finishWrite(takeBatch(), fault, {});
        return;
    }
    std::optional<FileLock> lock;
    if (auto fault = waitForLock(directory, lock)) {
        finishWrite(takeBatch(), fault, {});
        return;
    }
    // Taken once the lock is held, so that changes made while waiting go into this write.
    const Batch batch = takeBatch();
    // Another process may have written since this one last read: take the file as it is now and
    // put only this store's changes over it.
    QJsonObject merged = PreferencesFile::read(path, kMaxFileBytes, true).value_or(QJsonObject());
    for (auto it = batch.changes.begin(); it != batch.changes.end(); ++it) {
        if (it.value().isNull())
            merged.remove(it.key());
        else
            merged.insert(it.key(), it.value());
    }
    const QByteArray bytes = QJsonDocument(merged).toJson(QJsonDocument::Indented);
    // Written, it would be moved aside as unreadable at the next start.
    if (bytes.size() > kMaxFileBytes) {
        finishWrite(
            batch, QStringLiteral("The preferences would take more than %1 bytes").arg(kMaxFileBytes), {});
        return;
    }
    finishWrite(batch, writeFile(path, bytes), merged);
    lock.reset();
    watch(directory);
}

void Preferences::finishWrite(
    const Batch& batch, const std::optional<QString>& failure, const QJsonObject& written)
{
    // Logged before anyone waiting hears of the write.
    if (failure)
        reportWriteFailure(QDir(batch.directory).filePath(QString::fromLatin1(kFileName)), *failure);
    {
        const std::lock_guard lock(m_mutex);
        if (!failure) {
            // Changes made since the batch was taken stay to be written.
            for (auto it = batch.changes.begin(); it != batch.changes.end(); ++it) {
                if (m_pending.value(it.key()) == it.value())
                    m_pending.remove(it.key());
            }
            m_stored = withPending(written);
        } else {
            // Withdrawn, so that no later write of another key puts them on disk after all.
            for (const Tentative& change : batch.tentative) {
                if (change.pendingBefore.isUndefined())
                    m_pending.remove(change.key);
                else
                    m_pending.insert(change.key, change.pendingBefore);
                if (change.storedBefore.isUndefined())
                    m_stored.remove(change.key);
                else
                    m_stored.insert(change.key, change.storedBefore);
            }
        }
        if (!batch.tentative.empty())
            m_tentativeFailure = failure;
        m_written = std::max(m_written, batch.generation);
        // Refused so that a saved message is answered; the other changes wait for the lock again.
        if (failure == QLatin1String(kInUseReason) && !m_pending.isEmpty() && !m_stopping)
            ++m_requested;
    }
    m_writeDone.notify_all();
}

std::optional<QString> Preferences::trySetValue(const QString& key, const QJsonValue& value)
{
    quint64 generation = 0;
    {
        const std::lock_guard lock(m_mutex);
        m_tentative.push_back({ key, m_pending.value(key), m_stored.value(key) });
        generation = changeLocked({ { key, value } });
    }
    requestWrite();
    std::unique_lock lock(m_mutex);
    m_writeDone.wait(lock, [&] { return m_written >= generation; });
    return m_tentativeFailure;
}

std::optional<QString> Preferences::keepAside(const QString& key, const QString& reason)
{
    const QString aside = PreferencesFile::asidePath(filePath());
    const QJsonObject kept { { key, object(key) } };
    observe(FileAccess::Write);
    auto failure = makePrivateFolder(m_directory);
    if (!failure)
        failure = writeFile(aside, QJsonDocument(kept).toJson(QJsonDocument::Indented));
    if (failure) {
        systemLog(QStringLiteral("Preferences value %@ in %@ %@, and could not be kept aside: %@"),
            { key, filePath(), reason, *failure });
        return failure;
    }
    systemLog(QStringLiteral("Preferences value %@ in %@ %@; kept as it was in %@"),
        { key, filePath(), reason, aside });
    return std::nullopt;
}

void Preferences::reportWriteFailure(const QString& filePath, const QString& reason)
{
    // The same cause fails every later write too; one line says it.
    {
        const std::lock_guard lock(m_mutex);
        if (std::exchange(m_writeFailureReported, true))
            return;
    }
    systemLog(QStringLiteral("Preferences could not write %@: %@. Changes are kept for this session only."),
        { filePath, reason });
}

void Preferences::watch(const QString& directory)
{
    // Change signals need an application; without one the re-read before each write still keeps
    // other processes' values.
    if (!QCoreApplication::instance())
        return;
    if (!m_watcher) {
        m_watcher = new QFileSystemWatcher(m_writer);
        QObject::connect(m_watcher, &QFileSystemWatcher::fileChanged, m_writer, [this] { fileDidChange(); });
        QObject::connect(
            m_watcher, &QFileSystemWatcher::directoryChanged, m_writer, [this] { fileDidChange(); });
    }
    const QString path = QDir(directory).filePath(QString::fromLatin1(kFileName));
    // A rewrite replaces the file, which ends a watch on it; the folder's watch sees the new one.
    if (QFileInfo::exists(directory) && !m_watcher->directories().contains(directory))
        m_watcher->addPath(directory);
    if (QFile::exists(path) && !m_watcher->files().contains(path))
        m_watcher->addPath(path);
}

void Preferences::fileDidChange()
{
    QString directory;
    {
        const std::lock_guard lock(m_mutex);
        directory = m_directory;
    }
    observe(FileAccess::Read);
    // A file caught unreadable is left for the next write to deal with.
    if (const auto onDisk = PreferencesFile::read(
            QDir(directory).filePath(QString::fromLatin1(kFileName)), kMaxFileBytes, false)) {
        const std::lock_guard lock(m_mutex);
        m_stored = withPending(*onDisk);
    }
    watch(directory);
}

} // namespace velomi
