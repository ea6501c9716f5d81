#pragma once

#include <QUrl>
#include <atomic>
#include <chrono>
#include <thread>

// An HTTP/1.1 server on 127.0.0.1, on a thread of its own, that answers one request with a
// chunked body made as it goes, so that however much it sends it holds one chunk: `totalBytes`
// as fast as the connection takes them, or, with a `trickleEvery` interval, a small chunk per
// interval until the client leaves. It stops by itself when the client leaves, and at the
// latest when it is destroyed.
class StreamingHttpServer {
public:
    struct Stream {
        qint64 totalBytes = 0;
        qint64 chunkBytes = 1024 * 1024;
        std::chrono::milliseconds trickleEvery {};
    };

    explicit StreamingHttpServer(Stream stream);
    ~StreamingHttpServer();
    StreamingHttpServer(const StreamingHttpServer&) = delete;
    StreamingHttpServer& operator=(const StreamingHttpServer&) = delete;

    [[nodiscard]] QUrl url() const;
    // Body bytes handed to the connection so far.
    [[nodiscard]] qint64 bytesSent() const { return m_sent; }
    // Whether the client has closed the connection.
    [[nodiscard]] bool clientLeft() const { return m_clientLeft; }

private:
    void serve();
    void stream(int client);

    Stream m_stream;
    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<qint64> m_sent { 0 };
    std::atomic<bool> m_clientLeft { false };
    std::atomic<bool> m_stopping { false };
    std::thread m_thread;
};
