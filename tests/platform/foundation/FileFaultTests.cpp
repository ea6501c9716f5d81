// Files the app writes and reads when the disk is full or read-only, when something other than
// a file sits where one is expected, and under any umask.
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/FileLock.h"
#include "platform/foundation/Preferences.h"
#include "platform/foundation/PrivateFolder.h"
#include "platform/foundation/RegularFile.h"
#include "platform/foundation/SystemLog.h"
#include "tests/support/ForkAlone.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace velomi;
using velomi::test::ScratchDisk;

namespace {

// A failed open gives a marker rather than empty bytes, so a missing file cannot compare equal to
// expected content.
QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A fatal assertion here returns only from this helper; the file is written and closed when QFile
// goes out of scope.
void writePlain(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

mode_t modeOf(const QString& path)
{
    struct stat status = {};
    // lstat reports a link itself rather than its target; the mask keeps the permission, setuid,
    // setgid and sticky bits. A failure gives mode_t(-1), which matches no expected mode.
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : mode_t(-1);
}

// Everything in `folder` but the named files.
QStringList othersIn(const QString& folder, const QStringList& expected)
{
    // Hidden and system entries are included so that a leftover temporary copy or FIFO is caught.
    QStringList names
        = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : expected)
        names.removeAll(name);
    return names;
}

// Fails each write part from `fromByte` on with `error`.
AtomicFile::WriteProbe injectedWriteFault(int error, qint64 fromByte = 0)
{
    // Lets every call pass with 0 until the byte count reaches fromByte, then returns error; with
    // fromByte 0 the very first call fails.
    return [=](qint64 written) { return written >= fromByte ? error : 0; };
}

class ScopedUmask {
public:
    // umask returns the previous mask, which the destructor puts back so later tests run under the
    // process's own mask.
    explicit ScopedUmask(mode_t mask)
        : m_previous(::umask(mask))
    {
    }
    ~ScopedUmask() { ::umask(m_previous); }

private:
    mode_t m_previous;
};

// Valid JSON whose "kept" value the preference tests read back as "yes".
const QByteArray kGood = R"({"kept": "yes", "myVelomisKey": ["one", "two"]})";

} // namespace

TEST(AtomicFile, AFailedWriteLeavesTheOldFileAndNothingElse)
{
    struct Case {
        const char* name;
        int error;
        qint64 fromByte;
        const char* reasonPart;
    };
    // At 300 KiB, the case failing from size / 2 (150 KiB) lets the earlier parts land before the
    // error.
    const qint64 size = 300 * 1024; // several parts
    const Case cases[] = {
        { "full before the first byte", ENOSPC, 0, "No space left on device" },
        { "full half way", ENOSPC, size / 2, "No space left on device" },
        { "over the file size limit", EFBIG, 64 * 1024, "File too large" },
        { "device error", EIO, 0, "Input/output error" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh directory per case keeps one case's leftovers out of the next case's check.
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("f.json"));
        writePlain(path, kGood);
        const auto failure
            = writeFileAtomically(path, QByteArray(size, 'x'), injectedWriteFault(c.error, c.fromByte));
        // A set result means failure, carrying a reason that includes the system's text for the
        // error.
        ASSERT_TRUE(failure);
        EXPECT_TRUE(failure->contains(QLatin1String(c.reasonPart))) << failure->toStdString();
        EXPECT_EQ(contentsOf(path), kGood);
        // Only f.json may remain, so the failed write's temporary copy must have been removed.
        EXPECT_EQ(othersIn(dir.path(), { QStringLiteral("f.json") }), QStringList());
    }
}

