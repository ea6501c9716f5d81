#pragma once

#include "platform/foundation/Bundle.h"
#include "services/RemoteConfig.h"

#include <QJsonObject>
#include <QUrl>
#include <chrono>
#include <memory>

namespace velomi {

class RemoteConfigFetcher;
class RemoteConfigValues;

// The remote-configuration client: defaults from a property-list resource, one HTTPS GET of a
// JSON object of key to value, fetched values kept on disk for the next launch and made the
// ones read by activate().
//
// Fetch failures (no endpoint, refused address, time-out, a status other than 200, a body that
// is not a JSON object or is larger than 1 MiB) report Failure and leave every value as it was.
class RemoteConfigClient final : public RemoteConfig {
public:
    // Names the endpoint in the information property list.
    static constexpr char kEndpointInfoKey[] = "VelomiRemoteConfigURL";
    // When set and not empty, replaces the endpoint of the information property list.
    static constexpr char kEndpointEnvironmentVariable[] = "VELOMI_REMOTE_CONFIG_URL";
    static constexpr char kStorageFileName[] = "remote_config.json";
    static constexpr std::chrono::milliseconds kDefaultTimeout { 10000 };

    struct Options {
        // Where the fetched values are kept (the app gives its preferences' directory).
        QString storageDirectory {};
        std::chrono::milliseconds timeout = kDefaultTimeout;
        // Whose information list may name the endpoint.
        Bundle bundle = Bundle::main();
    };

    static std::shared_ptr<RemoteConfigClient> create(Options options);
    ~RemoteConfigClient() override;

    // A resource that is missing or is not a property list of a dictionary leaves no defaults,
    // with a log line; keys then read false or the empty text until values are activated.
    void setDefaults(const QString& propertyListResourceName) override;
    void setDefaults(const QJsonObject& defaults);
    bool hasEndpoint() const override { return !endpoint().isEmpty(); }
    // The completion runs once, on the client's network thread, never on the main thread.
    void fetch(FetchCompletion completion) override;
    // The completion runs once, before this returns. Without a fetch waiting, nothing changes
    // and the flag is false.
    void activate(ActivateCompletion completion) override;
    bool boolValue(const QString& key) const override;
    QString stringValue(const QString& key) const override;

    // The endpoint a fetch would use now; empty when none is configured.
    QUrl endpoint() const;
    QString storagePath() const;

private:
    explicit RemoteConfigClient(Options options);

    Options m_options;
    std::shared_ptr<RemoteConfigValues> m_values;
    std::unique_ptr<RemoteConfigFetcher> m_fetcher;
};

} // namespace velomi
