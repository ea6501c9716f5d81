/*
 * Exercises the Preferences store through its file: round trips of each value type, removal,
 * batched writes, registered defaults, typed conversions, the wrapping counter and corrupt files
 * moved aside. It also covers crashes mid-write, directory switching, and several processes
 * sharing one file. The fixture gives each test a fresh temporary folder, writes raw bytes into
 * the preferences file, and lists files moved aside as preferences.json.unreadable-*. Many tests
 * make changes in an inner scope and then open a second store on the same folder, so the values
 * checked are those that reached the disk. Tests with two processes fork through forkAlone and
 * take turns through Turn pipes.
 */
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Preferences.h"
#include "platform/foundation/SystemLog.h"
#include "tests/support/ForkAlone.h"
#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <limits>
#include <sys/wait.h>
#include <unistd.h>

using namespace velomi;

namespace {

class PreferencesTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString path() const { return m_dir.path(); }
    QString filePath() const { return QDir(path()).filePath(QString::fromLatin1(Preferences::kFileName)); }
    void writeFile(const QByteArray& bytes) const
    {
        QFile file(filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QStringList asideFiles() const
    {
        return QDir(path()).entryList({ QStringLiteral("preferences.json.unreadable-*") }, QDir::Files);
    }

    QTemporaryDir m_dir;
};

TEST_F(PreferencesTest, EveryTypeSurvivesARoundTripThroughTheFile)
{
    {
        // The store is destroyed at the closing brace, and the reload below sees every value, so
        // pending changes are written by then.
        Preferences preferences(path());
        preferences.setBool(QStringLiteral("bool"), true);
        // The largest qint64 must come back exactly, which a double cannot represent.
        preferences.setInteger(QStringLiteral("integer"), std::numeric_limits<qint64>::max());
        preferences.setInteger(QStringLiteral("negative"), -7);
        preferences.setDouble(QStringLiteral("double"), 2.5);
        preferences.setString(QStringLiteral("string"), QStringLiteral("Grüße \U0001F600"));
        preferences.setStringArray(QStringLiteral("one"), { QStringLiteral("only") });
        preferences.setStringArray(QStringLiteral("empty"), {});
        preferences.setValue(
            QStringLiteral("nested"), QJsonObject { { QStringLiteral("a"), QJsonArray { 1, true } } });
    }
    Preferences reloaded(path());
    EXPECT_TRUE(reloaded.boolean(QStringLiteral("bool")));
    EXPECT_EQ(reloaded.integer(QStringLiteral("integer")), std::numeric_limits<qint64>::max());
    EXPECT_EQ(reloaded.integer(QStringLiteral("negative")), -7);
    EXPECT_DOUBLE_EQ(reloaded.doubleValue(QStringLiteral("double")), 2.5);
    EXPECT_EQ(reloaded.string(QStringLiteral("string")), QStringLiteral("Grüße \U0001F600"));
    // A one-element list stays a list and an empty list stays present.
    EXPECT_EQ(reloaded.stringArray(QStringLiteral("one")), QStringList { QStringLiteral("only") });
    EXPECT_EQ(reloaded.stringArray(QStringLiteral("empty")), QStringList {});
    EXPECT_EQ(reloaded.object(QStringLiteral("nested")),
        QJsonValue(QJsonObject { { QStringLiteral("a"), QJsonArray { 1, true } } }));
}

TEST_F(PreferencesTest, RemovalIsWrittenAndAbsenceReadsAsNothing)
{
    {
        Preferences preferences(path());
        preferences.setString(QStringLiteral("gone"), QStringLiteral("x"));
        preferences.setString(QStringLiteral("kept"), QStringLiteral("y"));
        preferences.remove(QStringLiteral("gone"));
        preferences.setValue(QStringLiteral("kept2"), QJsonValue::Null); // null removes too
    }
    Preferences reloaded(path());
    EXPECT_FALSE(reloaded.contains(QStringLiteral("gone")));
    EXPECT_FALSE(reloaded.string(QStringLiteral("gone")).has_value());
    EXPECT_FALSE(reloaded.stringArray(QStringLiteral("gone")).has_value());
    // Absent keys read as 0 and false for integers and booleans, and as no value for strings and
    // string lists.
    EXPECT_EQ(reloaded.integer(QStringLiteral("gone")), 0);
    EXPECT_FALSE(reloaded.boolean(QStringLiteral("gone")));
    EXPECT_FALSE(reloaded.contains(QStringLiteral("kept2")));
    EXPECT_EQ(reloaded.string(QStringLiteral("kept")), QStringLiteral("y"));
}

TEST_F(PreferencesTest, SeveralValuesAreSetAndRemovedInOneWrite)
{
    {
        Preferences preferences(path());
        preferences.setString(QStringLiteral("gone"), QStringLiteral("x"));
        int writes = 0;
        // Counts probe calls; one call for the set and the flush together shows a single write.
        preferences.setWriteProbe([&writes](qint64) {
            ++writes;
            return 0;
        });
        preferences.setValues({ { QStringLiteral("count"), 3 },
            { QStringLiteral("name"), QStringLiteral("n") }, { QStringLiteral("gone"), QJsonValue::Null } });
        preferences.flush();
        // The probe is cleared while writes is still alive, since writes is destroyed before the
        // store and the store's destructor may write.
        preferences.setWriteProbe({});
        EXPECT_EQ(writes, 1);
        EXPECT_EQ(preferences.integer(QStringLiteral("count")), 3);
        EXPECT_FALSE(preferences.contains(QStringLiteral("gone")));
    }
    Preferences reloaded(path());
    EXPECT_EQ(reloaded.integer(QStringLiteral("count")), 3);
    EXPECT_EQ(reloaded.string(QStringLiteral("name")), QStringLiteral("n"));
    EXPECT_FALSE(reloaded.contains(QStringLiteral("gone")));
}

TEST_F(PreferencesTest, RegisteredDefaultsAnswerReadsButAreNeverWritten)
{
    {
        Preferences preferences(path());
        preferences.registerDefaults(
            { { QStringLiteral("flag"), false }, { QStringLiteral("name"), QStringLiteral("d") } });
        // Defaults answer contains and reads in this session only.
        EXPECT_TRUE(preferences.contains(QStringLiteral("flag")));
        EXPECT_EQ(preferences.string(QStringLiteral("name")), QStringLiteral("d"));
        preferences.setBool(QStringLiteral("flag"), true);
        EXPECT_TRUE(preferences.boolean(QStringLiteral("flag")));
        preferences.remove(QStringLiteral("flag"));
        EXPECT_FALSE(preferences.boolean(QStringLiteral("flag"))); // the default again
        preferences.setString(QStringLiteral("other"), QStringLiteral("written"));
    }
    Preferences reloaded(path());
    // Neither default reached the file, though "other" did.
    EXPECT_FALSE(reloaded.contains(QStringLiteral("flag")));
    EXPECT_FALSE(reloaded.contains(QStringLiteral("name")));
    EXPECT_EQ(reloaded.string(QStringLiteral("other")), QStringLiteral("written"));
}

TEST_F(PreferencesTest, TypedReadsConvertLikeThePlatformStore)
{
    writeFile(R"({"int": 49, "double": 2.5, "text": "12", "textTrue": "YES", "bool": true,
                 "mixed": ["a", 1], "strings": ["a", "b"], "object": {"k": 1}, "huge": 1e300,
                 "null": null})");
    Preferences preferences(path());
    struct Case {
        const char* key;
        std::optional<QString> string;
        qint64 integer;
        bool boolean;
    };
    // Conversions by case: 2.5 truncates to 2, "YES" is true but 0, a bool has no string form, and
    // 1e300 clamps to the largest qint64 with the string "1e+300".
    const Case cases[] = {
        { "int", QStringLiteral("49"), 49, true },
        { "double", QStringLiteral("2.5"), 2, true },
        { "text", QStringLiteral("12"), 12, true },
        { "textTrue", QStringLiteral("YES"), 0, true },
        { "bool", std::nullopt, 1, true },
        { "mixed", std::nullopt, 0, false },
        { "object", std::nullopt, 0, false },
        { "huge", QStringLiteral("1e+300"), std::numeric_limits<qint64>::max(), true },
        { "null", std::nullopt, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(preferences.string(QString::fromLatin1(c.key)), c.string);
        EXPECT_EQ(preferences.integer(QString::fromLatin1(c.key)), c.integer);
        EXPECT_EQ(preferences.boolean(QString::fromLatin1(c.key)), c.boolean);
    }
    // An array reads as strings only when every element is one.
    EXPECT_FALSE(preferences.stringArray(QStringLiteral("mixed")).has_value());
    // A plain string does not read as a one-element list.
    EXPECT_FALSE(preferences.stringArray(QStringLiteral("text")).has_value());
    EXPECT_EQ(preferences.stringArray(QStringLiteral("strings")),
        (QStringList { QStringLiteral("a"), QStringLiteral("b") }));
}

TEST_F(PreferencesTest, CounterWrapsByTheModuloRuleWithoutOverflow)
{
    Preferences preferences(path());
    const QString key = QStringLiteral("counter");
    // The next value is (stored + 1) % modulus, with C++'s remainder keeping the sign of the sum.
    EXPECT_EQ(preferences.incrementCounter(key, 2), 1); // absent counts as 0
    EXPECT_EQ(preferences.incrementCounter(key, 2), 0);
    struct Case {
        qint64 stored;
        qint64 modulus;
        qint64 next;
    };
    const Case cases[] = {
        { 4, 5, 0 },
        { std::numeric_limits<qint64>::max(), 2, 0 }, // 2^63 is even
        { std::numeric_limits<qint64>::max(), 5, 3 }, // 2^63 = 9223372036854775808, remainder 3
        { -3, 2, 0 },
        { -4, 2, -1 }, // the remainder keeps the sign of the sum
        { std::numeric_limits<qint64>::min(), 5, -2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        preferences.setInteger(key, c.stored);
        EXPECT_EQ(preferences.incrementCounter(key, c.modulus), c.next);
        preferences.flush();
        // A second store reads the wrapped value from the file.
        EXPECT_EQ(Preferences(path()).integer(key), c.next);
    }
}

TEST_F(PreferencesTest, CorruptFileIsMovedAsideAndTheStoreStartsEmpty)
{
    // Truncated JSON that cannot be parsed.
    const QByteArray garbage = "{\"myVelomisKey\": [\"half";
    writeFile(garbage);
    SystemLogCapture log;
    Preferences preferences(path());
    EXPECT_FALSE(preferences.contains(QStringLiteral("myVelomisKey")));
    const QStringList aside = asideFiles();
    ASSERT_EQ(aside.size(), 1);
    QFile kept(QDir(path()).filePath(aside.first()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), garbage);
    // Exactly one log line, and it names the file that was moved aside.
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines().first().contains(aside.first()));

    // The next write starts a fresh file and leaves the kept one alone.
    preferences.setString(QStringLiteral("k"), QStringLiteral("v"));
    preferences.flush();
    EXPECT_EQ(Preferences(path()).string(QStringLiteral("k")), QStringLiteral("v"));
    // The file moved aside is still the only one and is left untouched.
    EXPECT_EQ(asideFiles(), aside);
}

TEST_F(PreferencesTest, FileThatIsNotAnObjectIsMovedAsideToo)
{
    writeFile("[1, 2]");
    SystemLogCapture log;
    Preferences preferences(path());
    EXPECT_EQ(asideFiles().size(), 1);
    // The original is moved rather than copied, so no preferences file remains.
    EXPECT_FALSE(QFile::exists(filePath()));
    EXPECT_EQ(log.lines().size(), 1);
}

TEST_F(PreferencesTest, CrashInTheMiddleOfAWriteLeavesThePreviousFileWhole)
{
    {
        Preferences preferences(path());
        preferences.setString(QStringLiteral("before"), QStringLiteral("kept"));
    }
    QFile before(filePath());
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray previous = before.readAll();
    before.close();

    // The child gets its own store, so its death cannot take the test process with it.
    const pid_t child = velomi::test::forkAlone();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Dies once the first part of the new file is on disk.
        Preferences preferences(path(), {}, [](qint64 written) {
            if (written > 0)
                _exit(42);
            return 0;
        });
        // A 256 K-character value makes the file long enough that the probe is called again after
        // some bytes are written.
        preferences.setString(QStringLiteral("after"), QString(256 * 1024, u'x'));
        preferences.flush();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // Exit code 42 shows the child died inside the write rather than finishing it.
    ASSERT_EQ(WEXITSTATUS(status), 42);

    QFile after(filePath());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), previous);
    Preferences reloaded(path());
    EXPECT_EQ(reloaded.string(QStringLiteral("before")), QStringLiteral("kept"));
    EXPECT_FALSE(reloaded.contains(QStringLiteral("after")));
    // The half-written copy is not taken for a corrupt file, so nothing is moved aside.
    EXPECT_TRUE(asideFiles().isEmpty());
}

