/*
 * Tests the remote config client against a loopback HTTP server. Values come from a bundled
 * defaults resource. A fetch from the endpoint named in the environment or in the information list
 * stores its answer in a file in the test directory, and activation makes the fetched values
 * readable. Completions run off the main thread, and a failed fetch leaves both the active values
 * and the stored file as they were. The endpoint variable is cleared before and after every test,
 * so no test sees another test's endpoint.
 */
#include "platform/foundation/Bundle.h"
#include "platform/foundation/SystemLog.h"
#include "resources/VelomiResources.h"
#include "services/OffMainThread.h"
#include "services/RemoteConfigClient.h"
#include "services/RemoteConfigFetcher.h"
#include "tests/services/support/LoopbackHttpServer.h"
#include "tests/services/support/OffMainThreadWork.h"
#include "tests/services/support/ServicesTestSupport.h"
#include "tests/support/JsonObjectOfSize.h"
#include "tests/support/QtPrinters.h"

#include <QCoreApplication>
#include <QFile>
#include <QMutex>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

using namespace velomi;
using namespace std::chrono_literals;

namespace {

// Collects what the fetch completion reports. onMainThread starts true, so a completion that never
// ran cannot pass a check that it ran off the main thread.
struct FetchResult {
    RemoteConfigFetchStatus status = RemoteConfigFetchStatus::NoFetchYet;
    std::optional<RemoteConfigError> error;
    bool onMainThread = true;
    int calls = 0;
};

class RemoteConfigClientTest : public velomi::testing::ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        // Registers the bundled resources that hold the remote_config_defaults resource.
        initResources();
        qunsetenv(RemoteConfigClient::kEndpointEnvironmentVariable);
    }
    void TearDown() override
    {
        qunsetenv(RemoteConfigClient::kEndpointEnvironmentVariable);
        ServicesTest::TearDown();
    }

    std::shared_ptr<RemoteConfigClient> makeClient(std::chrono::milliseconds timeout = 5s)
    {
        // The client stores fetched values in the fixture's directory, and timeout bounds each
        // fetch.
        auto client = RemoteConfigClient::create({ directory(), timeout });
        client->setDefaults(QStringLiteral("remote_config_defaults"));
        return client;
    }

    static void useEndpoint(const QUrl& url)
    {
        qputenv(RemoteConfigClient::kEndpointEnvironmentVariable, url.toString().toUtf8());
    }

    // Lets the event loop run (the test server lives on it) until the completion came.
    static FetchResult fetchAndWait(RemoteConfig& client)
    {
        // The completion can run on a worker thread, so the result is guarded by a mutex and held
        // through shared pointers that stay valid even if the completion comes after this call
        // returns.
        auto mutex = std::make_shared<QMutex>();
        auto result = std::make_shared<FetchResult>();
        client.fetch([mutex, result](RemoteConfigFetchStatus status, std::optional<RemoteConfigError> error) {
            QMutexLocker locker(mutex.get());
            result->status = status;
            result->error = std::move(error);
            result->onMainThread = QThread::currentThread() == qApp->thread();
            ++result->calls;
        });
        (void)QTest::qWaitFor(
            [&] {
                QMutexLocker locker(mutex.get());
                return result->calls > 0;
            },
            10000);
        // A second call would come from the same worker before a later fetch's completion: one
        // that is refused at once, so the values stay as they are.
        const QByteArray endpoint = qgetenv(RemoteConfigClient::kEndpointEnvironmentVariable);
        useEndpoint(QUrl("http://refused.invalid/"));
        auto later = std::make_shared<std::atomic_bool>(false);
        client.fetch([later](RemoteConfigFetchStatus, std::optional<RemoteConfigError>) { *later = true; });
        (void)QTest::qWaitFor([&] { return later->load(); }, 10000);
        // Waits until no fetch work is left running off the main thread before the endpoint is
        // restored and the result is read.
        waitForOffMainThreadWork();
        // Restores the caller's endpoint, so a test that fetches again keeps using its own server.
        qputenv(RemoteConfigClient::kEndpointEnvironmentVariable, endpoint);
        QMutexLocker locker(mutex.get());
        // Copies the result under the lock; a duplicate completion from the first fetch would show
        // up here as calls of 2.
        return *result;
    }
};

using test::objectOfSize;

} // namespace

