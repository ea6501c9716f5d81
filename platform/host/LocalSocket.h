#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <functional>
#include <map>
#include <memory>

class QObject;
class QSocketNotifier;

namespace velomi {

// Local (Unix domain) stream sockets between copies of the app run by the same user, on plain
// system calls and the event loop's socket notifiers, so that the program starts without Qt's
// network module.

// Whether the process at the other end of a connected local socket runs as this user.
bool localPeerIsThisUser(int descriptor);

enum class LocalAsk {
    Answered, // `answer` came back
    NoAnswer, // nothing listens, or the listener said nothing in time
    OtherUser, // a process of another user listens there
};

// Connects to `path`, says `message` and waits, until `deadline`, for `answer` among what comes back.
LocalAsk askLocalServer(
    const QString& path, const QByteArray& message, const QByteArray& answer, const QDeadlineTimer& deadline);

// A socket listening at a path, served from the thread's event loop: each connection from a
// process of this user's is greeted at once and each of its messages handed on; connections from
// other users are closed unanswered.
class LocalServer {
public:
    LocalServer(QByteArray greeting, std::function<void(const QByteArray& received)> onReceived);
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    // Listens at `path`, replacing whatever socket was left there; false, and why in `error`, when it cannot.
    bool listen(const QString& path, QString* error);

private:
    void acceptAll();
    void receive(int descriptor);
    void close(int descriptor);

    QByteArray m_greeting;
    std::function<void(const QByteArray&)> m_onReceived;
    int m_descriptor = -1;
    std::unique_ptr<QObject> m_context; // the notifiers' parent
    QSocketNotifier* m_accepting = nullptr;
    std::map<int, QSocketNotifier*> m_connections;
};

} // namespace velomi
