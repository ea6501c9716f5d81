#include "services/RemoteConfigFetcher.h"

#include "platform/foundation/ProgramModule.h"
#include "services/RemoteConfigNetwork.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QThread>
#include <arpa/inet.h>

namespace velomi {

namespace {

bool isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // As the system reads an address: 127.0.0.0/8, ::1, or such an IPv4 address mapped into IPv6.
    const QByteArray text = host.toLatin1();
    in_addr v4 {};
    if (::inet_aton(text.constData(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6 {};
    if (::inet_pton(AF_INET6, text.constData(), &v6) != 1)
        return false;
    if (IN6_IS_ADDR_LOOPBACK(&v6))
        return true;
    return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
}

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
            // Opened by the first fetch, on this thread.
            static const RemoteConfigNetwork* const module = programModuleTable<RemoteConfigNetwork>(
                kRemoteConfigNetworkFile, kRemoteConfigNetworkEntry);
            if (!module) {
                completion({ std::nullopt, QStringLiteral("the network module is missing") });
                return;
            }
            module->start(context, { url, timeout, std::move(completion) }, { refusalReason, decodeBody });
        },
        Qt::QueuedConnection);
}

RemoteConfigFetcher::Outcome RemoteConfigFetcher::decodeBody(const QByteArray& body)
{
    if (body.size() > kMaxBodyBytes)
        return { std::nullopt, remoteConfigTooLarge() };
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
