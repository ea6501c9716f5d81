#include "platform/host/SingleInstance.h"

#include "platform/foundation/PrivateFolder.h"
#include "platform/foundation/SystemLog.h"
#include "platform/host/LocalSocket.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <sys/stat.h>
#include <unistd.h>

namespace velomi {

namespace {

constexpr char kActivateMessage[] = "activate\n";
// Said by the running copy to every connection of this user's, from its event loop: a copy that
// says it is not hung.
constexpr char kAnswer[] = "here\n";
// Between attempts to reach a copy that is still starting.
constexpr unsigned long kRetryMs = 50;

QString instanceKey(const QString& configDirectory)
{
    // Hashed: socket paths are short, and the folder may be long or hold any character.
    const QString canonical = QFileInfo(configDirectory).absoluteFilePath();
    const QByteArray hash = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("velomi-") + QString::fromLatin1(hash.left(24));
}

QString pathIn(const QString& configDirectory, const char* suffix)
{
    const auto folder = SingleInstance::runtimeFolder();
    if (!folder)
        return {};
    return QDir(*folder).filePath(instanceKey(configDirectory) + QLatin1String(suffix));
}

} // namespace

std::optional<QString> SingleInstance::runtimeFolder(QString* whyNot)
{
    // Asked for directly: the standard-paths lookup warns when it is unset.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && !privateFolderFault(runtime))
        return runtime;
    // The temporary folder is shared: whoever makes the name first owns it, so it is checked
    // after making, never trusted because it exists.
    const QString fallback = QDir(QDir::tempPath()).filePath(QStringLiteral("velomi-%1").arg(::geteuid()));
    const QByteArray native = QFile::encodeName(fallback);
    if (::mkdir(native.constData(), S_IRWXU) == 0)
        (void)::chmod(native.constData(), S_IRWXU); // the umask may have taken bits away
    if (auto fault = privateFolderFault(fallback)) {
        if (whyNot)
            *whyNot = *fault;
        return std::nullopt;
    }
    return fallback;
}

QString SingleInstance::socketPath(const QString& configDirectory)
{
    return pathIn(configDirectory, ".socket");
}

QString SingleInstance::lockPath(const QString& configDirectory)
{
    return pathIn(configDirectory, ".lock");
}

SingleInstance::SingleInstance(const QString& configDirectory, int timeoutMs)
{
    QString whyNot;
    const auto folder = runtimeFolder(&whyNot);
    if (!folder) {
        // Another user may have taken the name; starting alone beats not starting.
        systemLog(QStringLiteral("No private folder for the single-instance lock (%@); starting without one"),
            { whyNot });
        return;
    }
    const QString key = instanceKey(configDirectory);
    m_lockPath = QDir(*folder).filePath(key + QStringLiteral(".lock"));
    m_socketPath = QDir(*folder).filePath(key + QStringLiteral(".socket"));
    m_lock = FileLock::take(m_lockPath);
    if (m_lock) {
        listen();
        return;
    }
    if (askRunningCopy(m_socketPath, timeoutMs)) {
        m_outcome = Outcome::BroughtForward;
        return;
    }
    // A live process holds the lock but does not answer: a hung copy, one still starting past
    // the timeout, or something else entirely. Two copies writing the same preferences could
    // each undo the other's changes, so this one does not run. The caller says so, once.
    m_outcome = Outcome::HolderSilent;
}

SingleInstance::~SingleInstance()
{
    if (!m_lock)
        return;
    m_server.reset();
    QFile::remove(m_socketPath);
    // Removed while still held, as a lock file is: the next copy makes a fresh one.
    QFile::remove(m_lockPath);
    m_lock.reset();
}

bool SingleInstance::askRunningCopy(const QString& socketPath, int timeoutMs) const
{
    // The running copy may be between taking the lock and listening: try again until it answers.
    const QDeadlineTimer deadline(timeoutMs);
    do {
        switch (askLocalServer(socketPath, kActivateMessage, kAnswer, deadline)) {
        case LocalAsk::Answered:
            return true;
        case LocalAsk::OtherUser:
            systemLog(QStringLiteral("The socket %@ belongs to another user; not using it"), { socketPath });
            return false;
        case LocalAsk::NoAnswer:
            break;
        }
        QThread::msleep(kRetryMs);
    } while (!deadline.hasExpired());
    return false;
}

void SingleInstance::listen()
{
    // The server is this object's: the handler it calls goes with it.
    m_server = std::make_unique<LocalServer>(kAnswer, [this](const QByteArray& received) {
        if (!received.contains(kActivateMessage))
            return;
        systemLog(QStringLiteral("Another copy of the app was started; bringing this one forward"));
        if (const auto handler = m_onActivationRequest)
            handler();
    });
    // We hold the lock, so a socket file at this path was left by a copy that ended without
    // cleaning up: listening replaces it.
    QString error;
    if (!m_server->listen(m_socketPath, &error))
        systemLog(QStringLiteral("Later copies of the app cannot reach this one (%@)"), { error });
}

} // namespace velomi
