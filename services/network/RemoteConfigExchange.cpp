// The network module: one GET of the remote configuration with Qt's network access, behind the
// table of RemoteConfigNetwork.h, the one symbol the module exports.
#include "services/RemoteConfigNetwork.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace velomi {

namespace {

// Enough for any sensible chain of moves; a loop ends here with its own message.
constexpr int kMaxRedirects = 10;
// What the network thread may hold for this one before it stops reading.
constexpr qint64 kReadBufferBytes = 64 * 1024;

// One request in flight; deletes itself (and its reply) after calling the completion.
class Exchange : public QObject {
public:
    Exchange(
        QNetworkAccessManager& network, RemoteConfigNetwork::Request wanted, RemoteConfigNetwork::Rules rules)
        : m_completion(std::move(wanted.completion))
        , m_rules(rules)
    {
        const auto timeout = wanted.timeout;
        QNetworkRequest request(wanted.url);
        request.setRawHeader("Accept", "application/json");
        // Every hop is checked against the same rule as the first URL.
        request.setAttribute(
            QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
        m_reply = network.get(request);
        m_reply->setParent(this);
        // Without a bound the network thread reads on however fast the server sends, queueing
        // everything for this thread whatever the abort below says; with one it waits until
        // this side has taken what it has.
        m_reply->setReadBufferSize(kReadBufferBytes);
        connect(m_reply, &QNetworkReply::redirected, this, [this](const QUrl& target) {
            if (auto reason = m_rules.refusalReason(target))
                abortWith(QStringLiteral("redirect refused: %1").arg(*reason));
            else if (++m_redirects > kMaxRedirects)
                abortWith(QStringLiteral("more than %1 redirects").arg(kMaxRedirects));
            else
                emit m_reply->redirectAllowed();
        });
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
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this,
            [this, timeout] { abortWith(QStringLiteral("no answer within %1 ms").arg(timeout.count())); });
        m_timer.start(timeout);
    }

private:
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
        // Below HTTP (connection, TLS, too many redirects) the status of whichever hop answered
        // last says nothing about what went wrong.
        const auto error = m_reply->error();
        if (error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied)
            return { std::nullopt, m_reply->errorString() };
        auto status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // A redirect that ends the exchange was not followed; Qt does not offer every target
        // (another scheme) for checking first.
        const auto target = QUrl::fromEncoded(m_reply->rawHeader("Location"));
        if (status.toInt() / 100 == 3 && !target.isEmpty()) {
            const QUrl resolved = m_reply->url().resolved(target);
            if (auto reason = m_rules.refusalReason(resolved))
                return { std::nullopt, QStringLiteral("redirect refused: %1").arg(*reason) };
            return { std::nullopt,
                QStringLiteral("the redirect to %1 was not followed: %2")
                    .arg(resolved.toString(), m_reply->errorString()) };
        }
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
