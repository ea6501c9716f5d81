#include "tests/services/support/StreamingHttpServer.h"

#include <QHostAddress>
#include <QTcpSocket>

namespace {

// What the server lets wait in its own buffer before it makes more.
constexpr qint64 kBacklogBytes = 256 * 1024;

} // namespace

StreamingHttpServer::StreamingHttpServer(Stream stream)
    : m_stream(stream)
{
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (auto* socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::disconnected, this, [this] {
                m_clientLeft = true;
                m_trickle.stop();
            });
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                if (socket->property("started").toBool())
                    return;
                const QByteArray request = socket->property("request").toByteArray() + socket->readAll();
                socket->setProperty("request", request);
                if (request.contains("\r\n\r\n"))
                    start(socket);
            });
        }
    });
}

QUrl StreamingHttpServer::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/config").arg(m_server.serverPort()));
}

void StreamingHttpServer::start(QTcpSocket* socket)
{
    socket->setProperty("started", true);
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n");
    if (m_stream.trickleEvery.count() > 0) {
        connect(&m_trickle, &QTimer::timeout, socket, [this, socket] { sendChunk(socket, 16); });
        m_trickle.start(m_stream.trickleEvery);
        return;
    }
    connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket] { pump(socket); });
    pump(socket);
}

void StreamingHttpServer::pump(QTcpSocket* socket)
{
    while (socket->state() == QAbstractSocket::ConnectedState && m_sent < m_stream.totalBytes
        && socket->bytesToWrite() < kBacklogBytes)
        sendChunk(socket, std::min(m_stream.chunkBytes, m_stream.totalBytes - m_sent));
    if (m_sent == m_stream.totalBytes && !socket->property("ended").toBool()) {
        socket->setProperty("ended", true);
        socket->write("0\r\n\r\n");
    }
}

void StreamingHttpServer::sendChunk(QTcpSocket* socket, qint64 size)
{
    // The body opens a JSON object that never closes: only its size matters.
    QByteArray data(size, 'x');
    if (m_sent == 0 && size >= 6)
        data.replace(0, 6, "{\"k\":\"");
    socket->write(QByteArray::number(size, 16) + "\r\n" + data + "\r\n");
    m_sent += size;
}
