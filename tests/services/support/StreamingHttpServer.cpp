#include "tests/services/support/StreamingHttpServer.h"

#include <QByteArray>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// How often a wait looks whether the server is being destroyed.
constexpr int kCheckMs = 100;

// Waits for `events` on `socket`, up to `timeoutMs`; the events that came.
short waitFor(int socket, short events, int timeoutMs)
{
    pollfd entry { socket, events, 0 };
    return ::poll(&entry, 1, timeoutMs) > 0 ? entry.revents : 0;
}

bool sendAll(int socket, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t sent
            = ::send(socket, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (sent < 0 && (errno == EAGAIN || errno == EINTR))
            continue; // the send timeout: try again, the caller looks at the stop flag per chunk
        if (sent <= 0)
            return false;
        done += sent;
    }
    return true;
}

QByteArray chunk(const QByteArray& data)
{
    return QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n";
}

} // namespace

StreamingHttpServer::StreamingHttpServer(Stream stream)
    : m_stream(stream)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(m_listener, 1) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return;
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { serve(); });
}

StreamingHttpServer::~StreamingHttpServer()
{
    m_stopping = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_listener >= 0)
        ::close(m_listener);
}

QUrl StreamingHttpServer::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/config").arg(m_port));
}

void StreamingHttpServer::serve()
{
    while (!m_stopping && !(waitFor(m_listener, POLLIN, kCheckMs) & POLLIN)) { }
    if (m_stopping)
        return;
    const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0)
        return;
    // A blocked send comes back now and then, so that destruction never waits on the client.
    const timeval sendTimeout { 0, kCheckMs * 1000 };
    ::setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);
    stream(client);
    ::close(client);
}

void StreamingHttpServer::stream(int client)
{
    QByteArray request;
    char buffer[4096];
    while (!request.contains("\r\n\r\n")) {
        if (m_stopping)
            return;
        if (!(waitFor(client, POLLIN, kCheckMs) & POLLIN))
            continue;
        const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) {
            m_clientLeft = true;
            return;
        }
        request.append(buffer, got);
    }
    if (!sendAll(client,
            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n"))
        return;
    const bool trickles = m_stream.trickleEvery.count() > 0;
    // The body opens a JSON object that never closes: only its size matters.
    QByteArray data(trickles ? 16 : m_stream.chunkBytes, 'x');
    data.replace(0, 6, "{\"k\":\"");
    const QByteArray framed = chunk(data);
    const QByteArray rest = chunk(QByteArray(data.size(), 'x'));
    while (!m_stopping && (trickles || m_sent < m_stream.totalBytes)) {
        if (trickles
            && (waitFor(client, POLLIN | POLLRDHUP, int(m_stream.trickleEvery.count()))
                & (POLLIN | POLLRDHUP | POLLHUP)))
            break;
        if (!sendAll(client, m_sent == 0 ? framed : rest))
            break;
        m_sent += data.size();
    }
    if (m_sent >= m_stream.totalBytes && !trickles)
        sendAll(client, "0\r\n\r\n");
    // Whatever stopped the sending, the client has left once reading gives nothing more.
    while (!m_stopping) {
        if (!(waitFor(client, POLLIN | POLLRDHUP, kCheckMs) & (POLLIN | POLLRDHUP | POLLHUP | POLLERR)))
            continue;
        if (::recv(client, buffer, sizeof buffer, 0) <= 0) {
            m_clientLeft = true;
            return;
        }
    }
}
