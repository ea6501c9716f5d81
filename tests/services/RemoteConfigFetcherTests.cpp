/*
 * Tests fetching a remote JSON config object from local HTTP servers. Each test starts a loopback
 * or streaming server, hands its URL and a timeout to RemoteConfigFetcher::fetch, and waits in
 * fetchAndWait for the one Outcome, which holds either the parsed values or an error text. The
 * cases cover success, bad statuses and bodies, redirect rules, the size limit at and past
 * kMaxBodyBytes, timeouts before and during the body, and which URLs may use plain http. Memory
 * figures for the large-body case come from Linux /proc files, and the memory check is skipped
 * when they cannot be read.
 */
#include "services/RemoteConfigFetcher.h"
#include "tests/services/support/LoopbackHttpServer.h"
#include "tests/services/support/StreamingHttpServer.h"
#include "tests/support/JsonObjectOfSize.h"
#include "tests/support/QtPrinters.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <iostream>

using namespace velomi;
using namespace std::chrono_literals;

namespace {

// What fetchAndWait brings back from the completion: the outcome, and whether the completion ran
// on the application's main thread.
struct Received {
    RemoteConfigFetcher::Outcome outcome;
    bool onMainThread = true;
};

// Runs the event loop (the test server lives there) until the completion, or 10 s. A completion
// after that finds the wait gone and leaves it alone.
std::optional<Received> fetchAndWait(
    RemoteConfigFetcher& fetcher, const QUrl& url, std::chrono::milliseconds timeout = 5s)
{
    // Shared so that a completion running after this function has returned still has somewhere to
    // write.
    auto received = std::make_shared<std::optional<Received>>();
    QEventLoop loop;
    // This cap holds whatever fetch timeout is passed in; if it fires first, received stays empty
    // and the caller's ASSERT_TRUE(received) fails.
    QTimer::singleShot(10s, &loop, &QEventLoop::quit);
    // The QPointer turns null once the loop on this stack is destroyed, so a late completion
    // cannot quit a loop that no longer exists.
    fetcher.fetch(url, timeout, [received, waiting = QPointer(&loop)](RemoteConfigFetcher::Outcome outcome) {
        // The thread is noted here, inside the fetcher's callback, because the hop to the main
        // thread below would change it.
        Received result { std::move(outcome), QThread::currentThread() == qApp->thread() };
        // Posting through qApp puts the write and the quit on the main thread, which is where this
        // function reads received.
        QMetaObject::invokeMethod(qApp, [received, waiting, result = std::move(result)]() mutable {
            *received = std::move(result);
            if (waiting)
                waiting->quit();
        });
    });
    loop.exec();
    // Empty when the 10 s cap ended the loop before any completion arrived.
    return *received;
}

using test::objectOfSize;

// Resident set size figures of this process from /proc, in bytes.
qint64 statusBytes(const char* field)
{
    // A result of -1 means the figure is unknown, either because the file cannot be opened or
    // because the field is absent; callers skip their check in that case.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').front().toLongLong() * 1024;
    }
    return -1;
}

// Starts the peak over from what is resident now.
void resetPeakResident()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    // If clear_refs cannot be opened, nothing is reset and the later peak may date from earlier in
    // the process.
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

// The most a loopback connection can hold on its way without the client reading: the largest
// receive buffer the kernel grows to plus the largest send buffer (the last figures of tcp_rmem
// and tcp_wmem); 32 MiB and 4 MiB on some machines.
qint64 loopbackBufferBytes()
{
    qint64 total = 0;
    for (const char* file : { "/proc/sys/net/ipv4/tcp_rmem", "/proc/sys/net/ipv4/tcp_wmem" }) {
        QFile limits(QString::fromLatin1(file));
        // Each file holds three figures (minimum, default, maximum), and simplified() turns the
        // tabs between them into single spaces so that the split gives exactly three.
        const auto figures = limits.open(QIODevice::ReadOnly) ? limits.readAll().simplified().split(' ')
                                                              : QList<QByteArray>();
        // A file that is unreadable or has another shape counts as 8 MiB, so with neither file
        // readable the total is 16 MiB.
        total += figures.size() == 3 ? figures.back().toLongLong() : 8 * 1024 * 1024;
    }
    return total;
}

} // namespace

