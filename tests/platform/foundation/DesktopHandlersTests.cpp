/*
 * Checks that DesktopHandlers picks up desktop entry files and scheme associations that change
 * while it runs, and that UrlOpener answers repeated questions without reading the databases
 * again. The fixture points the XDG folders at a temporary directory with two data folders, only
 * one of which exists at the start. install() writes each file beside the folders and renames it
 * into place. Readings receives a callback after each reading. It lets a test block for up to a
 * minute until a count is reached or a condition holds.
 */
#include "platform/foundation/DesktopHandlers.h"
#include "platform/foundation/UrlOpener.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedXdgFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>

using namespace velomi;

namespace {

// Counts the readings of the databases and lets a test wait for what one brings.
class Readings {
public:
    DesktopHandlers::ReadObserver observer()
    {
        // The callback captures this, so Readings must outlive whatever holds the observer; in
        // both tests it is declared before the handlers, so it is destroyed after them.
        return [this] {
            const std::lock_guard lock(m_mutex);
            ++m_count;
            // Wakes any waiter in countOnce or waitUntil so it rechecks its condition under the
            // lock.
            m_changed.notify_all();
        };
    }
    // The number of readings once there have been at least `least`.
    int countOnce(int least)
    {
        std::unique_lock lock(m_mutex);
        // Returns the count even after the wait times out, so a caller comparing against an exact
        // number fails instead of hanging.
        m_changed.wait_for(lock, std::chrono::minutes(1), [&] { return m_count >= least; });
        return m_count;
    }
    // True when `answer` holds after some reading within a minute; checked at each reading.
    bool waitUntil(const std::function<bool()>& answer)
    {
        std::unique_lock lock(m_mutex);
        // The predicate is tried once at once and again after each notification, and the result is
        // its last value, so a change already visible passes without waiting.
        return m_changed.wait_for(lock, std::chrono::minutes(1), answer);
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_count = 0;
};

// Points the XDG variables into a scratch folder; "data-late" does not exist until a test makes it.
class DesktopHandlersTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        // Two data folders under the root, separated by a colon; only data-a is created below, so
        // data-late can be made by a step after the handlers have started.
        m_folders.emplace(QDir(m_root.path()), QStringLiteral("data-a:data-late"));
        QDir().mkpath(path("data-a/applications"));
    }
    // Restores the environment before the temporary root is removed with the fixture.
    void TearDown() override { m_folders.reset(); }

    QString path(const QString& name) const { return m_root.filePath(name); }
    // Made whole beside the folders and moved into place, as a package manager installs it.
    void install(const QString& relative, const QByteArray& content)
    {
        // Staging inside the root keeps the rename within one file system, so a watched folder
        // sees the file appear complete in one step.
        const QString staged = path(QStringLiteral("staged"));
        {
            QFile out(staged);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(content);
        }
        const QString target = path(relative);
        // Makes any missing folders on the way, such as vendor or data-late/applications.
        QDir().mkpath(QFileInfo(target).absolutePath());
        ASSERT_TRUE(QFile::rename(staged, target));
    }
    static QByteArray handlerOf(const char* scheme)
    {
        // For example, handlerOf("chat") yields an entry whose MimeType line ends in
        // "x-scheme-handler/chat;".
        return QByteArray("[Desktop Entry]\nName=Chat\nMimeType=text/plain;x-scheme-handler/") + scheme
            + ";\n";
    }

private:
    QTemporaryDir m_root;
    std::optional<test::ScopedXdgFolders> m_folders;
};

TEST_F(DesktopHandlersTest, AnApplicationInstalledOrRemovedWhileTheAppRunsIsFollowed)
{
    install(QStringLiteral("data-a/applications/first.desktop"), handlerOf("first"));
    Readings readings;
    DesktopHandlers handlers(readings.observer());
    // "FIRST" is accepted though the entry names "first", so the lookup ignores case; "chat" is
    // not installed yet.
    EXPECT_TRUE(handlers.handles(QStringLiteral("FIRST")));
    EXPECT_FALSE(handlers.handles(QStringLiteral("chat")));

    struct Step {
        const char* name;
        std::function<void()> change;
        const char* scheme;
        bool handled;
    };
    const Step steps[] = {
        { "installed in a watched folder",
            [&] { install(QStringLiteral("data-a/applications/chat.desktop"), handlerOf("chat")); }, "chat",
            true },
        { "installed in a new subfolder",
            [&] { install(QStringLiteral("data-a/applications/vendor/sub.desktop"), handlerOf("sub")); },
            "sub", true },
        { "installed in a data folder made after the start",
            [&] { install(QStringLiteral("data-late/applications/late.desktop"), handlerOf("late")); },
            "late", true },
        { "associated in a configuration folder made after the start",
            [&] {
                // Associates the scheme "paired" with chat.desktop, which the first step
                // installed.
                install(QStringLiteral("config-home/mimeapps.list"),
                    "[Default Applications]\nx-scheme-handler/paired=chat.desktop\n");
            },
            "paired", true },
        { "removed", [&] { QFile::remove(path(QStringLiteral("data-a/applications/chat.desktop"))); }, "chat",
            false },
    };
    // The steps run in order and build on each other: "paired" depends on chat.desktop from the
    // first step, and the last step removes that file.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_TRUE(readings.waitUntil(
            [&] { return handlers.handles(QString::fromLatin1(step.scheme)) == step.handled; }));
    }
    // After all the rereading, the entry that never changed is still handled.
    EXPECT_TRUE(handlers.handles(QStringLiteral("first")));
}

TEST_F(DesktopHandlersTest, AskingAgainReadsNothing)
{
    install(QStringLiteral("data-a/applications/chat.desktop"), handlerOf("chat"));
    Readings readings;
    const UrlOpener opener(readings.observer());
    // A hundred questions in all, half of them for a scheme that no entry handles.
    for (int i = 0; i < 50; ++i) {
        EXPECT_TRUE(opener.canOpen(QUrl(QStringLiteral("chat://x"))));
        EXPECT_FALSE(opener.canOpen(QUrl(QStringLiteral("sms:1"))));
    }
    // Waits for at least one reading, then requires exactly one across all hundred questions,
    // misses included.
    EXPECT_EQ(readings.countOnce(1), 1);
}

} // namespace
