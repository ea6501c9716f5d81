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
        connect(m_reply, &QNetworkReply::redirected, this, [this](const QUrl& target) {
            if (auto reason = RemoteConfigFetcher::refusalReason(target))
                abortWith(QStringLiteral("redirect refused: %1").arg(*reason));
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
            m_body += m_reply->readAll();
            if (m_body.size() > RemoteConfigFetcher::kMaxBodyBytes)
                abortWith(tooLarge());
        });
        connect(m_reply, &QNetworkReply::finished, this, &Exchange::finish);
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this,
            [this, timeout] { abortWith(QStringLiteral("no answer within %1 ms").arg(timeout.count())); });
        m_timer.start(timeout);
    }

private:
    static QString tooLarge()
    {
        return QStringLiteral("the answer is larger than %1 bytes").arg(RemoteConfigFetcher::kMaxBodyBytes);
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
        auto status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid() && status.toInt() != 200)
            return { std::nullopt, QStringLiteral("the server answered HTTP %1").arg(status.toInt()) };
        if (m_reply->error() != QNetworkReply::NoError)
            return { std::nullopt, m_reply->errorString() };
        if (!status.isValid())
            return { std::nullopt, QStringLiteral("the answer has no HTTP status") };
        m_body += m_reply->readAll();
        if (m_body.size() > RemoteConfigFetcher::kMaxBodyBytes)
            return { std::nullopt, tooLarge() };
        QJsonParseError parseError;
        auto document = QJsonDocument::fromJson(m_body, &parseError);
        if (parseError.error != QJsonParseError::NoError)
            return { std::nullopt,
                QStringLiteral("the answer is not JSON: %1").arg(parseError.errorString()) };
        if (!document.isObject())
            return { std::nullopt, QStringLiteral("the answer is not a JSON object") };
        return { document.object(), {} };
    }

    RemoteConfigFetcher::Completion m_completion;
    QNetworkReply* m_reply = nullptr;
    QTimer m_timer;
    QByteArray m_body;
    QString m_error;
    bool m_done = false;
};

} // namespace

RemoteConfigFetcher::RemoteConfigFetcher()
    : m_thread(std::make_unique<QThread>())
{
    m_thread->setObjectName(QStringLiteral("velomi-remote-config"));
    m_context = new QObject;
    m_context->moveToThread(m_thread.get());
    QObject::connect(m_thread.get(), &QThread::finished, m_context, &QObject::deleteLater);
    m_thread->start();
}

RemoteConfigFetcher::~RemoteConfigFetcher()
{
    // Exchanges still running are children of the network manager, itself a child of the
    // context: they go with it, without calling their completions.
    m_thread->quit();
    m_thread->wait();
}

void RemoteConfigFetcher::fetch(const QUrl& url, std::chrono::milliseconds timeout, Completion completion)
{
    QMetaObject::invokeMethod(
        m_context,
        [context = m_context, url, timeout, completion = std::move(completion)]() mutable {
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

std::optional<QString> RemoteConfigFetcher::refusalReason(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return QStringLiteral("the endpoint \"%1\" is not a valid address").arg(url.toString());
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
