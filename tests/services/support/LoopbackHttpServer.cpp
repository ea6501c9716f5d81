#include "tests/services/support/LoopbackHttpServer.h"

#include <QHostAddress>
#include <QTcpSocket>

LoopbackHttpServer::LoopbackHttpServer(Answer answer)
    : m_answer(std::move(answer))
{
    // No port is given, so the system picks a free one; url() reads it back from the server.
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (auto* socket = m_server.nextPendingConnection()) {
            // Parented to the server object, so each socket is deleted along with it.
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        }
    });
}

QUrl LoopbackHttpServer::url(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
}

void LoopbackHttpServer::serve(QTcpSocket* socket)
{
    // A request can arrive over several reads, so the bytes are kept on the socket between calls.
    auto buffered = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", buffered);
    // Waits for the blank line that ends the header; after the answer, any further data on that
    // socket is ignored.
    if (!buffered.contains("\r\n\r\n") || socket->property("served").toBool())
        return;
    socket->setProperty("served", true);
    ++m_requestCount;
    // The first line of the request, such as "GET /probe HTTP/1.1".
    m_lastRequestLine = buffered.left(buffered.indexOf("\r\n"));
    if (!m_answer.answers)
        return;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(m_answer.status) + " Answer\r\n"
        + "Content-Type: application/json\r\nConnection: close\r\n";
    if (m_answer.sendsContentLength)
        head += "Content-Length: " + QByteArray::number(m_answer.body.size()) + "\r\n";
    if (!m_answer.location.isEmpty())
        head += "Location: " + m_answer.location + "\r\n";
    socket->write(head + "\r\n" + m_answer.body);
    // Without a length the end of the body is the end of the connection.
    socket->disconnectFromHost();
}
