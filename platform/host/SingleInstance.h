#pragma once

#include "platform/foundation/FileLock.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace velomi {

class LocalServer;

// One running copy of the app per user and configuration folder, the desktop's usual way: the
// first copy holds a lock and listens on a local socket named after the folder; a later copy
// finds the lock taken, asks the first one to come forward and exits. Copies started with other
// configuration folders (tests with temporary ones) never meet.
//
// Both live in a folder only this user can reach (see runtimeFolder), so another user can
// neither hold the lock nor answer in the first copy's place; an answer from a process of
// another user is not believed all the same.
//
// A lock is only ever held by a live process (the system lets go of a dead one's), so a holder
// that does not answer is hung or is not the app: a later copy then refuses to run beside it
// rather than write the same preferences twice over.
class SingleInstance {
public:
    enum class Outcome {
        Primary, // this copy runs
        BroughtForward, // the running copy answered and comes forward; this one exits
        HolderSilent, // a live process holds the lock but did not answer; this one exits
    };

    // Claims the instance for `configDirectory`, or, when another copy holds it, asks that copy
    // to come forward (waiting up to `timeoutMs` for it to answer).
    explicit SingleInstance(const QString& configDirectory, int timeoutMs = 3000);
    // Lets go of the claim and removes the lock and the socket.
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Whether this copy is the one that runs.
    [[nodiscard]] bool isPrimary() const { return m_outcome == Outcome::Primary; }
    [[nodiscard]] Outcome outcome() const { return m_outcome; }
    // The lock's full path (empty without a runtime folder).
    [[nodiscard]] const QString& lock() const { return m_lockPath; }
    // In the running copy: called each time a later copy asks it to come forward.
    void setOnActivationRequest(std::function<void()> handler) { m_onActivationRequest = std::move(handler); }

    // $XDG_RUNTIME_DIR when it is a folder of this user's that nobody else can reach, else
    // "velomi-<user id>" in the temporary folder, made so or checked to be so. Nothing (and
    // the reason in `whyNot`) when neither is.
    [[nodiscard]] static std::optional<QString> runtimeFolder(QString* whyNot = nullptr);
    // The full paths of the socket and the lock for `configDirectory`; empty without a
    // runtime folder.
    [[nodiscard]] static QString socketPath(const QString& configDirectory);
    [[nodiscard]] static QString lockPath(const QString& configDirectory);

private:
    bool askRunningCopy(const QString& socketPath, int timeoutMs) const;
    void listen();

    Outcome m_outcome = Outcome::Primary;
    QString m_lockPath;
    QString m_socketPath;
    std::optional<FileLock> m_lock; // held while this copy is the primary
    std::unique_ptr<LocalServer> m_server;
    std::function<void()> m_onActivationRequest;
};

} // namespace velomi
