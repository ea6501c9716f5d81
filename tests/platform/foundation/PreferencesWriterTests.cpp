// The store's writer thread against a lock that another process holds, and at quit.
#include "platform/foundation/FileLock.h"
#include "platform/foundation/Preferences.h"
#include "platform/foundation/SystemLog.h"
#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

using namespace velomi;

namespace {

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Counts the times the writer found the lock taken, and lets a test wait for a count.
class LockWatch {
public:
    Preferences::FileAccessObserver observer()
    {
        return [this](Preferences::FileAccess access) {
            if (access != Preferences::FileAccess::LockBusy)
                return;
            const std::lock_guard lock(m_mutex);
            ++m_busy;
            m_changed.notify_all();
        };
    }
    // True when the writer met the lock `times` times within a minute.
    bool waitForBusy(int times)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::minutes(1), [&] { return m_busy >= times; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_busy = 0;
};

class PreferencesWriter : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString filePath() const
    {
        return QDir(m_dir.path()).filePath(QString::fromLatin1(Preferences::kFileName));
    }
    // The lock as another process takes it: flock belongs to an open file, not to a thread. It
    // waits, as such a process would, for the store's own brief hold (the watcher's reread after
    // a flushed write) to end.
    std::optional<FileLock> takeLock() const
    {
        return FileLock::take(
            QDir(m_dir.path()).filePath(QStringLiteral("preferences.lock")), std::chrono::seconds(30));
    }

    QTemporaryDir m_dir;
};

TEST_F(PreferencesWriter, AWriteThatMeetsAHeldLockWaitsAndLandsOverTheOtherProcesssChange)
{
    LockWatch watch;
    Preferences preferences(m_dir.path(), watch.observer());
    preferences.setString(QStringLiteral("theme"), QStringLiteral("light"));
    preferences.flush();

    auto held = takeLock();
    ASSERT_TRUE(held);
    preferences.setString(QStringLiteral("mine"), QStringLiteral("new"));
    EXPECT_EQ(preferences.string(QStringLiteral("mine")), QStringLiteral("new")) << "read back at once";
    // Tried, found taken, and tried again: never written past the lock.
    ASSERT_TRUE(watch.waitForBusy(3));
    EXPECT_FALSE(contentsOf(filePath()).contains("mine"));
    // What the holder writes before it lets go.
    {
        QFile file(filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"theme": "light", "theirs": "kept"})");
    }
    held.reset();
    preferences.flush();

    const Preferences reloaded(m_dir.path());
    EXPECT_EQ(reloaded.string(QStringLiteral("mine")), QStringLiteral("new"));
    EXPECT_EQ(reloaded.string(QStringLiteral("theirs")), QStringLiteral("kept"));
    EXPECT_EQ(reloaded.string(QStringLiteral("theme")), QStringLiteral("light"));
    EXPECT_EQ(preferences.string(QStringLiteral("theirs")), QStringLiteral("kept"));
}

TEST_F(PreferencesWriter, QuittingWaitsForTheLastWrites)
{
    LockWatch watch;
    auto held = takeLock();
    ASSERT_TRUE(held);
    // Lets go once the writer has found the lock taken, while the store is being destroyed.
    std::thread holder([&] {
        watch.waitForBusy(1);
        held.reset();
    });
    {
        Preferences preferences(m_dir.path(), watch.observer());
        for (int i = 0; i < 20; ++i)
            preferences.setInteger(QStringLiteral("n%1").arg(i), i);
    }
    holder.join();
    const Preferences reloaded(m_dir.path());
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(reloaded.integer(QStringLiteral("n%1").arg(i)), i) << i;
}

TEST_F(PreferencesWriter, ASaveMeetingALockHeldPastPatienceIsRefusedAndTheRestWaits)
{
    LockWatch watch;
    Preferences preferences(m_dir.path(), watch.observer());
    preferences.setString(QStringLiteral("theme"), QStringLiteral("light"));
    preferences.flush();
    const QByteArray before = contentsOf(filePath());

    auto held = takeLock();
    ASSERT_TRUE(held);
    SystemLogCapture log;
    preferences.setBool(QStringLiteral("switch"), true);
    const auto failure = preferences.trySetValue(QStringLiteral("saved"), QStringLiteral("message"));
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->contains(QStringLiteral("in use by another process"))) << failure->toStdString();
    EXPECT_FALSE(preferences.contains(QStringLiteral("saved")));
    EXPECT_TRUE(preferences.boolean(QStringLiteral("switch")));
    EXPECT_EQ(contentsOf(filePath()), before);
    EXPECT_EQ(log.lines().filter(QStringLiteral("in use by another process")).size(), 1)
        << log.lines().join(u'\n').toStdString();

    held.reset();
    preferences.flush();
    const Preferences reloaded(m_dir.path());
    EXPECT_TRUE(reloaded.boolean(QStringLiteral("switch"))) << "the other change was written after all";
    EXPECT_FALSE(reloaded.contains(QStringLiteral("saved")));
}

} // namespace