TEST(AtomicFile, WritesThroughALinkWithMode0600WhateverTheUmask)
{
    for (const mode_t mask : { 0000, 0022, 0077 }) {
        SCOPED_TRACE(mask);
        const ScopedUmask umask(mask);
        QTemporaryDir dir;
        const QString target = QDir(dir.path()).filePath(QStringLiteral("real.json"));
        const QString link = QDir(dir.path()).filePath(QStringLiteral("f.json"));
        writePlain(target, "old");
        ASSERT_TRUE(QFile::link(target, link));
        // An empty result means the write succeeded.
        ASSERT_FALSE(writeFileAtomically(link, "new"));
        EXPECT_TRUE(QFileInfo(link).isSymLink()) << "a link kept by the user stays a link";
        EXPECT_EQ(contentsOf(target), "new");
        // Checked on the target, since modeOf uses lstat and would otherwise report the link's own
        // mode.
        EXPECT_EQ(modeOf(target), mode_t(0600));
    }
}

TEST(AtomicFile, OnARealFullDiskTheOldFileStays)
{
    ScratchDisk disk;
    if (!disk.isMounted())
        GTEST_SKIP() << disk.whyNot().toStdString() << "; the injected faults above cover the same path";
    const QString path = QDir(disk.path()).filePath(QStringLiteral("f.json"));
    // A good copy is written before the disk is filled, so the failures below have something to
    // keep.
    ASSERT_FALSE(writeFileAtomically(path, kGood));
    ASSERT_TRUE(disk.fill());
    // Both a one-byte and a 10 KiB write must fail on the filled disk.
    for (const qint64 size : { qint64(1), qint64(10 * 1024) }) {
        SCOPED_TRACE(size);
        const auto failure = writeFileAtomically(path, QByteArray(size, 'x'));
        ASSERT_TRUE(failure);
        EXPECT_TRUE(failure->contains(QStringLiteral("No space left on device"))) << failure->toStdString();
        EXPECT_EQ(contentsOf(path), kGood);
        EXPECT_EQ(
            othersIn(disk.path(), { QStringLiteral("f.json"), QStringLiteral(".filler") }), QStringList());
    }
}

TEST(RegularFile, ReadsOnlyRegularFilesUpToTheLimitWithoutWaiting)
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    // With a limit of 10, "small" holds 5 bytes and "large" holds 11, one over.
    writePlain(folder.filePath("small"), "12345");
    writePlain(folder.filePath("large"), QByteArray(11, 'x'));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath("fifo")).constData(), 0600), 0);
    ASSERT_TRUE(folder.mkdir("folder"));
    // Reading goes through the link to the bytes of "small".
    ASSERT_TRUE(QFile::link(folder.filePath("small"), folder.filePath("link")));
    struct Case {
        const char* name;
        FileRead::Status status;
        QByteArray bytes;
        const char* reasonPart;
    };
    const Case cases[] = {
        { "small", FileRead::Status::Read, "12345", "" },
        { "link", FileRead::Status::Read, "12345", "" },
        { "missing", FileRead::Status::Missing, {}, "" },
        { "large", FileRead::Status::Unreadable, {}, "larger than 10 bytes" },
        // Opened for reading without a writer, a FIFO would wait for one for ever.
        { "fifo", FileRead::Status::Unreadable, {}, "not a regular file" },
        { "folder", FileRead::Status::Unreadable, {}, "not a regular file" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileRead read = readRegularFile(folder.filePath(c.name), 10);
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.bytes, c.bytes);
        // An empty reasonPart is contained in every string, so the cases that read successfully
        // pass this check whatever the reason says.
        EXPECT_TRUE(read.reason.contains(QLatin1String(c.reasonPart))) << read.reason.toStdString();
    }
    // /dev/zero is a character device with no end, so it is refused by type rather than by reading
    // up to the limit.
    EXPECT_EQ(readRegularFile("/dev/zero", 10).status, FileRead::Status::Unreadable);
}

