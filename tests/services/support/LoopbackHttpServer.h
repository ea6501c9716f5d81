#pragma once

#include <QByteArray>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

// A minimal HTTP/1.1 server on 127.0.0.1 for the remote-configuration tests. It answers every
// request with the configured answer on the thread that created it, so tests must let the
// event loop run while they wait.
class LoopbackHttpServer : public QObject {
public:
    struct Answer {
        int status = 200;
        QByteArray body {};
        bool sendsContentLength = true;
        bool answers = true; // false: read the request and never reply
        QByteArray location {}; // sent as a Location header when not empty
    };

    explicit LoopbackHttpServer(Answer answer);

    QUrl url(const QString& path = QStringLiteral("/config")) const;
    int requestCount() const { return m_requestCount; }
    QByteArray lastRequestLine() const { return m_lastRequestLine; }

private:
    void serve(QTcpSocket* socket);

    QTcpServer m_server;
    Answer m_answer;
    int m_requestCount = 0;
    QByteArray m_lastRequestLine;
};