TEST_F(RemoteConfigClientTest, DefaultsResourceGivesTheSixKeys)
{
    auto client = makeClient();
    // The defaults give two Booleans, two store links and two empty texts; reading a key as the
    // wrong type yields false or an empty string.
    EXPECT_TRUE(client->boolValue("should_show_ads_ios_v_3_0_0"));
    EXPECT_FALSE(client->boolValue("should_hide_experimental_v_2_3_3"));
    EXPECT_TRUE(client->stringValue("share_play_store_url").startsWith("https://"));
    EXPECT_TRUE(client->stringValue("share_app_store_url").startsWith("https://"));
    EXPECT_EQ(client->stringValue("kill_switch_ios"), QString());
    EXPECT_EQ(client->stringValue("startup_announcement_ios"), QString());
    EXPECT_FALSE(client->boolValue("share_app_store_url")) << "a text is no Boolean";
    EXPECT_EQ(client->stringValue("should_show_ads_ios_v_3_0_0"), QString()) << "a Boolean is no text";
}

TEST_F(RemoteConfigClientTest, MissingDefaultsResourceLeavesEveryKeyUnset)
{
    SystemLogCapture log;
    // setDefaults with an unknown resource name leaves every key unset and logs one line that
    // names the resource.
    auto client = RemoteConfigClient::create({ directory() });
    client->setDefaults(QStringLiteral("no_such_defaults"));
    EXPECT_FALSE(client->boolValue("should_show_ads_ios_v_3_0_0"));
    EXPECT_EQ(client->stringValue("share_app_store_url"), QString());
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines().first().contains("no_such_defaults"));
}

TEST_F(RemoteConfigClientTest, EndpointComesFromTheEnvironmentBeforeTheInformationList)
{
    EXPECT_TRUE(RemoteConfigClient::create({ directory() })->endpoint().isEmpty());
    // The information list value is used while the environment variable is unset.
    const auto client = RemoteConfigClient::create({ directory(), RemoteConfigClient::kDefaultTimeout,
        Bundle().withInfoValue(RemoteConfigClient::kEndpointInfoKey, "https://info.example/config") });
    EXPECT_EQ(client->endpoint(), QUrl("https://info.example/config"));
    qputenv(RemoteConfigClient::kEndpointEnvironmentVariable, "https://env.example/config");
    EXPECT_EQ(client->endpoint(), QUrl("https://env.example/config"));
    qputenv(RemoteConfigClient::kEndpointEnvironmentVariable, "");
    EXPECT_EQ(client->endpoint(), QUrl("https://info.example/config")) << "empty counts as unset";
}

TEST_F(RemoteConfigClientTest, WithoutEndpointTheFetchFailsWithAClearError)
{
    auto client = makeClient();
    // Even with no endpoint, the fetch completes once and off the main thread, and its error names
    // the environment variable to set.
    auto result = fetchAndWait(*client);
    EXPECT_EQ(result.calls, 1);
    EXPECT_EQ(result.status, RemoteConfigFetchStatus::Failure);
    ASSERT_TRUE(result.error);
    EXPECT_TRUE(
        result.error->localizedDescription.contains(RemoteConfigClient::kEndpointEnvironmentVariable));
    EXPECT_FALSE(result.onMainThread);
}

TEST_F(RemoteConfigClientTest, SuccessfulFetchWaitsForActivationThenReadsTheFetchedValues)
{
    LoopbackHttpServer server({ .body = R"({"should_show_ads_ios_v_3_0_0":false,
        "share_app_store_url":"https://store.example/app","kill_switch_ios":"{\"enabled\":true}"})" });
    useEndpoint(server.url());
    auto client = makeClient();

    auto result = fetchAndWait(*client);
    EXPECT_EQ(result.calls, 1);
    EXPECT_EQ(result.status, RemoteConfigFetchStatus::Success);
    EXPECT_FALSE(result.error);
    EXPECT_FALSE(result.onMainThread);
    EXPECT_TRUE(client->boolValue("should_show_ads_ios_v_3_0_0")) << "not active before activation";

    std::vector<bool> changedFlags;
    // The first activation reports a change; the second finds nothing new to activate.
    client->activate([&](bool changed, std::optional<RemoteConfigError> error) {
        EXPECT_FALSE(error);
        changedFlags.push_back(changed);
    });
    client->activate(
        [&](bool changed, std::optional<RemoteConfigError>) { changedFlags.push_back(changed); });
    EXPECT_EQ(changedFlags, (std::vector<bool> { true, false })) << "activation happens once";
    EXPECT_FALSE(client->boolValue("should_show_ads_ios_v_3_0_0"));
    EXPECT_EQ(client->stringValue("share_app_store_url"), QString("https://store.example/app"));
    EXPECT_EQ(client->stringValue("kill_switch_ios"), QString(R"({"enabled":true})"));
    EXPECT_FALSE(client->boolValue("should_hide_experimental_v_2_3_3")) << "defaults answer the other keys";
    EXPECT_TRUE(client->stringValue("share_play_store_url").startsWith("https://"));
}