TEST(PrivateFolder, MadeAndNarrowedTo0700WhateverTheUmaskLeavingFoldersAboveAlone)
{
    // With umask 0, the created folders get exactly the mode the code asks for.
    const ScopedUmask umask(0);
    QTemporaryDir dir;
    // The folder above is set to 0705, owner rwx and others r-x, to see whether it is changed.
    ASSERT_TRUE(QFile::setPermissions(dir.path(),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
            | QFileDevice::ExeOther));
    const QString deep = dir.path() + QStringLiteral("/a/b/velomi");
    // An empty result means success; a, a/b and velomi are all created.
    ASSERT_FALSE(makePrivateFolder(deep));
    for (const QString& made : { dir.path() + "/a", dir.path() + "/a/b", deep })
        EXPECT_EQ(modeOf(made), mode_t(0700)) << made.toStdString();
    EXPECT_EQ(modeOf(dir.path()), mode_t(0705)) << "an existing folder above is not the app's to change";
    struct Case {
        mode_t before;
        mode_t after;
    };
    // Access is taken from others, never given to the owner.
    for (const Case c : { Case { 0755, 0700 }, Case { 0777, 0700 }, Case { 0555, 0500 } }) {
        ASSERT_EQ(::chmod(QFile::encodeName(deep).constData(), c.before), 0);
        ASSERT_FALSE(makePrivateFolder(deep));
        // std::oct prints the starting mode in octal.
        EXPECT_EQ(modeOf(deep), c.after) << std::oct << c.before;
    }
    // At 0700 the folder reports no fault, while the 0705 folder above, open to others, reports
    // one.
    ASSERT_EQ(::chmod(QFile::encodeName(deep).constData(), 0700), 0);
    EXPECT_FALSE(privateFolderFault(deep));
    EXPECT_TRUE(privateFolderFault(dir.path()));
}

class PreferencesFaults : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString filePath(const QString& folder) const
    {
        return QDir(folder).filePath(QString::fromLatin1(Preferences::kFileName));
    }
    static QStringList asideIn(const QString& folder)
    {
        // QDir::System makes a FIFO that was moved aside show up too, since it is not a regular
        // file.
        return QDir(folder).entryList(
            { QStringLiteral("preferences.json.unreadable-*") }, QDir::AllEntries | QDir::System);
    }

    QTemporaryDir m_dir;
};

// What the store does when a write fails, for each way a disk can refuse one.
void expectAFailedWriteChangesNothingOnDisk(
    const QString& folder, const QString& reasonPart, AtomicFile::WriteProbe writeProbe = {})
{
    const QString path = QDir(folder).filePath(QString::fromLatin1(Preferences::kFileName));
    const QByteArray before = contentsOf(path);
    SystemLogCapture log;
    // An empty probe leaves the writes to the real disk, as in the real-full-disk and read-only
    // cases.
    Preferences preferences(folder, {}, std::move(writeProbe));
    EXPECT_EQ(preferences.string(QStringLiteral("kept")), QStringLiteral("yes"));
    // What a start of the app writes, then a saved message.
    preferences.setInteger(QStringLiteral("launches"), 1);
    const auto failure = preferences.trySetValue(
        QStringLiteral("myVelomisKey"), QJsonArray { QStringLiteral("new"), QStringLiteral("one") });
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->contains(reasonPart)) << failure->toStdString();
    // The file's bytes are unchanged, and the next check finds no temporary copies beside it.
    EXPECT_EQ(contentsOf(path), before);
    EXPECT_EQ(QDir(folder).entryList({ QStringLiteral("preferences.json*") }, QDir::Files),
        QStringList { QStringLiteral("preferences.json") });
    // The refused save is withdrawn; the other change answers for this session.
    EXPECT_EQ(preferences.object(QStringLiteral("myVelomisKey")),
        QJsonValue(QJsonArray { QStringLiteral("one"), QStringLiteral("two") }));
    EXPECT_EQ(preferences.integer(QStringLiteral("launches")), 1);
    // Exactly one "could not write" line for the whole sequence, and it carries the reason.
    const QStringList failures = log.lines().filter(QStringLiteral("could not write"));
    ASSERT_EQ(failures.size(), 1) << log.lines().join(u'\n').toStdString();
    EXPECT_TRUE(failures.front().contains(reasonPart)) << failures.front().toStdString();
}

