/*
 * Tests a layered store of config values. Defaults come from setDefaults; fetched values come from
 * storeFetched and answer reads only after activate; the file at the constructor's path keeps
 * fetched values for the next instance. boolValue and stringValue each take the first layer
 * holding a value of their own type, and otherwise give false or an empty string. storeFetched
 * returns an error text when keeping fails and nothing on success, and a write probe passed to the
 * constructor lets a test make writes see a full disk.
 */
#include "platform/foundation/AtomicFile.h"
#include "services/RemoteConfigFetcher.h"
#include "services/RemoteConfigValues.h"
#include "tests/support/ForkAlone.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iostream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace velomi;

namespace {

QJsonObject defaults()
{
    return { { "flag_on", true }, { "flag_off", false }, { "link", "https://a.example/x" }, { "count", 3 } };
}

} // namespace

TEST(RemoteConfigValues, ReadsNeverGiveAbsentAndWrongTypesFallThrough)
{
    RemoteConfigValues values;
    values.setDefaults(defaults());
    struct Case {
        const char* key;
        bool boolean;
        const char* text;
    };
    const Case beforeFetch[] = {
        { "flag_on", true, "" },
        { "flag_off", false, "" },
        { "link", false, "https://a.example/x" },
        { "count", false, "" }, // a number is neither a Boolean nor a text
        { "unknown", false, "" },
    };
    for (const auto& c : beforeFetch) {
        EXPECT_EQ(values.boolValue(c.key), c.boolean) << c.key;
        EXPECT_EQ(values.stringValue(c.key), QString(c.text)) << c.key;
    }

    // flag_on is fetched as a string, so its boolValue keeps the default true while its
    // stringValue becomes "false"; the null link falls back to the default text.
    values.storeFetched({ { "flag_on", "false" }, // wrong type: the default still answers
        { "flag_off", true }, { "link", QJsonValue::Null }, { "new", "fresh" } });
    EXPECT_FALSE(values.boolValue("flag_off")) << "fetched values wait for activation";
    EXPECT_TRUE(values.activate());
    const Case afterActivation[] = {
        { "flag_on", true, "false" },
        { "flag_off", true, "" },
        { "link", false, "https://a.example/x" },
        { "new", false, "fresh" },
    };
    for (const auto& c : afterActivation) {
        EXPECT_EQ(values.boolValue(c.key), c.boolean) << c.key;
        EXPECT_EQ(values.stringValue(c.key), QString(c.text)) << c.key;
    }
}

TEST(RemoteConfigValues, ActivationTakesEffectOnceAndReportsChange)
{
    RemoteConfigValues values;
    // activate returns true only when the active values change. Nothing stored, a repeated
    // activation, or identical values all give false.
    EXPECT_FALSE(values.activate()) << "nothing fetched";
    values.storeFetched({ { "a", true } });
    EXPECT_TRUE(values.activate());
    EXPECT_FALSE(values.activate()) << "already active";
    values.storeFetched({ { "a", true } });
    EXPECT_FALSE(values.activate()) << "same values";
    EXPECT_TRUE(values.boolValue("a"));
    // An empty fetch replaces everything, so a, having no default, reads false afterwards.
    values.storeFetched({});
    EXPECT_TRUE(values.activate()) << "a key went away";
    EXPECT_FALSE(values.boolValue("a"));
}

TEST(RemoteConfigValues, NextLaunchStartsFromTheFetchedValues)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("nested/remote_config.json");
    {
        RemoteConfigValues first(path);
        first.setDefaults(defaults());
        // An empty result means the file was written, with its nested folder made on the way.
        EXPECT_FALSE(first.storeFetched({ { "flag_off", true }, { "link", "https://b.example" } }));
    }
    // A new instance loads the kept file as its active values at construction, with no call to
    // activate.
    RemoteConfigValues second(path);
    second.setDefaults(defaults());
    EXPECT_TRUE(second.boolValue("flag_off"));
    EXPECT_TRUE(second.boolValue("flag_on")) << "defaults still answer keys the fetch did not give";
    EXPECT_EQ(second.stringValue("link"), QString("https://b.example"));
}

