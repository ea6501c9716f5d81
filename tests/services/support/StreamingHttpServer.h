#pragma once

#include <QObject>
#include <QTcpServer>
#include <QTimer>
#include <QUrl>
#include <chrono>

// An HTTP/1.1 server on 127.0.0.1 that answers with a chunked body made as it goes, so that
// however much it sends it holds little itself: `totalBytes` as fast as the client takes them,
// or, with a `trickleEvery` interval, one small chunk per interval until the client leaves.
// Lives on the thread that created it; tests must let the event loop run.
class StreamingHttpServer : public QObject {
public:
    struct Stream {
        qint64 totalBytes = 0;
        qint64 chunkBytes = 1024 * 1024;
        std::chrono::milliseconds trickleEvery {};
    };

    explicit StreamingHttpServer(Stream stream);

    [[nodiscard]] QUrl url() const;
    // Body bytes handed to the connection so far.
    [[nodiscard]] qint64 bytesSent() const { return m_sent; }
    // Whether the client has closed the connection.
    [[nodiscard]] bool clientLeft() const { return m_clientLeft; }

private:
    void start(QTcpSocket* socket);
    void pump(QTcpSocket* socket);
    void sendChunk(QTcpSocket* socket, qint64 size);

    QTcpServer m_server;
    Stream m_stream;
    QTimer m_trickle;
    qint64 m_sent = 0;
    bool m_clientLeft = false;
};
