/*
 * Implements the client by joining a RemoteConfigValues store built on the storage file, a
 * RemoteConfigFetcher running the exchange on its own thread, and PropertyListReader for defaults.
 * fetch resolves the endpoint and hands the fetcher a callback that stores the fetched object and
 * reports through the completion; activate later makes stored values the ones read, synchronously.
 */
#include "services/RemoteConfigClient.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/SystemLog.h"
#include "services/OffMainThread.h"
#include "services/PropertyListReader.h"
#include "services/RemoteConfigFetcher.h"
#include "services/RemoteConfigValues.h"

#include <QDir>

namespace velomi {

std::shared_ptr<RemoteConfigClient> RemoteConfigClient::create(Options options)
{
    // The constructor is private, which std::make_shared cannot reach, so new is called from
    // inside the class.
    return std::shared_ptr<RemoteConfigClient>(new RemoteConfigClient(std::move(options)));
}

RemoteConfigClient::RemoteConfigClient(Options options)
    : m_options(std::move(options))
{
    m_values = std::make_shared<RemoteConfigValues>(storagePath());
    m_fetcher = std::make_unique<RemoteConfigFetcher>();
}

// The fetcher goes first: its thread may still be storing into the values.
RemoteConfigClient::~RemoteConfigClient()
{
    m_fetcher.reset();
}

QString RemoteConfigClient::storagePath() const
{
    // For example, a storageDirectory of "/prefs" gives "/prefs/remote_config.json"; an empty
    // directory gives a relative path.
    return QDir(m_options.storageDirectory).filePath(QString::fromLatin1(kStorageFileName));
}

void RemoteConfigClient::setDefaults(const QString& propertyListResourceName)
{
    const auto data = Bundle::main().resourceData(propertyListResourceName, QStringLiteral("plist"));
    if (!data) {
        systemLog(
            QStringLiteral("Remote config: no defaults resource %@.plist"), { propertyListResourceName });
        // Defaults are cleared rather than kept, so a failed load never leaves defaults from an
        // earlier call.
        m_values->setDefaults({});
        return;
    }
    auto result = PropertyListReader::readDictionary(*data);
    if (!result.dictionary) {
        systemLog(QStringLiteral("Remote config: defaults resource %@ unreadable: %@"),
            { propertyListResourceName, result.error });
        m_values->setDefaults({});
        return;
    }
    m_values->setDefaults(*result.dictionary);
}

void RemoteConfigClient::setDefaults(const QJsonObject& defaults)
{
    m_values->setDefaults(defaults);
}

QUrl RemoteConfigClient::endpoint() const
{
    // The environment wins over the information list; a value of only spaces trims to empty and
    // counts as unset.
    const QString fromEnvironment = qEnvironmentVariable(kEndpointEnvironmentVariable).trimmed();
    if (!fromEnvironment.isEmpty())
        return QUrl(fromEnvironment);
    const QString fromInfo
        = m_options.bundle.infoValue(QString::fromLatin1(kEndpointInfoKey)).toString().trimmed();
    if (!fromInfo.isEmpty())
        return QUrl(fromInfo);
    return {};
}

void RemoteConfigClient::fetch(FetchCompletion completion)
{
    const QUrl url = endpoint();
    // A non-empty but malformed URL passes this test and is refused later by the fetcher.
    if (url.isEmpty()) {
        const QString reason
            = QStringLiteral("No remote-configuration endpoint: set %1 or the information "
                             "property list key %2.")
                  .arg(QLatin1String(kEndpointEnvironmentVariable), QLatin1String(kEndpointInfoKey));
        // Sent off the main thread so even this failure keeps the rule that completions never run
        // on the main thread.
        runOffMainThread([completion = std::move(completion), reason] {
            if (completion)
                completion(RemoteConfigFetchStatus::Failure, RemoteConfigError { reason });
        });
        return;
    }
    m_fetcher->fetch(url, m_options.timeout,
        [values = m_values, completion = std::move(completion)](RemoteConfigFetcher::Outcome outcome) {
            // A failure stores nothing, so fetched and active values stay as they were.
            if (!outcome.values) {
                if (completion)
                    completion(RemoteConfigFetchStatus::Failure, RemoteConfigError { outcome.error });
                return;
            }
            // Kept in memory all the same: this process can still activate them.
            if (auto writeError = values->storeFetched(*outcome.values))
                systemLog(QStringLiteral("Remote config: cannot keep fetched values: %@"), { *writeError });
            if (completion)
                completion(RemoteConfigFetchStatus::Success, std::nullopt);
        });
}

void RemoteConfigClient::activate(ActivateCompletion completion)
{
    const bool changed = m_values->activate();
    if (completion)
        completion(changed, std::nullopt);
}

bool RemoteConfigClient::boolValue(const QString& key) const
{
    return m_values->boolValue(key);
}

QString RemoteConfigClient::stringValue(const QString& key) const
{
    return m_values->stringValue(key);
}

} // namespace velomi