TEST(RemoteConfigValues, UnreadableKeptFileLeavesTheDefaults)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("remote_config.json");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A file that does not hold a JSON object is ignored on load.
        file.write("[not an object");
    }
    RemoteConfigValues values(path);
    values.setDefaults(defaults());
    EXPECT_TRUE(values.boolValue("flag_on"));
    EXPECT_EQ(values.stringValue("link"), QString("https://a.example/x"));
}

TEST(RemoteConfigValues, WriteFailureIsReportedButValuesStillActivate)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Writing fails because the parent is a regular file; storeFetched reports this but keeps the
    // values for activate.
    RemoteConfigValues values(dir.filePath("file/remote_config.json")); // parent is a file
    EXPECT_TRUE(values.storeFetched({ { "a", true } }).has_value());
    EXPECT_TRUE(values.activate());
    EXPECT_TRUE(values.boolValue("a"));
}

// The kept values of the last launch survive a fetch whose values cannot be kept.
TEST(RemoteConfigValues, AFullDiskKeepsTheLastKeptValues)
{
    struct Case {
        const char* name;
        bool realDisk;
    };
    // The injected case makes the write probe answer ENOSPC; the tmpfs case fills a real scratch
    // disk and is skipped when that disk cannot be mounted.
    for (const Case c : { Case { "injected", false }, Case { "tmpfs", true } }) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        velomi::test::ScratchDisk disk;
        if (c.realDisk && !disk.isMounted()) {
            std::cout << "[ skipped ] the real full disk: " << disk.whyNot().toStdString() << "\n";
            continue;
        }
        const QString folder = c.realDisk ? disk.path() : dir.path();
        const QString path = QDir(folder).filePath("remote_config.json");
        {
            RemoteConfigValues first(path);
            ASSERT_FALSE(first.storeFetched({ { "flag_off", true } }));
        }
        struct stat status = {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
        // The kept file must be readable and writable by its owner only.
        EXPECT_EQ(status.st_mode & 0777, 0600u);
        QFile kept(path);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        const QByteArray before = kept.readAll();
        kept.close();

        AtomicFile::WriteProbe fullDisk;
        if (c.realDisk)
            ASSERT_TRUE(disk.fill());
        else
            fullDisk = [](qint64) { return ENOSPC; };
        RemoteConfigValues second(path, fullDisk);
        const auto failure = second.storeFetched({ { "link", QString(8192, u'x') } });
        ASSERT_TRUE(failure);
        EXPECT_TRUE(failure->contains("No space left on device")) << failure->toStdString();
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        // The failed write leaves the earlier file byte for byte, and a fresh instance still reads
        // flag_off from it.
        EXPECT_EQ(kept.readAll(), before);
        EXPECT_TRUE(RemoteConfigValues(path).boolValue("flag_off"));
    }
}

TEST(RemoteConfigValues, OnlyARegularKeptFileOfSensibleSizeIsRead)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fifo.json");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString huge = dir.filePath("huge.json");
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\"flag_off\": true, \"pad\": \"");
        file.write(QByteArray(3 * RemoteConfigFetcher::kMaxBodyBytes, 'x'));
        file.write("\"}");
    }
    // A FIFO with no writer blocks on open or read, so the reads run in a forked child. If the
    // child blocks, alarm ends it by signal and the parent's WIFEXITED check fails, so the test
    // does not hang.
    const pid_t child = velomi::test::forkAlone();
    ASSERT_NE(child, -1);
    if (child == 0) {
        alarm(20); // blocked on the FIFO, the child would never end otherwise
        const bool fifoIgnored = !RemoteConfigValues(fifo).boolValue("flag_off");
        const bool hugeIgnored = !RemoteConfigValues(huge).boolValue("flag_off");
        // The huge file starts with flag_off true, so reading it gives exit code 3.
        _exit(fifoIgnored && hugeIgnored ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "reading blocked (signal " << WTERMSIG(status) << ")";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
