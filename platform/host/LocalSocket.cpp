/*
 * Implements Unix-domain stream sockets on raw system calls, for a client that asks once and a
 * server served from Qt's event loop. askLocalServer connects without blocking, refuses a peer of
 * another user, sends one message and polls until the expected answer shows up in what came back,
 * or the deadline passes. LocalServer::listen binds a listening socket and watches it with a read
 * notifier. Each firing runs acceptAll, which takes every pending connection, sends it the
 * greeting and gives it its own notifier; each of those runs receive, which hands each read chunk
 * to the callback and closes the connection on end or error. Every notifier is a child of
 * m_context, so deleting the context removes them all together.
 */
#include "platform/host/LocalSocket.h"

#include <QFile>
#include <QObject>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace velomi {

namespace {

// Enough for the short messages the copies exchange; a peer that says more is cut off.
constexpr qsizetype kLargestMessage = 256;

// Fills a zeroed Unix address with the path in file-system encoding. It returns false for an empty
// path, or for one that leaves no room for the terminating zero the zeroing provides: with a
// 108-byte sun_path, a path of 107 bytes fits and one of 108 does not.
bool addressFor(const QString& path, sockaddr_un& address)
{
    const QByteArray native = QFile::encodeName(path);
    address = {};
    address.sun_family = AF_UNIX;
    if (native.isEmpty() || std::size_t(native.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, native.constData(), std::size_t(native.size()));
    return true;
}

int remainingMs(const QDeadlineTimer& deadline)
{
    return int(std::max<qint64>(0, deadline.remainingTime()));
}

// Closes the held descriptor when it leaves scope, so each early return in askLocalServer releases
// the socket; a negative value means there is nothing to close.
struct Descriptor {
    ~Descriptor()
    {
        if (value >= 0)
            ::close(value);
    }
    int value;
};

} // namespace

bool localPeerIsThisUser(int descriptor)
{
    struct ucred credentials = {};
    socklen_t size = sizeof credentials;
    // SO_PEERCRED gives the credentials the peer had when the connection was made; if the query
    // fails, the peer counts as another user.
    if (::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == ::geteuid();
}

LocalAsk askLocalServer(
    const QString& path, const QByteArray& message, const QByteArray& answer, const QDeadlineTimer& deadline)
{
    sockaddr_un address;
    if (!addressFor(path, address))
        return LocalAsk::NoAnswer;
    // Never blocking: a listener whose queue of connections is full (a hung copy) refuses at once.
    const Descriptor socket { ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0) };
    if (socket.value < 0
        || ::connect(socket.value, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return LocalAsk::NoAnswer;
    if (!localPeerIsThisUser(socket.value))
        return LocalAsk::OtherUser;
    // A listening socket takes connections and bytes without its owner's help; only the answer
    // shows the process behind it is alive.
    if (::send(socket.value, message.constData(), std::size_t(message.size()), MSG_NOSIGNAL)
        != message.size())
        return LocalAsk::NoAnswer;
    QByteArray received;
    // Reads until the answer appears or more than kLargestMessage bytes have come; with 256, a
    // peer that sends 300 bytes without the answer stops the loop after the second read (256, then
    // 300).
    while (!received.contains(answer) && received.size() <= kLargestMessage) {
        pollfd readable { socket.value, POLLIN, 0 };
        const int ready = ::poll(&readable, 1, remainingMs(deadline));
        // A signal that interrupts poll is retried with whatever time remains.
        if (ready < 0 && errno == EINTR)
            continue;
        // Zero means the deadline passed and a negative value means poll failed; either ends the
        // wait.
        if (ready <= 0)
            break;
        char buffer[kLargestMessage];
        const ssize_t count = ::recv(socket.value, buffer, sizeof buffer, 0);
        // The socket does not block, so a wakeup with no data gives EAGAIN and waits again; zero
        // bytes means the peer closed.
        if (count < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (count <= 0)
            break;
        received.append(buffer, count);
    }
    // The answer may arrive split across reads, so it is looked for in everything gathered.
    return received.contains(answer) ? LocalAsk::Answered : LocalAsk::NoAnswer;
}

LocalServer::LocalServer(QByteArray greeting, std::function<void(const QByteArray&)> onReceived)
    : m_greeting(std::move(greeting))
    , m_onReceived(std::move(onReceived))
    , m_context(std::make_unique<QObject>())
{
}

LocalServer::~LocalServer()
{
    // The notifiers go with their parent before their descriptors close.
    m_context.reset();
    for (const auto& [descriptor, notifier] : m_connections)
        ::close(descriptor);
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

// error is written without a null check, so callers must pass one.
bool LocalServer::listen(const QString& path, QString* error)
{
    sockaddr_un address;
    if (!addressFor(path, address)) {
        *error = QStringLiteral("the path %1 is too long for a socket").arg(path);
        return false;
    }
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (descriptor < 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    (void)::unlink(address.sun_path);
    // Read and write for the owner only: connecting to a Unix socket needs write permission on its
    // file, so the file system refuses other users before any peer check.
    if (::bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || ::chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(descriptor, SOMAXCONN) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        ::close(descriptor);
        return false;
    }
    m_descriptor = descriptor;
    // The listener does not block, so the notifier fires while connections wait and acceptAll
    // drains them until EAGAIN.
    m_accepting = new QSocketNotifier(descriptor, QSocketNotifier::Read, m_context.get());
    QObject::connect(m_accepting, &QSocketNotifier::activated, m_context.get(), [this] { acceptAll(); });
    return true;
}

void LocalServer::acceptAll()
{
    for (;;) {
        // The peer's address is not needed; each accepted socket does not block and is closed
        // across exec.
        const int connection = ::accept4(m_descriptor, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (connection < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return; // EAGAIN: none left
        }
        // The greeting goes out before any message arrives; a short send closes the connection
        // rather than leave the greeting half sent.
        if (!localPeerIsThisUser(connection)
            || ::send(connection, m_greeting.constData(), std::size_t(m_greeting.size()), MSG_NOSIGNAL)
                != m_greeting.size()) {
            ::close(connection);
            continue;
        }
        auto* notifier = new QSocketNotifier(connection, QSocketNotifier::Read, m_context.get());
        QObject::connect(notifier, &QSocketNotifier::activated, m_context.get(),
            [this, connection] { receive(connection); });
        // The map ties each descriptor to its notifier, so close and the destructor can find both.
        m_connections[connection] = notifier;
    }
}

void LocalServer::receive(int descriptor)
{
    char buffer[kLargestMessage];
    // One read per notification: a message longer than the buffer comes in later notifications and
    // reaches the callback as separate chunks.
    const ssize_t count = ::recv(descriptor, buffer, sizeof buffer, 0);
    if (count < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    // Zero bytes means the peer closed; any other error also ends the connection.
    if (count <= 0) {
        close(descriptor);
        return;
    }
    // A copy keeps the callable alive should the handler replace or clear m_onReceived while it
    // runs.
    const auto onReceived = m_onReceived;
    if (onReceived)
        onReceived(QByteArray(buffer, count));
}

void LocalServer::close(int descriptor)
{
    const auto found = m_connections.find(descriptor);
    if (found == m_connections.end())
        return;
    // Deleted later: this runs inside the notifier's own signal.
    found->second->setEnabled(false);
    found->second->deleteLater();
    m_connections.erase(found);
    ::close(descriptor);
}

} // namespace velomi