TEST_F(PreferencesFaults, AFullDiskKeepsTheFileAndSaysWhy)
{
    writePlain(filePath(m_dir.path()), kGood);
    expectAFailedWriteChangesNothingOnDisk(
        m_dir.path(), QStringLiteral("No space left on device"), injectedWriteFault(ENOSPC));
}

TEST_F(PreferencesFaults, ARealFullDiskKeepsTheFileAndSaysWhy)
{
    ScratchDisk disk;
    if (!disk.isMounted())
        GTEST_SKIP() << disk.whyNot().toStdString() << "; AFullDiskKeepsTheFileAndSaysWhy covers the path";
    writePlain(filePath(disk.path()), kGood);
    // The file is written before the disk is filled, so it exists to be kept.
    ASSERT_TRUE(disk.fill());
    expectAFailedWriteChangesNothingOnDisk(disk.path(), QStringLiteral("No space left on device"));
}

TEST_F(PreferencesFaults, AReadOnlyFolderKeepsTheFileAndSaysWhy)
{
    // Root writes through folder modes; only a read-only mount stops it.
    if (::geteuid() == 0) {
        ScratchDisk disk;
        if (!disk.isMounted())
            GTEST_SKIP() << disk.whyNot().toStdString();
        writePlain(filePath(disk.path()), kGood);
        ASSERT_TRUE(disk.makeReadOnly());
        expectAFailedWriteChangesNothingOnDisk(disk.path(), QStringLiteral("Read-only file system"));
        return;
    }
    writePlain(filePath(m_dir.path()), kGood);
    // The folder is left as owner r-x only, so new files cannot be created in it.
    ASSERT_TRUE(QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    expectAFailedWriteChangesNothingOnDisk(m_dir.path(), QStringLiteral("Permission denied"));
    // Write access is given back so the temporary directory can be removed.
    QFile::setPermissions(
        m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(PreferencesFaults, AWithdrawnSaveIsNotWrittenByALaterChange)
{
    Preferences preferences(m_dir.path());
    preferences.setString(QStringLiteral("kept"), QStringLiteral("yes"));
    // Only the trySetValue below meets the failing probe.
    preferences.setWriteProbe(injectedWriteFault(ENOSPC));
    ASSERT_TRUE(preferences.trySetValue(QStringLiteral("saved"), QStringLiteral("refused")));
    preferences.setWriteProbe({});
    preferences.setInteger(QStringLiteral("later"), 2);
    // This write must not carry the withdrawn "saved" value along with "later".
    preferences.flush();
    const Preferences reloaded(m_dir.path());
    EXPECT_FALSE(reloaded.contains(QStringLiteral("saved")));
    EXPECT_EQ(reloaded.integer(QStringLiteral("later")), 2);
    // After the withdrawal, the same key can be saved normally.
    EXPECT_FALSE(preferences.trySetValue(QStringLiteral("saved"), QStringLiteral("accepted")));
    EXPECT_EQ(Preferences(m_dir.path()).string(QStringLiteral("saved")), QStringLiteral("accepted"));
}

TEST_F(PreferencesFaults, AFifoInPlaceOfTheFileIsMovedAsideWithoutBlocking)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(filePath(m_dir.path())).constData(), 0600), 0);
    // The store runs in a child, so a store blocked on the FIFO cannot hang the test process.
    const pid_t child = velomi::test::forkAlone();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Blocked on the FIFO, the store would never return: the alarm ends the child instead.
        alarm(20);
        SystemLogCapture log;
        Preferences preferences(m_dir.path());
        preferences.setString(QStringLiteral("after"), QStringLiteral("written"));
        preferences.flush();
        const bool logged = !log.lines().filter(QStringLiteral("not a regular file")).isEmpty();
        // 0 means the log named the FIFO, 3 means it did not.
        _exit(logged ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the store blocked on the FIFO (signal " << WTERMSIG(status) << ")";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a log line names the FIFO";
    const QStringList aside = asideIn(m_dir.path());
    ASSERT_EQ(aside.size(), 1);
    // The entry moved aside is not a regular file, so the FIFO itself was moved rather than
    // replaced by a file.
    EXPECT_FALSE(QFileInfo(QDir(m_dir.path()).filePath(aside.front())).isFile()) << "the FIFO itself, kept";
    EXPECT_EQ(Preferences(m_dir.path()).string(QStringLiteral("after")), QStringLiteral("written"));
}

TEST_F(PreferencesFaults, AFileOverTheLimitIsMovedAsideAndOneAtItIsRead)
{
    struct Case {
        const char* name;
        qint64 size;
        bool read;
    };
    const Case cases[] = {
        { "at the limit", Preferences::kMaxFileBytes, true },
        { "one byte over", Preferences::kMaxFileBytes + 1, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QByteArray prefix = R"({"kept": "yes", "big": ")";
        const QByteArray suffix = "\"}";
        // The file is exactly c.size bytes: the 24-byte prefix plus the 2-byte suffix plus c.size
        // - 26 filler bytes.
        writePlain(
            filePath(dir.path()), prefix + QByteArray(c.size - prefix.size() - suffix.size(), 'x') + suffix);
        SystemLogCapture log;
        const Preferences preferences(dir.path());
        EXPECT_EQ(preferences.contains(QStringLiteral("kept")), c.read);
        EXPECT_EQ(asideIn(dir.path()).size(), c.read ? 0 : 1);
        EXPECT_EQ(log.lines().filter(QStringLiteral("larger than")).size(), c.read ? 0 : 1);
    }
}

TEST_F(PreferencesFaults, AChangeThatWouldPassTheLimitIsRefused)
{
    Preferences preferences(m_dir.path());
    preferences.setString(QStringLiteral("kept"), QStringLiteral("yes"));
    const auto failure
        = preferences.trySetValue(QStringLiteral("big"), QString(int(Preferences::kMaxFileBytes), u'x'));
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->contains(QStringLiteral("more than"))) << failure->toStdString();
    EXPECT_FALSE(preferences.contains(QStringLiteral("big")));
    const Preferences reloaded(m_dir.path());
    EXPECT_EQ(reloaded.string(QStringLiteral("kept")), QStringLiteral("yes"));
    // A refused change leaves the existing file in place; nothing is moved aside.
    EXPECT_TRUE(asideIn(m_dir.path()).isEmpty());
}

