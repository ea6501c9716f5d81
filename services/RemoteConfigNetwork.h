#pragma once

#include "services/RemoteConfigFetcher.h"

namespace velomi {

// The network side of a remote-configuration fetch lives in a module of its own, opened by the
// first fetch on the fetcher's thread, so that the program starts without Qt's network module.
struct RemoteConfigNetwork {
    struct Request {
        QUrl url;
        std::chrono::milliseconds timeout;
        RemoteConfigFetcher::Completion completion;
    };
    // The fetcher's own rules, checked by the module for each hop and for the body.
    struct Rules {
        std::optional<QString> (*refusalReason)(const QUrl& url);
        RemoteConfigFetcher::Outcome (*decodeBody)(const QByteArray& body);
    };
    // Starts one exchange on the calling thread, its objects owned by `context`: when the context
    // goes first, the completion is never called.
    void (*start)(QObject* context, Request request, Rules rules);
};

// The module's one exported function, returning its table.
inline constexpr char kRemoteConfigNetworkEntry[] = "velomi_remote_config_network";
inline constexpr char kRemoteConfigNetworkFile[] = "libvelomi-network.so";

inline QString remoteConfigTooLarge()
{
    return QStringLiteral("the answer is larger than %1 bytes").arg(RemoteConfigFetcher::kMaxBodyBytes);
}

} // namespace velomi