// The completion must run off the main thread, and the server must have seen exactly one GET for
// /config.
TEST(RemoteConfigFetcher, SuccessGivesTheObjectOffTheMainThread)
{
    LoopbackHttpServer server({ .body = R"({"flag":true,"text":"hi","n":3})" });
    RemoteConfigFetcher fetcher;
    auto received = fetchAndWait(fetcher, server.url());
    ASSERT_TRUE(received);
    ASSERT_TRUE(received->outcome.values) << received->outcome.error.toStdString();
    EXPECT_EQ(received->outcome.values->value("flag"), QJsonValue(true));
    EXPECT_EQ(received->outcome.values->value("text"), QJsonValue("hi"));
    EXPECT_FALSE(received->onMainThread);
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_EQ(server.lastRequestLine(), "GET /config HTTP/1.1");
}

TEST(RemoteConfigFetcher, BadAnswersFailWithAReason)
{
    // Each case pairs a server answer with text the error must contain, compared without regard to
    // case. The two too-large cases exceed kMaxBodyBytes with and without a Content-Length header.
    struct Case {
        const char* name;
        LoopbackHttpServer::Answer answer;
        const char* errorPart;
    };
    const Case cases[] = {
        { "not found", { .status = 404, .body = R"({"flag":true})" }, "404" },
        { "server error", { .status = 500, .body = "{}" }, "500" },
        { "garbage", { .body = "<html>oops" }, "not JSON" },
        { "array", { .body = "[1,2]" }, "not a JSON object" },
        { "empty", { .body = "" }, "not JSON" },
        { "declared too large", { .body = objectOfSize(RemoteConfigFetcher::kMaxBodyBytes + 1) }, "larger" },
        { "streamed too large",
            { .body = objectOfSize(3 * RemoteConfigFetcher::kMaxBodyBytes), .sendsContentLength = false },
            "larger" },
        { "redirect to plain http elsewhere", { .status = 302, .location = "http://example.invalid/config" },
            "redirect refused: plain http" },
        { "redirect to another scheme", { .status = 301, .location = "file:///etc/passwd" },
            "redirect refused: the endpoint \"file:///etc/passwd\"" },
        // Names the failure, not the status of the last hop.
        { "redirect loop", { .status = 302, .location = "/config" }, "redirect" },
    };
    // One fetcher serves every case in turn, so a failed fetch must leave it ready for the next.
    RemoteConfigFetcher fetcher;
    for (const auto& c : cases) {
        LoopbackHttpServer server(c.answer);
        auto received = fetchAndWait(fetcher, server.url());
        ASSERT_TRUE(received) << c.name;
        EXPECT_FALSE(received->outcome.values) << c.name;
        EXPECT_TRUE(received->outcome.error.contains(QLatin1String(c.errorPart), Qt::CaseInsensitive))
            << c.name << ": " << received->outcome.error.toStdString();
        // Only cases with a Location run this check; "HTTP 30" in their error would mean a bare
        // redirect status was reported.
        if (c.answer.location.size()) {
            EXPECT_FALSE(received->outcome.error.contains(QLatin1String("HTTP 30")))
                << c.name << ": " << received->outcome.error.toStdString();
        }
    }
}

