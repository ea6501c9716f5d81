#include "platform/foundation/FileLock.h"
#include "platform/foundation/SystemLog.h"
#include "platform/host/SingleInstance.h"
#include "tests/app/instance/AppProcess.h"
#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velomi {
namespace {

using test::AppProcess;

// Whether a running copy answers on `socketPath`, as a later copy is answered.
bool answers(const QString& socketPath)
{
    QLocalSocket probe;
    probe.connectToServer(socketPath);
    // Each wait is bounded at one second, so a socket nobody accepts on, or a server that never
    // writes, gives false instead of hanging the poll loop that calls this. Any reply other than
    // exactly "here\n" also gives false.
    return probe.waitForConnected(1000) && probe.waitForReadyRead(1000) && probe.readAll() == "here\n";
}

TEST(SingleInstance, ASecondCopyBringsTheFirstForwardAndExits)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    // Both copies share this configuration home, and that shared home is what makes them the same
    // instance.
    AppProcess first(config.path());
    ASSERT_TRUE(first.process.waitForStarted(10000));
    // The first copy is up once its instance answers.
    const QString firstLock = SingleInstance::lockPath(config.path() + QStringLiteral("/velomi"));
    // Polls answers() for up to 30 seconds. The app's output is printed if the first copy never
    // answers.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return answers(SingleInstance::socketPath(config.path() + QStringLiteral("/velomi"))); },
        30000))
        << first.output().toStdString();

    // Started only after the first copy answers, so it finds the lock held and a live server
    // behind the socket.
    AppProcess second(config.path());
    ASSERT_TRUE(second.process.waitForFinished(10000)) << "the second copy exits by itself";
    EXPECT_EQ(second.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.process.exitCode(), 0);
    EXPECT_TRUE(second.output().contains(QStringLiteral("already running"))) << second.output().toStdString();
    // The first copy hears of the second only through its socket, so its message can arrive after
    // the second has exited. waitForOutput keeps polling until it does.
    EXPECT_TRUE(first.waitForOutput(QStringLiteral("bringing this one forward")))
        << first.output().toStdString();
    EXPECT_EQ(first.process.state(), QProcess::Running);

    // Another configuration folder (a test's own) is another instance: it takes its own lock
    // and runs beside the first.
    QTemporaryDir otherConfig;
    // The lock name comes from the full configuration path, so a different folder gives a
    // different lock, and the two copies never compete.
    const QString otherLock = SingleInstance::lockPath(otherConfig.path() + QStringLiteral("/velomi"));
    EXPECT_NE(otherLock, firstLock);
    AppProcess other(otherConfig.path());
    // The new lock file appearing shows that the other copy took a lock of its own instead of
    // deferring to the first.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(otherLock); }, 10000))
        << other.output().toStdString();
    EXPECT_EQ(other.process.state(), QProcess::Running);
    EXPECT_FALSE(other.output().contains(QStringLiteral("already running")));
}

// Sets an environment variable for one scope; empty unsets it.
class ScopedEnvironment {
public:
    // Notes whether the variable was set and keeps its old bytes before changing it. That lets the
    // destructor tell a variable that was unset apart from one that was set to empty.
    ScopedEnvironment(const char* name, const QString& value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_previous(qgetenv(name))
    {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value.toUtf8());
    }
    ~ScopedEnvironment()
    {
        if (m_had)
            qputenv(m_name, m_previous);
        else
            qunsetenv(m_name);
    }

private:
    // Kept as the pointer passed in. Every caller here passes a string literal, which outlives the
    // object.
    const char* m_name;
    bool m_had;
    QByteArray m_previous;
};

QStringList entriesOf(const QString& folder)
{
    // System is needed so sockets are listed, and Hidden so dot-files are listed too. Without them
    // a leftover socket would go unnoticed.
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
}

