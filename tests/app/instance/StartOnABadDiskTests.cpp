// The real app started with its configuration on a disk that refuses every write: what it had
// stored stays as it was, and the log says why.
#include "tests/app/instance/AppProcess.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScratchDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velomi {
namespace {

using test::AppProcess;
using test::ScratchDisk;

// Stored contents, compared byte for byte after the start to prove nothing was rewritten.
const QByteArray kStored = R"({
    "myVelomisKey": ["On my way", "Running late"],
    "defaultCountryCodeKey": "+49"
}
)";

// Starts the app once with its configuration in `configHome` (holding kStored) and checks that
// nothing of it changed.
void expectAStartKeepsWhatIsStored(const QString& configHome, const QString& reasonPart,
    const std::function<void()>& prepareDisk, const std::function<void()>& childSetup = {})
{
    const QString folder = configHome + QStringLiteral("/velomi");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(folder + QStringLiteral("/preferences.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kStored);
    file.close();
    // Runs after the file is written, so the stored settings are in place before the disk starts
    // refusing writes.
    prepareDisk();

    // childSetup is passed on to AppProcess, which runs it in the child between fork and exec.
    AppProcess app(configHome, {},
        { { QStringLiteral("VELOMI_EXIT_AFTER_FIRST_FRAME"), QStringLiteral("1") } }, childSetup);
    ASSERT_TRUE(app.process.waitForFinished(60000)) << app.output().toStdString();
    EXPECT_EQ(app.process.exitCode(), 0) << app.output().toStdString();

    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), kStored);
    // Hidden and System make leftover temporary or special files show up. The only extra file
    // allowed is preferences.lock.
    const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    EXPECT_TRUE(left == QStringList { "preferences.json" }
        || left == QStringList({ "preferences.json", "preferences.lock" }))
        << left.join(u' ').toStdString();
    // The app must say it could not write and give the system's reason, passed in as reasonPart.
    EXPECT_TRUE(app.output().contains(QStringLiteral("could not write"))) << app.output().toStdString();
    EXPECT_TRUE(app.output().contains(reasonPart)) << app.output().toStdString();
}

TEST(StartOnABadDisk, AFullDiskKeepsEverySettingAndMessage)
{
    ScratchDisk disk;
    // Mounting a scratch disk may not be possible for this user; whyNot() says why the test was
    // skipped.
    if (!disk.isMounted())
        GTEST_SKIP()
            << disk.whyNot().toStdString()
            << "; AFileSizeLimitOfOneByteKeepsEverySettingAndMessage covers a refused write for any user";
    expectAStartKeepsWhatIsStored(
        disk.path(), QStringLiteral("No space left on device"), [&] { ASSERT_TRUE(disk.fill()); });
}

TEST(StartOnABadDisk, AReadOnlyDiskKeepsEverySettingAndMessage)
{
    ScratchDisk disk;
    if (!disk.isMounted())
        GTEST_SKIP() << disk.whyNot().toStdString();
    expectAStartKeepsWhatIsStored(
        disk.path(), QStringLiteral("Read-only file system"), [&] { ASSERT_TRUE(disk.makeReadOnly()); });
}

// The kernel refuses every byte past the limit, as a full disk does, for any user.
TEST(StartOnABadDisk, AFileSizeLimitOfOneByteKeepsEverySettingAndMessage)
{
    QTemporaryDir configHome;
    expectAStartKeepsWhatIsStored(
        configHome.path(), QStringLiteral("File too large"), [] {},
        [] {
            // A one-byte soft and hard limit on file size. SIGXFSZ is ignored, so a write past the
            // limit fails with "File too large" instead of killing the app. Both settings carry
            // across exec.
            struct rlimit limit = { 1, 1 };
            ::setrlimit(RLIMIT_FSIZE, &limit);
            ::signal(SIGXFSZ, SIG_IGN);
        });
}

TEST(StartOnABadDisk, AFifoInPlaceOfThePreferencesDoesNotHoldUpTheStart)
{
    QTemporaryDir configHome;
    const QString folder = configHome.path() + QStringLiteral("/velomi");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Opening a FIFO for reading blocks until a writer appears, so an app that opened it blindly
    // would hang. The 60-second wait below bounds that.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + QStringLiteral("/preferences.json")).constData(), 0600), 0);
    AppProcess app(
        configHome.path(), {}, { { QStringLiteral("VELOMI_EXIT_AFTER_FIRST_FRAME"), QStringLiteral("1") } });
    ASSERT_TRUE(app.process.waitForFinished(60000)) << "blocked on the FIFO: " << app.output().toStdString();
    EXPECT_EQ(app.process.exitCode(), 0) << app.output().toStdString();
    EXPECT_TRUE(app.output().contains(QStringLiteral("not a regular file"))) << app.output().toStdString();
    // QDir::System alone lists only special files, so the one match must be the FIFO, set aside
    // under an unreadable-* name.
    EXPECT_EQ(
        QDir(folder).entryList({ QStringLiteral("preferences.json.unreadable-*") }, QDir::System).size(), 1);
}

} // namespace
} // namespace velomi