TEST(RemoteConfigFetcher, ARedirectToLoopbackIsFollowedWhateverItsStatus)
{
    // Location is the target's absolute loopback URL with a /moved path, so plain http stays
    // allowed on the hop.
    LoopbackHttpServer target({ .body = R"({"flag":true})" });
    for (const int status : { 301, 302, 303, 307, 308 }) {
        LoopbackHttpServer moved(
            { .status = status, .location = target.url(QStringLiteral("/moved")).toEncoded() });
        RemoteConfigFetcher fetcher;
        auto received = fetchAndWait(fetcher, moved.url());
        ASSERT_TRUE(received) << status;
        ASSERT_TRUE(received->outcome.values) << status << ": " << received->outcome.error.toStdString();
        EXPECT_EQ(received->outcome.values->value("flag"), QJsonValue(true)) << status;
        // One request to moved shows that the fetcher went on to the target and did not ask the
        // first server again.
        EXPECT_EQ(moved.requestCount(), 1) << status;
        EXPECT_EQ(target.lastRequestLine(), "GET /moved HTTP/1.1") << status;
    }
}

// Run under the sanitizers: whatever a chain of redirects left to the network's own thread is
// gone with the fetcher, even when the fetcher goes the moment the answer is in.
TEST(RemoteConfigFetcher, AFetcherGoingRightAfterARedirectLoopLeavesNothingBehind)
{
    // Every request is redirected back to /config on the same server, so only the fetcher's
    // redirect limit ends the chain.
    LoopbackHttpServer loop({ .status = 302, .location = "/config" });
    for (int round = 0; round < 100; ++round) {
        // The fetcher is destroyed at the end of each round, right after the outcome arrives; 100
        // rounds give the sanitizers many chances to see work outliving it.
        RemoteConfigFetcher fetcher;
        auto received = fetchAndWait(fetcher, loop.url());
        ASSERT_TRUE(received);
        EXPECT_TRUE(received->outcome.error.contains(QLatin1String("redirects")))
            << received->outcome.error.toStdString();
    }
}

TEST(RemoteConfigFetcher, BodyOfExactlyTheLimitIsAccepted)
{
    // Exactly kMaxBodyBytes, with no Content-Length, must pass, while the declared case above
    // refuses one byte more.
    LoopbackHttpServer server(
        { .body = objectOfSize(RemoteConfigFetcher::kMaxBodyBytes), .sendsContentLength = false });
    RemoteConfigFetcher fetcher;
    auto received = fetchAndWait(fetcher, server.url());
    ASSERT_TRUE(received);
    EXPECT_TRUE(received->outcome.values) << received->outcome.error.toStdString();
}

TEST(RemoteConfigFetcher, ServerThatNeverAnswersTimesOut)
{
    // The server takes the request but never replies, so only the 200 ms timeout can end the
    // fetch, and the error must quote that figure.
    LoopbackHttpServer server({ .body = "{}", .answers = false });
    RemoteConfigFetcher fetcher;
    auto received = fetchAndWait(fetcher, server.url(), 200ms);
    ASSERT_TRUE(received);
    EXPECT_FALSE(received->outcome.values);
    EXPECT_TRUE(received->outcome.error.contains("200 ms")) << received->outcome.error.toStdString();
    EXPECT_EQ(server.requestCount(), 1);
}

TEST(RemoteConfigFetcher, PlainHttpOnlyToLoopback)
{
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        { "https://config.example.com/v1", true },
        { "http://127.0.0.1:8080/c", true },
        { "http://127.8.9.10/c", true },
        { "http://[::1]:9/c", true },
        { "http://[::ffff:127.0.0.2]/c", true },
        { "http://[::2]/c", false },
        { "http://[::ffff:10.0.0.1]/c", false },
        { "http://128.0.0.1/c", false },
        { "http://localhost/c", true },
        { "HTTP://LOCALHOST/c", true },
        { "http://example.com/c", false },
        { "http://10.0.0.1/c", false },
        { "http://127.0.0.1.example.com/c", false },
        { "ftp://127.0.0.1/c", false },
        { "file:///etc/passwd", false },
        { "", false },
    };
    // refusalReason gives no value for an allowed URL and gives the reason text for a refused one.
    for (const auto& c : cases)
        EXPECT_EQ(!RemoteConfigFetcher::refusalReason(QUrl(c.url)).has_value(), c.allowed) << c.url;
    // The reason quotes what was configured, even when it does not parse.
    const auto invalid = RemoteConfigFetcher::refusalReason(QUrl("http://[::1/c"));
    ASSERT_TRUE(invalid);
    EXPECT_TRUE(invalid->contains("http://[::1/c")) << invalid->toStdString();

    // A refused URL still reaches the completion, with an error naming loopback.
    RemoteConfigFetcher fetcher;
    auto received = fetchAndWait(fetcher, QUrl("http://example.com/config"));
    ASSERT_TRUE(received);
    EXPECT_FALSE(received->outcome.values);
    EXPECT_TRUE(received->outcome.error.contains("loopback"));
}

