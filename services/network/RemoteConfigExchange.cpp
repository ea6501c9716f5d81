// The network module: one GET of the remote configuration with Qt's network access, behind the
// table of RemoteConfigNetwork.h, the one symbol the module exports.
#include "services/RemoteConfigNetwork.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <algorithm>
#include <optional>

namespace velomi {

namespace {

// Enough for any sensible chain of moves; a loop ends here with its own message.
constexpr int kMaxRedirects = 10;
// What the network thread may hold for this one before it stops reading.
constexpr qint64 kReadBufferBytes = 64 * 1024;

// One exchange in flight, redirects included; deletes itself (and its replies) after calling the
// completion.
class Exchange : public QObject {
public:
    Exchange(
        QNetworkAccessManager& network, RemoteConfigNetwork::Request wanted, RemoteConfigNetwork::Rules rules)
        : m_network(network)
        , m_completion(std::move(wanted.completion))
        , m_rules(rules)
    {
        const auto timeout = wanted.timeout;
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this,
            [this, timeout] { abortWith(QStringLiteral("no answer within %1 ms").arg(timeout.count())); });
        m_timer.start(timeout);
        get(wanted.url);
    }

private:
    // One hop. Hops are followed here, not by Qt: each is checked against the same rule as the
    // first URL, and Qt's own following drops the clean-up its network thread owes earlier hops,
    // which then outlive the manager.
    void get(const QUrl& url)
    {
        QNetworkRequest request(url);
        request.setRawHeader("Accept", "application/json");
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        m_body.clear();
        m_reply = m_network.get(request);
        m_reply->setParent(this);
        // Without a bound the network thread reads on however fast the server sends, queueing
        // everything for this thread whatever the abort below says; with one it waits until
        // this side has taken what it has.
        m_reply->setReadBufferSize(kReadBufferBytes);
        connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
            bool ok = false;
            auto length = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
            if (ok && length > RemoteConfigFetcher::kMaxBodyBytes)
                abortWith(remoteConfigTooLarge());
        });
        connect(m_reply, &QNetworkReply::readyRead, this, [this] {
            if (!m_done && !takeAvailable())
                abortWith(remoteConfigTooLarge());
        });
        connect(m_reply, &QNetworkReply::finished, this, &Exchange::finish);
    }

    // Where the answer just in moves the exchange to, if it is a redirect to follow.
    std::optional<QUrl> redirectTarget() const
    {
        static constexpr int kFollowed[] = { 301, 302, 303, 307, 308 };
        const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray location = m_reply->rawHeader("Location");
        if (!m_error.isEmpty() || location.isEmpty()
            || std::ranges::find(kFollowed, status) == std::end(kFollowed))
            return std::nullopt;
        return m_reply->url().resolved(QUrl::fromEncoded(location));
    }

    // Takes what has arrived, counting the bytes whatever the framing (a length, chunks, the end
    // of the connection), never more than one byte past the limit; false past it.
    bool takeAvailable()
    {
        m_body += m_reply->read(RemoteConfigFetcher::kMaxBodyBytes + 1 - m_body.size());
        return m_body.size() <= RemoteConfigFetcher::kMaxBodyBytes;
    }

    void abortWith(const QString& error)
    {
        if (m_error.isEmpty())
            m_error = error;
        m_reply->abort(); // emits finished
    }

    void finish()
    {
        if (m_done)
            return;
        if (const auto target = redirectTarget()) {
            if (auto reason = m_rules.refusalReason(*target))
                m_error = QStringLiteral("redirect refused: %1").arg(*reason);
            else if (++m_redirects > kMaxRedirects)
                m_error = QStringLiteral("more than %1 redirects").arg(kMaxRedirects);
            else {
                m_reply->disconnect(this);
                m_reply->deleteLater();
                get(*target);
                return;
            }
        }
        m_done = true;
        m_timer.stop();
        RemoteConfigFetcher::Outcome outcome = evaluate();
        auto completion = std::move(m_completion);
        deleteLater();
        if (completion)
            completion(std::move(outcome));
    }

    RemoteConfigFetcher::Outcome evaluate()
    {
        if (!m_error.isEmpty())
            return { std::nullopt, m_error };
        // Below HTTP (connection, TLS) the status says nothing about what went wrong.
        const auto error = m_reply->error();
        if (error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied)
            return { std::nullopt, m_reply->errorString() };
        auto status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // An interim status is what is left when a connection closed before the real answer.
        if (status.isValid() && status.toInt() < 200) {
            return { std::nullopt,
                QStringLiteral("the server closed the connection without an answer after %1 redirects")
                    .arg(m_redirects) };
        }
        if (status.isValid() && status.toInt() != 200)
            return { std::nullopt, QStringLiteral("the server answered HTTP %1").arg(status.toInt()) };
        if (m_reply->error() != QNetworkReply::NoError)
            return { std::nullopt, m_reply->errorString() };
        if (!status.isValid())
            return { std::nullopt, QStringLiteral("the answer has no HTTP status") };
        if (!takeAvailable())
            return { std::nullopt, remoteConfigTooLarge() };
        return m_rules.decodeBody(m_body);
    }

    QNetworkAccessManager& m_network;
    RemoteConfigFetcher::Completion m_completion;
    RemoteConfigNetwork::Rules m_rules;
    QNetworkReply* m_reply = nullptr;
    QTimer m_timer;
    QByteArray m_body;
    QString m_error;
    int m_redirects = 0;
    bool m_done = false;
};

void start(QObject* context, RemoteConfigNetwork::Request request, RemoteConfigNetwork::Rules rules)
{
    auto* network = context->findChild<QNetworkAccessManager*>();
    if (!network)
        network = new QNetworkAccessManager(context);
    auto* exchange = new Exchange(*network, std::move(request), rules);
    exchange->setParent(network);
}

} // namespace

} // namespace velomi

extern "C" __attribute__((visibility("default"))) const velomi::RemoteConfigNetwork*
velomi_remote_config_network()
{
    static constexpr velomi::RemoteConfigNetwork network { velomi::start };
    return &network;
}
