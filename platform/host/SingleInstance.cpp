#include "platform/host/SingleInstance.h"

#include "platform/foundation/SystemLog.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace velomi {

namespace {

constexpr char kActivateMessage[] = "activate\n";
// Between attempts to reach a copy that is still starting.
constexpr unsigned long kRetryMs = 50;

QString instanceKey(const QString& configDirectory)
{
    // Hashed: socket names are short, and the folder may be long or hold any character.
    const QString canonical = QFileInfo(configDirectory).absoluteFilePath();
    const QByteArray hash = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("velomi-") + QString::fromLatin1(hash.left(24));
}

// The instance's claim: an advisory lock on the lock file, held through the returned descriptor.
// The system lets go of it however the process ends, so a copy that crashed leaves no claim
// behind, and taking it writes nothing (a lock file with contents is synced to disk first).
// -1 when another process holds it, or the file cannot be made.
int takeLock(const QString& path)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return -1;
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

} // namespace

QString SingleInstance::serverName(const QString& configDirectory)
{
    return instanceKey(configDirectory);
}

QString SingleInstance::lockPath(const QString& configDirectory)
{
    // The session's runtime folder when there is one (asked for directly: the standard-paths
    // lookup warns when it is unset), else the temporary folder.
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::tempPath();
    return QDir(folder).filePath(instanceKey(configDirectory) + QStringLiteral(".lock"));
}

SingleInstance::SingleInstance(const QString& configDirectory, int timeoutMs)
    : m_lockPath(lockPath(configDirectory))
{
    const QString name = serverName(configDirectory);
    m_lockDescriptor = takeLock(m_lockPath);
    if (m_lockDescriptor >= 0) {
        m_primary = true;
        listen(name);
        return;
    }
    if (askRunningCopy(name, timeoutMs))
        return;
    // A copy holds the lock but does not answer (hung, or still starting past the timeout).
    // Running anyway beats refusing to start; the preferences store keeps both copies' writes.
    systemLog(QStringLiteral("Another copy of the app holds %@ but did not answer; starting anyway"),
        { lockPath(configDirectory) });
    m_primary = true;
}

SingleInstance::~SingleInstance()
{
    if (m_lockDescriptor < 0)
        return;
    // Removed while still held, as a lock file is: the next copy makes a fresh one.
    QFile::remove(m_lockPath);
    ::close(m_lockDescriptor);
}

bool SingleInstance::askRunningCopy(const QString& name, int timeoutMs) const
{
    // The running copy may be between taking the lock and listening: try again until it answers.
    const QDeadlineTimer deadline(timeoutMs);
    do {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (socket.waitForConnected(int(std::max<qint64>(1, deadline.remainingTime())))) {
            socket.write(kActivateMessage);
            const bool sent = socket.waitForBytesWritten(int(std::max<qint64>(1, deadline.remainingTime())));
            socket.disconnectFromServer();
            return sent;
        }
        QThread::msleep(kRetryMs);
    } while (!deadline.hasExpired());
    return false;
}

void SingleInstance::listen(const QString& name)
{
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the lock, so a socket file under this name was left by a copy that crashed.
    QLocalServer::removeServer(name);
    if (!m_server->listen(name)) {
        systemLog(QStringLiteral("Later copies of the app cannot reach this one (%@)"),
            { m_server->errorString() });
        return;
    }
    QLocalServer* server = m_server.get();
    // The server is the connections' context: they end with it, and so with this object.
    QObject::connect(server, &QLocalServer::newConnection, server, [this, server] {
        while (QLocalSocket* socket = server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, server, [this, socket] {
                if (!socket->readAll().contains(kActivateMessage))
                    return;
                systemLog(QStringLiteral("Another copy of the app was started; bringing this one forward"));
                if (const auto handler = m_onActivationRequest)
                    handler();
            });
        }
    });
}

} // namespace velomi