TEST_F(PreferencesTest, SetDirectoryStartsOverLikeANewProcess)
{
    QTemporaryDir other;
    {
        Preferences there(other.path());
        there.setString(QStringLiteral("where"), QStringLiteral("other"));
    }
    Preferences preferences(path());
    preferences.registerDefaults({ { QStringLiteral("flag"), true } });
    preferences.setString(QStringLiteral("where"), QStringLiteral("first"));
    // The change is written where it was made.
    preferences.setDirectory(other.path());
    // After setDirectory, the value comes from the other folder.
    EXPECT_EQ(preferences.string(QStringLiteral("where")), QStringLiteral("other"));
    // Registered defaults are dropped along with the loaded values.
    EXPECT_FALSE(preferences.contains(QStringLiteral("flag")));
    EXPECT_EQ(Preferences(path()).string(QStringLiteral("where")), QStringLiteral("first"));
}

} // namespace

namespace {

// One byte through a pipe: lets two processes take turns without sleeping.
struct Turn {
    // Created before the fork, so both processes hold both ends; each Turn is passed once, in one
    // direction.
    Turn() { EXPECT_EQ(pipe(fds), 0); }
    ~Turn()
    {
        close(fds[0]);
        close(fds[1]);
    }
    void pass() const { EXPECT_EQ(::write(fds[1], "x", 1), 1); }
    void await() const
    {
        char byte = 0;
        // Blocks until the other process passes.
        EXPECT_EQ(::read(fds[0], &byte, 1), 1);
    }
    int fds[2] = { -1, -1 };
};

// Gives -1 when the wait fails or the child ended by a signal, so any abnormal end fails a check
// against 0.
int exitCodeOf(pid_t child)
{
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

TEST_F(PreferencesTest, TwoProcessesOnOneFileKeepEachOthersWrites)
{
    {
        Preferences first(path());
        first.setString(QStringLiteral("theme"), QStringLiteral("light"));
        first.setBool(QStringLiteral("obsolete"), true);
    }
    const Turn childLoaded;
    const Turn parentWrote;
    const pid_t child = velomi::test::forkAlone();
    ASSERT_NE(child, -1);
    // The child loads before the parent writes and changes keys only after it. It exits 0 only if,
    // after its own flush, it also sees the parent's "messages".
    if (child == 0) {
        // A second window, started before the first one saves a message.
        Preferences other(path());
        childLoaded.pass();
        parentWrote.await();
        other.setBool(QStringLiteral("switch"), true);
        other.remove(QStringLiteral("obsolete"));
        other.flush();
        _exit(other.stringArray(QStringLiteral("messages")) ? 0 : 1);
    }
    Preferences preferences(path());
    childLoaded.await();
    preferences.setStringArray(QStringLiteral("messages"), { QStringLiteral("On my way") });
    preferences.flush();
    parentWrote.pass();
    // The reload below holds the changes of both processes, so neither flush overwrote the other.
    EXPECT_EQ(exitCodeOf(child), 0) << "the other process read the saved message before writing";

    const Preferences reloaded(path());
    EXPECT_EQ(reloaded.stringArray(QStringLiteral("messages")), QStringList { QStringLiteral("On my way") });
    EXPECT_TRUE(reloaded.boolean(QStringLiteral("switch")));
    EXPECT_FALSE(reloaded.contains(QStringLiteral("obsolete")));
    EXPECT_EQ(reloaded.string(QStringLiteral("theme")), QStringLiteral("light"));
}

TEST_F(PreferencesTest, TwoProcessesWritingAtOnceLoseNothing)
{
    constexpr int kWrites = 40;
    const Turn go;
    // Each of the 40 changes is flushed on its own, so the two processes' writes interleave.
    const auto writeMany = [this](const QString& prefix) {
        Preferences preferences(path());
        for (int i = 0; i < kWrites; ++i) {
            preferences.setInteger(prefix + QString::number(i), i);
            preferences.flush();
        }
    };
    const pid_t child = velomi::test::forkAlone();
    ASSERT_NE(child, -1);
    if (child == 0) {
        go.await();
        writeMany(QStringLiteral("child."));
        _exit(0);
    }
    // Releases the child just as the parent starts writing, so the two processes write at the same
    // time.
    go.pass();
    writeMany(QStringLiteral("parent."));
    ASSERT_EQ(exitCodeOf(child), 0);

    const Preferences reloaded(path());
    // All 80 keys must survive.
    for (const char* prefix : { "child.", "parent." })
        for (int i = 0; i < kWrites; ++i)
            EXPECT_EQ(reloaded.integer(QString::fromLatin1(prefix) + QString::number(i)), i) << prefix << i;
}

TEST_F(PreferencesTest, AWriteByAnotherProcessIsSeenWithoutWritingFirst)
{
    Preferences preferences(path());
    preferences.setString(QStringLiteral("mine"), QStringLiteral("kept"));
    preferences.flush();
    const pid_t child = velomi::test::forkAlone();
    ASSERT_NE(child, -1);
    if (child == 0) {
        Preferences other(path());
        other.setString(QStringLiteral("theirs"), QStringLiteral("new"));
        other.flush();
        _exit(0);
    }
    ASSERT_EQ(exitCodeOf(child), 0);
    // qWaitFor processes events for up to 5 seconds while the store has made no write of its own,
    // so the store must notice the child's change on the file by itself.
    EXPECT_TRUE(QTest::qWaitFor([&] { return preferences.contains(QStringLiteral("theirs")); }, 5000));
    EXPECT_EQ(preferences.string(QStringLiteral("theirs")), QStringLiteral("new"));
    EXPECT_EQ(preferences.string(QStringLiteral("mine")), QStringLiteral("kept"));
}

TEST_F(PreferencesTest, AFailingWriteIsLoggedOnceWithItsReasonAndTheValuesStayReadable)
{
    // A file where the store's folder should be: every write fails, whoever runs the test.
    QFile blocker(QDir(path()).filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SystemLogCapture log;
    // The store's folder would sit below a regular file, so creating it fails with "Not a
    // directory" for every user.
    Preferences preferences(blocker.fileName() + QStringLiteral("/velomi"));
    preferences.setBool(QStringLiteral("a"), true);
    preferences.setInteger(QStringLiteral("b"), 2);
    preferences.setString(QStringLiteral("c"), QStringLiteral("three"));
    preferences.remove(QStringLiteral("a"));
    // Four changes and a flush all fail to save, yet only one line is logged.
    preferences.flush();
    const QStringList failures = log.lines().filter(QStringLiteral("could not write"));
    ASSERT_EQ(failures.size(), 1) << failures.join(u'\n').toStdString();
    EXPECT_TRUE(failures.front().contains(preferences.filePath()));
    EXPECT_TRUE(failures.front().contains(QStringLiteral("Not a directory"))) << "the reason is given";
    // The values stay readable in memory, removal of "a" included.
    EXPECT_FALSE(preferences.contains(QStringLiteral("a")));
    EXPECT_EQ(preferences.integer(QStringLiteral("b")), 2);
    EXPECT_EQ(preferences.string(QStringLiteral("c")), QStringLiteral("three"));
}

} // namespace
