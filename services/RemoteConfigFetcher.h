#pragma once

#include <QJsonObject>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QThread;
class QObject;

namespace velomi {

// One GET of a JSON object of key to value, run on a worker thread of its own so that a slow
// server never blocks the interface.
class RemoteConfigFetcher {
public:
    struct Outcome {
        std::optional<QJsonObject> values; // absent on failure
        QString error; // set exactly when values is absent
    };
    // Runs on the worker thread, exactly once per fetch, unless the fetcher is destroyed first.
    using Completion = std::function<void(Outcome)>;

    static constexpr qint64 kMaxBodyBytes = 1024 * 1024;

    RemoteConfigFetcher();
    ~RemoteConfigFetcher();
    RemoteConfigFetcher(const RemoteConfigFetcher&) = delete;
    RemoteConfigFetcher& operator=(const RemoteConfigFetcher&) = delete;

    // The whole exchange must end within timeout, redirects included.
    void fetch(const QUrl& url, std::chrono::milliseconds timeout, Completion completion);

    // The values in a whole answer body: a JSON object of at most kMaxBodyBytes.
    static Outcome decodeBody(const QByteArray& body);

    // Why url may not be fetched, or nothing when it may: https anywhere, plain http only to a
    // loopback address, since the values steer what the app shows.
    static std::optional<QString> refusalReason(const QUrl& url);

private:
    // The worker's context object, starting the worker on first use.
    QObject* context();

    std::once_flag m_started;
    std::unique_ptr<QThread> m_thread;
    QObject* m_context = nullptr; // lives on m_thread, deleted on it when it finishes
};

} // namespace velomi