TEST(SingleInstance, TheLockAndTheSocketAreInTheRuntimeFolderByFullPath)
{
    QTemporaryDir runtime;
    QTemporaryDir temporary;
    // Both variables point at fresh folders, so the test can list exactly what the guard creates
    // and nothing else.
    const ScopedEnvironment runtimeVariable("XDG_RUNTIME_DIR", runtime.path());
    const ScopedEnvironment tmpdir("TMPDIR", temporary.path());
    // The folder need not exist: only its path feeds the names of the lock and the socket.
    const QString config = QStringLiteral("/somewhere/velomi");
    const QString socket = SingleInstance::socketPath(config);
    EXPECT_EQ(QFileInfo(socket).path(), runtime.path());
    EXPECT_EQ(QFileInfo(SingleInstance::lockPath(config)).path(), runtime.path());
    {
        SingleInstance instance(config);
        ASSERT_TRUE(instance.isPrimary());
        // The list is sorted by name, and both files share a base name, so the lock comes before
        // the socket.
        EXPECT_EQ(entriesOf(runtime.path()),
            QStringList(
                { QFileInfo(SingleInstance::lockPath(config)).fileName(), QFileInfo(socket).fileName() }));
        // Another copy reaches it by that path and nothing else.
        QLocalSocket client;
        client.connectToServer(socket);
        EXPECT_TRUE(client.waitForConnected(5000)) << client.errorString().toStdString();
    }
    // Leaving the scope destroys the instance, which must remove both files.
    EXPECT_EQ(entriesOf(runtime.path()), QStringList());
    EXPECT_EQ(entriesOf(temporary.path()), QStringList()) << "nothing in the shared temporary folder";
}