TEST_F(PreferencesFaults, FilesAre0600AndFoldersAre0700UnderUmask000)
{
    const ScopedUmask umask(0);
    const QString folder = m_dir.path() + QStringLiteral("/config/velomi");
    {
        Preferences preferences(folder);
        preferences.setString(QStringLiteral("k"), QStringLiteral("v"));
        // An empty result means the value was kept aside.
        ASSERT_FALSE(preferences.keepAside(QStringLiteral("k"), QStringLiteral("is kept for the test")));
    }
    // The store also created the intermediate config folder with 0700, despite umask 0.
    EXPECT_EQ(modeOf(m_dir.path() + QStringLiteral("/config")), mode_t(0700));
    EXPECT_EQ(modeOf(folder), mode_t(0700));
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(files.size(), 3) << files.join(u' ').toStdString(); // the file, its lock, the kept value
    for (const QString& name : files)
        EXPECT_EQ(modeOf(QDir(folder).filePath(name)), mode_t(0600)) << name.toStdString();
}

TEST(FileLock, OneHolderAtATimeAndFreeOnceItEnds)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("x.lock"));
    auto first = FileLock::take(path);
    ASSERT_TRUE(first);
    QString reason;
    // Another open file description, as another process would have.
    EXPECT_FALSE(FileLock::take(path, std::chrono::milliseconds(20), &reason));
    EXPECT_EQ(reason, QStringLiteral("held by another process"));
    first.reset();
    EXPECT_TRUE(FileLock::take(path));
    // The lock file itself is created with 0600.
    EXPECT_EQ(modeOf(path), mode_t(0600));
}
