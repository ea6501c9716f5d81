/*
 * Tests LocalServer, which listens on a socket path in a temporary folder, and askLocalServer, the
 * client call that connects, sends one message and reports whether it got an answer. Both sides
 * are given the same greeting text. The server is served by the calling thread's event loop, so a
 * client that blocks has to run somewhere else. askServed runs the client on a thread of its own
 * and spins the loop until that thread returns.
 */
#include "platform/host/LocalSocket.h"
#include "tests/support/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <future>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace velomi {
namespace {

// Asks on a thread of its own while this thread's event loop serves the server.
LocalAsk askServed(const QString& path, const QByteArray& message, int timeoutMs = 10000)
{
    // std::launch::async forces a new thread; a deferred call would run inside get() and block the
    // very loop the server needs.
    auto asked = std::async(std::launch::async, [path, message, timeoutMs] {
        return askLocalServer(path, message, "here\n", QDeadlineTimer(timeoutMs));
    });
    // Polls the future with a zero wait while qWaitFor processes events; the extra 5000 ms lets
    // the client's own deadline expire first.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return asked.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
            timeoutMs + 5000));
    return asked.get();
}

TEST(LocalSocket, AServerGreetsEachConnectionAndHandsOnWhatItSays)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("s.socket"));
    QByteArrayList received;
    LocalServer server("here\n", [&](const QByteArray& bytes) { received.append(bytes); });
    QString error;
    ASSERT_TRUE(server.listen(path, &error)) << error.toStdString();

    EXPECT_EQ(askServed(path, "activate\n"), LocalAsk::Answered);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !received.isEmpty(); }, 10000));
    EXPECT_EQ(received.first(), QByteArray("activate\n"));

    // One that connects and goes without a word is let go; the next is served all the same.
    {
        const int gone = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const QByteArray native = QFile::encodeName(path);
        // The address was zero-initialised, so copying the path bytes without a terminator still
        // leaves sun_path ending in zero as long as the path is shorter than it.
        std::memcpy(address.sun_path, native.constData(), std::size_t(native.size()));
        ASSERT_EQ(::connect(gone, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(gone);
    }
    EXPECT_EQ(askServed(path, "again\n"), LocalAsk::Answered);
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 2; }, 10000));
    EXPECT_EQ(received.last(), QByteArray("again\n"));
}

TEST(LocalSocket, NoAnswerWithoutAListenerOrFromOneThatIsNotServed)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("s.socket"));
    EXPECT_EQ(askLocalServer(path, "activate\n", "here\n", QDeadlineTimer(5000)), LocalAsk::NoAnswer);
    EXPECT_EQ(
        askLocalServer(QString(200, u'x'), "activate\n", "here\n", QDeadlineTimer(5000)), LocalAsk::NoAnswer)
        << "a path too long for a socket";

    // Listening, but its event loop never runs: the connection is taken and never answered.
    LocalServer hung("here\n", [](const QByteArray&) {});
    QString error;
    ASSERT_TRUE(hung.listen(path, &error)) << error.toStdString();
    // A 200 ms deadline keeps this case short; nothing processes the connection, so no greeting
    // arrives before the deadline passes.
    EXPECT_EQ(askLocalServer(path, "activate\n", "here\n", QDeadlineTimer(200)), LocalAsk::NoAnswer);
}

} // namespace
} // namespace velomi
