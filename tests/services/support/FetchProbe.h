#pragma once

#include "services/OffMainThread.h"
#include "services/RemoteConfig.h"
#include "services/RemoteConfigClient.h"
#include "tests/services/support/LoopbackHttpServer.h"
#include "tests/services/support/OffMainThreadWork.h"

#include <QTest>
#include <atomic>
#include <memory>

// Shows that nothing was fetched without waiting for a while: a probe fetch of "/probe" through
// the same client goes through the same worker thread after anything fetched before it, so once
// it has come back, an earlier fetch would have reached the server first. Waits for the probe
// (not a fixed time) and puts the endpoint back to the server's "/config". False when the probe
// never came back.
inline bool fetchProbeAndWait(velomi::RemoteConfig& client, const LoopbackHttpServer& server)
{
    auto done = std::make_shared<std::atomic_bool>(false);
    qputenv(
        velomi::RemoteConfigClient::kEndpointEnvironmentVariable, server.url("/probe").toString().toUtf8());
    client.fetch(
        [done](velomi::RemoteConfigFetchStatus, std::optional<velomi::RemoteConfigError>) { *done = true; });
    const bool cameBack = QTest::qWaitFor([&] { return done->load(); }, 10000);
    velomi::waitForOffMainThreadWork();
    qputenv(velomi::RemoteConfigClient::kEndpointEnvironmentVariable, server.url().toString().toUtf8());
    return cameBack;
}
