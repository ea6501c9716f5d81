#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace velomi {

enum class RemoteConfigFetchStatus { NoFetchYet, Success, Failure, Throttled };

struct RemoteConfigError {
    QString localizedDescription;
};

// The remote-configuration client. The launch makes one and puts it in the application's context.
class RemoteConfig {
public:
    using FetchCompletion = std::function<void(RemoteConfigFetchStatus, std::optional<RemoteConfigError>)>;
    using ActivateCompletion = std::function<void(bool changed, std::optional<RemoteConfigError>)>;

    virtual ~RemoteConfig() = default;

    // Defaults from the property-list resource of that name in the main bundle.
    virtual void setDefaults(const QString& propertyListResourceName) = 0;
    // False when there is nowhere to fetch from (a desktop without a configured endpoint): the
    // defaults and what earlier launches kept are all there is, and that is not a failure.
    virtual bool hasEndpoint() const { return true; }
    // The completion runs once, possibly on another thread.
    virtual void fetch(FetchCompletion completion) = 0;
    // Makes the fetched values the ones read; the completion runs once, possibly on another thread.
    virtual void activate(ActivateCompletion completion) = 0;
    // A key with neither an activated value nor a default reads false / the empty text.
    virtual bool boolValue(const QString& key) const = 0;
    virtual QString stringValue(const QString& key) const = 0;
};

} // namespace velomi