TEST_F(RemoteConfigClientTest, NextLaunchStartsFromTheFetchedValuesBeforeItFetches)
{
    {
        // The first client fetches but never activates, and the scope ends both the server and the
        // client before the second launch.
        LoopbackHttpServer server({ .body = R"({"should_hide_experimental_v_2_3_3":true})" });
        useEndpoint(server.url());
        auto first = makeClient();
        ASSERT_EQ(fetchAndWait(*first).status, RemoteConfigFetchStatus::Success);
    }
    EXPECT_TRUE(QFile::exists(directory() + "/" + RemoteConfigClient::kStorageFileName));
    auto second = makeClient();
    // The stored file is applied when a client is created, so the fetched flag reads true; keys
    // missing from the fetch still come from the defaults.
    EXPECT_TRUE(second->boolValue("should_hide_experimental_v_2_3_3"));
    EXPECT_TRUE(second->boolValue("should_show_ads_ios_v_3_0_0"));
}

TEST_F(RemoteConfigClientTest, FailedFetchesKeepThePreviousValues)
{
    struct Case {
        const char* name;
        LoopbackHttpServer::Answer answer;
    };
    // Each case fails in a different way: a 404 status, an undecodable body, a JSON array root, a
    // server that never answers within the timeout, and a body one byte over kMaxBodyBytes,
    // whether Content-Length declares it or not.
    const Case cases[] = {
        { "404", { .status = 404, .body = R"({"should_show_ads_ios_v_3_0_0":false})" } },
        { "garbage", { .body = "\x01\xff not json" } },
        { "array", { .body = R"([{"should_show_ads_ios_v_3_0_0":false}])" } },
        { "slow answer past the time-out", { .body = "{}", .answers = false } },
        { "oversized body", { .body = objectOfSize(RemoteConfigFetcher::kMaxBodyBytes + 1) } },
        { "oversized body without length",
            { .body = objectOfSize(RemoteConfigFetcher::kMaxBodyBytes + 1), .sendsContentLength = false } },
    };
    // Values kept from an earlier launch, and one fetch of this process already active.
    LoopbackHttpServer good({ .body = R"({"share_app_store_url":"https://kept.example"})" });
    useEndpoint(good.url());
    // A one-second timeout keeps the slow-answer case short.
    auto client = makeClient(1s);
    ASSERT_EQ(fetchAndWait(*client).status, RemoteConfigFetchStatus::Success);
    // Activation with no callback makes the kept link the active value before any failing fetch.
    client->activate({});
    const QString storage = directory() + "/" + RemoteConfigClient::kStorageFileName;
    QFile kept(storage);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The bytes stored after the good fetch are the baseline that each failing case compares the
    // file with.
    const QByteArray keptBytes = kept.readAll();
    kept.close();

    for (const auto& c : cases) {
        LoopbackHttpServer server(c.answer);
        useEndpoint(server.url());
        auto result = fetchAndWait(*client);
        EXPECT_EQ(result.calls, 1) << c.name;
        EXPECT_EQ(result.status, RemoteConfigFetchStatus::Failure) << c.name;
        EXPECT_TRUE(result.error && !result.error->localizedDescription.isEmpty()) << c.name;
        bool changed = true;
        // changed starts true, so the check also fails if the callback never runs.
        client->activate([&](bool flag, std::optional<RemoteConfigError>) { changed = flag; });
        EXPECT_FALSE(changed) << c.name;
        EXPECT_EQ(client->stringValue("share_app_store_url"), QString("https://kept.example")) << c.name;
        // The flag keeps its default of true; the 404 body that would set it false is never
        // applied.
        EXPECT_TRUE(client->boolValue("should_show_ads_ios_v_3_0_0")) << c.name;
        QFile file(storage);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), keptBytes) << c.name << ": the kept values were overwritten";
    }
}

TEST_F(RemoteConfigClientTest, PlainHttpToAnotherHostIsRefused)
{
    // A plain http endpoint on a host that is not loopback fails, and the error text mentions
    // loopback.
    useEndpoint(QUrl("http://config.example.com/values"));
    auto client = makeClient();
    auto result = fetchAndWait(*client);
    EXPECT_EQ(result.status, RemoteConfigFetchStatus::Failure);
    ASSERT_TRUE(result.error);
    EXPECT_TRUE(result.error->localizedDescription.contains("loopback"));
}
