#pragma once

#include <QString>
#include <functional>
#include <memory>

class QLocalServer;

namespace velomi {

// One running copy of the app per user and configuration folder, the desktop's usual way: the
// first copy holds a lock and listens on a local socket named after the folder; a later copy
// finds the lock taken, asks the first one to come forward and exits. Copies started with other
// configuration folders (tests with temporary ones) never meet.
class SingleInstance {
public:
    // Claims the instance for `configDirectory`, or, when another copy holds it, asks that copy
    // to come forward (waiting up to `timeoutMs` for it to answer).
    explicit SingleInstance(const QString& configDirectory, int timeoutMs = 3000);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Whether this copy is the one that runs.
    [[nodiscard]] bool isPrimary() const { return m_primary; }
    // In the running copy: called each time a later copy asks it to come forward.
    void setOnActivationRequest(std::function<void()> handler) { m_onActivationRequest = std::move(handler); }

    // The socket name and lock file for `configDirectory`.
    [[nodiscard]] static QString serverName(const QString& configDirectory);
    [[nodiscard]] static QString lockPath(const QString& configDirectory);

private:
    bool askRunningCopy(const QString& name, int timeoutMs) const;
    void listen(const QString& name);

    bool m_primary = false;
    QString m_lockPath;
    int m_lockDescriptor = -1; // holds the lock while this copy is the primary
    std::unique_ptr<QLocalServer> m_server;
    std::function<void()> m_onActivationRequest;
};

} // namespace velomi
