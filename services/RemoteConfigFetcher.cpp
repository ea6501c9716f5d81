#include "services/RemoteConfigFetcher.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QThread>
#include <QTimer>

namespace velomi {

namespace {

bool isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}

// Enough for any sensible chain of moves; a loop ends here with its own message.
constexpr int kMaxRedirects = 10;
// What the network thread may hold for this one before it stops reading.
constexpr qint64 kReadBufferBytes = 64 * 1024;

QString tooLarge()
{
    return QStringLiteral("the answer is larger than %1 bytes").arg(RemoteConfigFetcher::kMaxBodyBytes);
}

// One request in flight; deletes itself (and its reply) after calling the completion.
class Exchange : public QObject {
public:
    Exchange(QNetworkAccessManager& network, const QUrl& url, std::chrono::milliseconds timeout,
        RemoteConfigFetcher::Completion completion)
        : m_completion(std::move(completion))
    {
        QNetworkRequest request(url);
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
            if (auto reason = RemoteConfigFetcher::refusalReason(target))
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
                abortWith(tooLarge());
        });
        connect(m_reply, &QNetworkReply::readyRead, this, [this] {
            if (!m_done && !takeAvailable())
                abortWith(tooLarge());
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
            if (auto reason = RemoteConfigFetcher::refusalReason(resolved))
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
            return { std::nullopt, tooLarge() };
        return RemoteConfigFetcher::decodeBody(m_body);
    }

    RemoteConfigFetcher::Completion m_completion;
    QNetworkReply* m_reply = nullptr;
    QTimer m_timer;
    QByteArray m_body;
    QString m_error;
    int m_redirects = 0;
    bool m_done = false;
};

} // namespace

RemoteConfigFetcher::RemoteConfigFetcher() = default;

RemoteConfigFetcher::~RemoteConfigFetcher()
{
    if (!m_thread)
        return;
    // Exchanges still running are children of the network manager, itself a child of the
    // context: they go with it, without calling their completions.
    m_thread->quit();
    m_thread->wait();
}

QObject* RemoteConfigFetcher::context()
{
    // Started by the first fetch: an app without an endpoint never needs the thread, and one
    // with an endpoint starts it in the launch that fetches.
    std::call_once(m_started, [this] {
        m_thread = std::make_unique<QThread>();
        m_thread->setObjectName(QStringLiteral("velomi-remote-config"));
        m_context = new QObject;
        m_context->moveToThread(m_thread.get());
        // Emitted on the worker after its event loop has ended, where a deleteLater would never run.
        QObject::connect(
            m_thread.get(), &QThread::finished, m_thread.get(), [context = m_context] { delete context; },
            Qt::DirectConnection);
        m_thread->start();
    });
    return m_context;
}

void RemoteConfigFetcher::fetch(const QUrl& url, std::chrono::milliseconds timeout, Completion completion)
{
    QObject* const worker = context();
    QMetaObject::invokeMethod(
        worker,
        [context = worker, url, timeout, completion = std::move(completion)]() mutable {
            if (auto reason = refusalReason(url)) {
                completion({ std::nullopt, *reason });
                return;
            }
            auto* network = context->findChild<QNetworkAccessManager*>();
            if (!network)
                network = new QNetworkAccessManager(context);
            auto* exchange = new Exchange(*network, url, timeout, std::move(completion));
            exchange->setParent(network);
        },
        Qt::QueuedConnection);
}

RemoteConfigFetcher::Outcome RemoteConfigFetcher::decodeBody(const QByteArray& body)
{
    if (body.size() > kMaxBodyBytes)
        return { std::nullopt, tooLarge() };
    QJsonParseError parseError;
    auto document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return { std::nullopt, QStringLiteral("the answer is not JSON: %1").arg(parseError.errorString()) };
    if (!document.isObject())
        return { std::nullopt, QStringLiteral("the answer is not a JSON object") };
    return { document.object(), {} };
}

std::optional<QString> RemoteConfigFetcher::refusalReason(const QUrl& url)
{
    // An invalid URL prints as "": its error string quotes what it was made from.
    if (!url.isValid())
        return QStringLiteral("the endpoint is not a valid address: %1").arg(url.errorString());
    if (url.host().isEmpty())
        return QStringLiteral("the endpoint \"%1\" names no host").arg(url.toString());
    const auto scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return std::nullopt;
    if (scheme == QLatin1String("http")) {
        if (isLoopbackHost(url.host()))
            return std::nullopt;
        return QStringLiteral("plain http is allowed only to a loopback address, not to %1").arg(url.host());
    }
    return QStringLiteral("the endpoint \"%1\" is neither https nor http").arg(url.toString());
}

} // namespace velomi