TEST(RemoteConfigFetcher, AChunkedBodyStopsBeingReadAtTheLimit)
{
    // Beyond the limit the client reads nothing more, but the kernel takes in what its buffers
    // hold before the client leaves; a body of twice that tells a client that reads on.
    const qint64 allowed = RemoteConfigFetcher::kMaxBodyBytes + loopbackBufferBytes() + 1024 * 1024;
    // With 32 MiB and 4 MiB buffer maximums, allowed is kMaxBodyBytes plus 37 MiB, and the body is
    // the larger of 64 MiB and twice that.
    const qint64 kBody = std::max<qint64>(64 * 1024 * 1024, 2 * allowed);
    struct Case {
        const char* name;
        qint64 chunkBytes;
    };
    const Case cases[] = { { "1 MiB chunks", 1024 * 1024 }, { "4 KiB chunks", 4 * 1024 } };
    RemoteConfigFetcher fetcher;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StreamingHttpServer server({ .totalBytes = kBody, .chunkBytes = c.chunkBytes });
        // Resident size is read before the peak is reset, so peak minus before bounds what the
        // fetch added.
        const qint64 before = statusBytes("VmRSS:");
        resetPeakResident();
        auto received = fetchAndWait(fetcher, server.url(), 60s);
        const qint64 peak = statusBytes("VmHWM:");
        ASSERT_TRUE(received);
        EXPECT_FALSE(received->outcome.values);
        EXPECT_TRUE(received->outcome.error.contains("larger")) << received->outcome.error.toStdString();
        // Reading stopped near the limit: the rest was never asked for, nor kept.
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.clientLeft(); }, 10000));
        // bytesSent counts what the server wrote; staying under allowed shows that the client
        // stopped taking the body.
        EXPECT_LT(server.bytesSent(), allowed) << "the rest was read too";
        std::cout << "[ chunked ] " << c.name << ": " << server.bytesSent() << " of " << kBody
                  << " bytes sent, resident peak +" << (peak - before) / 1024 << " KiB\n";
        // Either reading is -1 when /proc is unreadable, and the bound is skipped then. A client
        // that kept the whole body would hold at least 64 MiB and fail the bound.
        if (before > 0 && peak > 0) {
            EXPECT_LT(peak - before, 64 * 1024 * 1024) << "resident grew from " << before << " to " << peak;
        }
    }
}

TEST(RemoteConfigFetcher, ABodyThatNeverEndsStopsAtTheTimeout)
{
    // The server sends a little every 20 ms and never finishes, so data keeps arriving while the
    // 300 ms timeout runs.
    StreamingHttpServer server({ .trickleEvery = 20ms });
    RemoteConfigFetcher fetcher;
    auto received = fetchAndWait(fetcher, server.url(), 300ms);
    ASSERT_TRUE(received);
    EXPECT_FALSE(received->outcome.values);
    EXPECT_TRUE(received->outcome.error.contains("300 ms")) << received->outcome.error.toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.clientLeft(); }, 10000)) << "the connection is closed";
    // Bytes sent show that the timeout cut off a body already under way, unlike the silent server
    // above.
    EXPECT_GT(server.bytesSent(), 0) << "the answer had begun";
}