TEST(SingleInstance, WithoutARuntimeFolderOnlyAPrivateFolderOfThisUsersIsUsed)
{
    QTemporaryDir temporary;
    // An empty value unsets XDG_RUNTIME_DIR and forces the fallback under TMPDIR.
    const ScopedEnvironment runtimeVariable("XDG_RUNTIME_DIR", {});
    const ScopedEnvironment tmpdir("TMPDIR", temporary.path());
    // The fallback folder is velomi-<effective uid> inside TMPDIR. For example, uid 1000 gives
    // <TMPDIR>/velomi-1000.
    const QString own = QDir(temporary.path()).filePath(QStringLiteral("velomi-%1").arg(::geteuid()));
    QTemporaryDir elsewhere;
    struct Case {
        const char* name;
        std::function<void()> plant;
        bool used;
    };
    // Each case plants something at the fallback path first. `used` says whether the guard must
    // accept that path and put its socket there.
    const Case cases[] = {
        { "made anew, 0700", [] {}, true },
        { "left by an earlier start",
            [&] { ASSERT_EQ(::mkdir(QFile::encodeName(own).constData(), 0700), 0); }, true },
        { "open to others",
            [&] {
                // The chmod follows because the umask may strip bits from mkdir's mode, and the
                // case needs the folder open to others.
                ASSERT_EQ(::mkdir(QFile::encodeName(own).constData(), 0777), 0);
                ::chmod(QFile::encodeName(own).constData(), 0777);
            },
            false },
        { "a link to a folder", [&] { ASSERT_TRUE(QFile::link(elsewhere.path(), own)); }, false },
        { "a file",
            [&] {
                QFile f(own);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            },
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the fallback path whether the last case left a folder, a link or a file.
        QDir(own).removeRecursively();
        QFile::remove(own);
        c.plant();
        SystemLogCapture log;
        {
            SingleInstance instance(QStringLiteral("/somewhere/velomi"));
            // A rejected folder only costs the guard its socket; the start still counts as
            // primary.
            EXPECT_TRUE(instance.isPrimary()) << "a start is never refused";
            EXPECT_EQ(
                QFileInfo::exists(SingleInstance::socketPath(QStringLiteral("/somewhere/velomi"))), c.used);
        }
        // A rejected folder must produce exactly one "No private folder" log line, and an accepted
        // one none.
        EXPECT_EQ(log.lines().filter(QStringLiteral("No private folder")).size(), c.used ? 0 : 1)
            << log.lines().join(u'\n').toStdString();
        if (c.used) {
            struct stat status = {};
            // lstat does not follow links, so this checks the path itself. It must be a directory
            // of mode 0700 that is empty once the instance is gone.
            ASSERT_EQ(::lstat(QFile::encodeName(own).constData(), &status), 0);
            EXPECT_EQ(status.st_mode & 0777, 0700u);
            EXPECT_EQ(entriesOf(own), QStringList());
        }
    }
    QDir(own).removeRecursively();
    QFile::remove(own);
}

// One byte through a pipe, to take turns with a child process without sleeping.
struct Turn {
    // If pipe() fails, both descriptors stay -1. await() then returns false, so the caller's
    // assertion fails instead of blocking.
    Turn() { EXPECT_EQ(::pipe(fds), 0); }
    ~Turn()
    {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    // Writes one byte. The result is discarded; a lost byte shows up as a blocked or failed
    // await().
    void pass() const { (void)!::write(fds[1], "x", 1); }
    bool await() const
    {
        char byte = 0;
        // Blocks until one byte arrives. A read of zero bytes, or an error, gives false.
        return ::read(fds[0], &byte, 1) == 1;
    }
    // pipe() fills fds[0] with the read end and fds[1] with the write end. The parent and the
    // forked child share both after fork().
    int fds[2] = { -1, -1 };
};

constexpr uid_t kNobody = 65534;

// How a process standing in for the lock's holder treats the socket.
enum class Holder {
    NoSocket, // only the lock: a process that is not the app
    Deaf, // listens but never takes a connection: a copy hung before its event loop
    Mute, // takes connections and reads them, never answering: a hung copy, or not the app
};

// Takes `lockPath` and serves `socketPath` as `how` says until told to go. As another user it
// runs as root until the lock and the socket's file exist (making `folder` open to all), then as
// nobody, so the socket's peer is another user. Returns the child's id; -1 on failure.
pid_t plantHolder(const QString& folder, const QString& lockPath, const QString& socketPath, Holder how,
    bool asAnotherUser, const Turn& planted, const Turn& done)
{
    // Everything the child needs is made before the fork: it must not allocate.
    const QByteArray folderName = QFile::encodeName(folder);
    const QByteArray lockName = QFile::encodeName(lockPath);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(socketPath);
    // At most sizeof sun_path - 1 bytes are copied into the zero-filled address, so sun_path
    // always keeps a terminating zero.
    std::memcpy(
        address.sun_path, path.constData(), std::min<size_t>(path.size(), sizeof address.sun_path - 1));
    // The parent returns at once with the child's id, or -1 if fork failed. Only the child runs
    // the rest.
    const pid_t child = fork();
    if (child != 0)
        return child;
    // Makes the folder only if it is missing, then opens it to all and hands it to kNobody. A
    // folder that already exists is left as it is.
    if (asAnotherUser && ::mkdir(folderName.constData(), 0777) == 0) {
        (void)::chmod(folderName.constData(), 0777);
        (void)!::chown(folderName.constData(), kNobody, kNobody);
    }
    // The non-blocking flock turns a lock held elsewhere into "not ready" instead of blocking the
    // child.
    const int lock = ::open(lockName.constData(), O_RDWR | O_CREAT, 0666);
    bool ready = lock >= 0 && ::flock(lock, LOCK_EX | LOCK_NB) == 0;
    // Bind happens before the switch of user, so the socket file is created with root's rights
    // even in a folder the new user could not write to.
    const int server = how == Holder::NoSocket ? -1 : ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (how != Holder::NoSocket)
        ready = ready && server >= 0
            && ::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    // The group is switched first, because once setuid drops root, setgid would be refused.
    if (asAnotherUser)
        ready = ready && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
    // Deaf listens but is never polled, so connections only queue in the backlog of 4 and are
    // never accepted.
    if (server >= 0)
        ready = ready && ::listen(server, 4) == 0;
    // Signalled even if a step failed, so the parent never hangs. Exit status 3 reports the
    // failure later.
    planted.pass();
    // watched[0]: told to go; [1]: the socket (Mute only); then the connections taken, read and
    // never answered.
    constexpr int kMost = 16;
    pollfd watched[kMost] = {};
    watched[0] = { done.fds[0], POLLIN, 0 };
    // poll() skips entries whose fd is negative, so unused slots and the Deaf or NoSocket socket
    // are ignored.
    watched[1] = { how == Holder::Mute ? server : -1, POLLIN, 0 };
    for (int i = 2; i < kMost; ++i)
        watched[i].fd = -1;
    // Runs until a byte arrives on `done` or poll() fails.
    while (::poll(watched, kMost, -1) >= 0 && !watched[0].revents) {
        if (watched[1].revents) {
            const int connection = ::accept(server, nullptr, nullptr);
            // Each accepted connection takes the first free slot among the 14 slots from 2 to 15.
            // With every slot taken, it stays open but is never read.
            for (int i = 2; i < kMost && connection >= 0; ++i) {
                if (watched[i].fd < 0) {
                    watched[i] = { connection, POLLIN, 0 };
                    break;
                }
            }
        }
        // Reading drains what a client sends without ever answering. A read of zero (the peer
        // closed) or an error frees the slot.
        for (int i = 2; i < kMost; ++i) {
            char buffer[64];
            if (watched[i].fd >= 0 && watched[i].revents
                && ::read(watched[i].fd, buffer, sizeof buffer) <= 0) {
                ::close(watched[i].fd);
                watched[i].fd = -1;
            }
        }
    }
    // _exit skips destructors and atexit handlers in this forked copy of the test process. The
    // status is 0 only when everything was planted.
    _exit(ready ? 0 : 3);
}

QString instanceFile(const QString& folder, const QString& configFolder, const char* suffix)
{
    // completeBaseName drops only the last suffix. For example, a lock path ending in "abc.lock"
    // with ".socket" gives <folder>/abc.socket, the name the app will use.
    const QString name = QFileInfo(SingleInstance::lockPath(configFolder)).completeBaseName();
    return QDir(folder).filePath(name + QLatin1String(suffix));
}

TEST(SingleInstance, ALockAndSocketPlantedByAnotherUserNeverStopAStart)
{
    // Root is needed for chown and for switching to kNobody.
    if (::geteuid() != 0)
        GTEST_SKIP() << "standing in for another user needs root (CI runs so)";
    QTemporaryDir temporary;
    // The mode 01777 makes the temporary folder shared and sticky, so it stands in for a
    // system-wide temporary folder.
    ASSERT_EQ(::chmod(QFile::encodeName(temporary.path()).constData(), 01777), 0);
    QTemporaryDir config;
    const QString configFolder = config.path() + QStringLiteral("/velomi");
    struct Case {
        const char* name;
        QString runtime; // empty: no XDG_RUNTIME_DIR
        QString plantedFolder;
        bool starts;
    };
    QTemporaryDir ownRuntime;
    // The fallback name the app uses for this user. Here kNobody owns it, so the app must pass it
    // over.
    const QString shared = QDir(temporary.path()).filePath(QStringLiteral("velomi-%1").arg(::geteuid()));
    const Case cases[] = {
        // Where a start without a runtime folder looks first: the folder is not this user's, so
        // the start goes on without a lock.
        { "in the shared temporary folder", {}, shared, true },
        // Inside the user's own folder (only root could put it there) the answer of a process
        // of another user is not believed, and a live process holds the lock: no second copy.
        { "inside the runtime folder", ownRuntime.path(), ownRuntime.path(), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Turn planted;
        const Turn done;
        const QString lock = instanceFile(c.plantedFolder, configFolder, ".lock");
        const QString socket = instanceFile(c.plantedFolder, configFolder, ".socket");
        // A Mute holder running as another user, so the socket's peer does not match the app's
        // user.
        const pid_t neighbour = plantHolder(c.plantedFolder, lock, socket, Holder::Mute, true, planted, done);
        ASSERT_GT(neighbour, 0);
        ASSERT_TRUE(planted.await());
        // An empty XDG_RUNTIME_DIR removes it from the child's environment.
        // VELOMI_EXIT_AFTER_FIRST_FRAME lets a copy that starts exit by itself.
        AppProcess app(config.path(), {},
            { { QStringLiteral("XDG_RUNTIME_DIR"), c.runtime },
                { QStringLiteral("TMPDIR"), temporary.path() },
                { QStringLiteral("VELOMI_EXIT_AFTER_FIRST_FRAME"), QStringLiteral("1") } });
        ASSERT_TRUE(app.process.waitForFinished(60000));
        EXPECT_EQ(app.process.exitStatus(), QProcess::NormalExit);
        // A start that is refused exits with code 1 and says "not answering".
        EXPECT_EQ(app.process.exitCode(), c.starts ? 0 : 1) << app.output().toStdString();
        EXPECT_EQ(app.output().contains(QStringLiteral("not answering")), !c.starts)
            << app.output().toStdString();
        EXPECT_FALSE(app.output().contains(QStringLiteral("already running"))) << app.output().toStdString();
        // Tells the holder to go, then reaps it, so its lock is released before the next case.
        done.pass();
        int status = 0;
        ASSERT_EQ(waitpid(neighbour, &status, 0), neighbour);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the neighbour planted both";
        QFile::remove(lock);
        QFile::remove(socket);
    }
}

TEST(SingleInstance, ALiveHolderThatDoesNotAnswerKeepsASecondCopyFromStarting)
{
    QTemporaryDir runtime;
    QTemporaryDir config;
    const QString configFolder = config.path() + QStringLiteral("/velomi");
    // The paths the app will compute inside the runtime folder for this configuration.
    const QString lock = instanceFile(runtime.path(), configFolder, ".lock");
    const QString socket = instanceFile(runtime.path(), configFolder, ".socket");
    const QList<QPair<QString, QString>> environment { { QStringLiteral("XDG_RUNTIME_DIR"), runtime.path() },
        { QStringLiteral("VELOMI_EXIT_AFTER_FIRST_FRAME"), QStringLiteral("1") } };
    struct Case {
        const char* name;
        Holder how;
    };
    const Case cases[] = {
        { "only the lock", Holder::NoSocket },
        { "a socket nobody takes connections on", Holder::Deaf },
        { "a socket that takes the request and never answers", Holder::Mute },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // What the last case's copy, killed outright, left behind.
        QFile::remove(socket);
        const Turn planted;
        const Turn done;
        // Holds the lock as this same user, so only the lack of an answer decides the outcome.
        const pid_t holder = plantHolder(runtime.path(), lock, socket, c.how, false, planted, done);
        ASSERT_GT(holder, 0);
        ASSERT_TRUE(planted.await());
        {
            AppProcess app(config.path(), {}, environment);
            ASSERT_TRUE(app.process.waitForFinished(60000)) << "the wait for an answer is bounded";
            EXPECT_EQ(app.process.exitStatus(), QProcess::NormalExit);
            // Exit code 1 marks a start refused because of a holder that does not answer.
            EXPECT_EQ(app.process.exitCode(), 1);
            const QString output = app.output();
            EXPECT_TRUE(output.contains(
                QStringLiteral("another process holds the lock %1 and is not answering").arg(lock)))
                << output.toStdString();
            // Said once, not once by the lock and again by the start.
            EXPECT_EQ(output.count(lock), 1) << output.toStdString();
            EXPECT_FALSE(output.contains(QStringLiteral("already running"))) << output.toStdString();
        }
        // The holder's files are its own: the refused copy leaves them.
        EXPECT_TRUE(QFileInfo::exists(lock));
        EXPECT_EQ(QFileInfo::exists(socket), c.how != Holder::NoSocket);
        // Releases the holder. Its exit drops the flock, which makes the lock stale for the start
        // below.
        done.pass();
        int status = 0;
        ASSERT_EQ(waitpid(holder, &status, 0), holder);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the holder planted everything";

        // Its holder gone, the lock is stale and the next start takes it over.
        AppProcess next(config.path(), {}, { { QStringLiteral("XDG_RUNTIME_DIR"), runtime.path() } });
        // The next start must take over the stale lock and replace any socket the holder left,
        // then answer on that path.
        EXPECT_TRUE(QTest::qWaitFor([&] { return answers(socket); }, 30000)) << next.output().toStdString();
        EXPECT_EQ(next.process.state(), QProcess::Running);
    }
}

TEST(SingleInstance, StoppingTheAppBySignalLeavesNothingBehind)
{
    QTemporaryDir runtime;
    QTemporaryDir temporary;
    QTemporaryDir config;
    // Each signal gets a fresh copy in the same folders, so anything one copy leaves behind shows
    // up in the lists of the next.
    for (const int signal : { SIGTERM, SIGINT, SIGHUP }) {
        SCOPED_TRACE(strsignal(signal));
        AppProcess app(config.path(), {},
            { { QStringLiteral("XDG_RUNTIME_DIR"), runtime.path() },
                { QStringLiteral("TMPDIR"), temporary.path() } });
        ASSERT_TRUE(app.process.waitForStarted(10000));
        // Two entries mean the lock and the socket both exist, so the copy is up.
        ASSERT_TRUE(QTest::qWaitFor([&] { return entriesOf(runtime.path()).size() == 2; }, 10000))
            << app.output().toStdString();
        ::kill(pid_t(app.process.processId()), signal);
        ASSERT_TRUE(app.process.waitForFinished(10000));
        // A normal exit with code 0 shows the app handles the signal and shuts down, instead of
        // being ended by it.
        EXPECT_EQ(app.process.exitStatus(), QProcess::NormalExit) << app.output().toStdString();
        EXPECT_EQ(app.process.exitCode(), 0);
        EXPECT_EQ(entriesOf(runtime.path()), QStringList());
        EXPECT_EQ(entriesOf(temporary.path()), QStringList());
    }
}

TEST(SingleInstance, ACopyKilledOutrightLeavesASocketTheNextStartReplaces)
{
    QTemporaryDir runtime;
    QTemporaryDir config;
    // Set in this process too, so socketPath below computes the same path the app will use.
    const ScopedEnvironment runtimeVariable("XDG_RUNTIME_DIR", runtime.path());
    const QList<QPair<QString, QString>> environment { { QStringLiteral("XDG_RUNTIME_DIR"),
        runtime.path() } };
    const QString socket = SingleInstance::socketPath(config.path() + QStringLiteral("/velomi"));
    {
        AppProcess killed(config.path(), {}, environment);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(socket); }, 10000));
        // kill() sends SIGKILL, which the app cannot catch, so its socket file stays behind.
        killed.process.kill();
        ASSERT_TRUE(killed.process.waitForFinished(10000));
    }
    ASSERT_TRUE(QFileInfo::exists(socket)) << "nothing could clean up after SIGKILL";
    AppProcess next(config.path(), {}, environment);
    // Up once its socket answers: the one left behind refuses every connection.
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers(socket); }, 30000)) << next.output().toStdString();
    // A third copy checks that the replaced socket is the one later starts reach.
    AppProcess third(config.path(), {}, environment);
    ASSERT_TRUE(third.process.waitForFinished(20000));
    EXPECT_TRUE(third.output().contains(QStringLiteral("already running"))) << third.output().toStdString();
    EXPECT_TRUE(next.waitForOutput(QStringLiteral("bringing this one forward")))
        << next.output().toStdString();
    EXPECT_EQ(next.process.state(), QProcess::Running);
}

} // namespace
} // namespace velomi
