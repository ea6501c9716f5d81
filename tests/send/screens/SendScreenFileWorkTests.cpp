// The main job, typed and tapped, leaves the files to other threads: the preferences writer and
// the reader of the desktop's handler databases.
#include "app/AppDelegate.h"
#include "app/RootTabBarController.h"
#include "platform/foundation/Preferences.h"
#include "platform/foundation/UrlOpener.h"
#include "platform/host/UITestDriver.h"
#include "platform/host/WindowApplicationDelegate.h"
#include "services/MessageComposer.h"
#include "services/StandInPresenter.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RecordingPresenter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

namespace velomi::test {
namespace {

// Counts what touches a file on the GUI thread, and what touches one anywhere.
struct FileWork {
    // Both counters are atomic because file access is noted from worker threads as well as the GUI
    // thread.
    std::atomic<int> onGuiThread { 0 };
    std::atomic<int> anywhere { 0 };

    void note()
    {
        ++anywhere;
        // Only access made on the application's own thread counts toward the GUI-thread total.
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            ++onGuiThread;
    }
};

// The desktop's own opener, reading the real handler databases, with the hand-over recorded
// instead of starting an application.
class DesktopWithoutLaunch final : public UrlOpener {
public:
    explicit DesktopWithoutLaunch(FileWork& work)
        : UrlOpener([&work] { work.note(); })
    {
    }
    // canOpen still asks the real desktop lookup; a link it accepts is recorded and no program is
    // started.
    bool open(const QUrl& url) override
    {
        if (!canOpen(url))
            return false;
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
};

class SendScreenFileWork : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        // The environment is saved so TearDown can restore it for later tests in the same process.
        m_savedDataDirs = qgetenv("XDG_DATA_DIRS");
        m_savedDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_DIRS", m_root.filePath("data").toUtf8());
        qputenv("XDG_DATA_HOME", m_root.filePath("data-home").toUtf8());
        QDir().mkpath(m_root.filePath("data/applications"));
        // The only handler the lookup can find is this entry for the whatsapp scheme, so canOpen
        // accepts WhatsApp links.
        QFile entry(m_root.filePath("data/applications/chat.desktop"));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nName=Chat\nMimeType=x-scheme-handler/whatsapp;\n");
        entry.close();

        UITestOptions options;
        options.arguments = { QStringLiteral("--ui-testing"), QStringLiteral("--ui-testing-reset") };
        options.regionCode = QStringLiteral("US");
        driver = std::make_unique<UITestDriver>(options);
        opener = std::make_shared<DesktopWithoutLaunch>(work);
        composers = std::make_shared<ComposerSupport>(opener);
        composers->setAnswer(QStringLiteral("sms:"), true);
        AppContext context { driver->context(), {}, composers };
        context.platform.urlOpener = opener;
        context.presenter = std::make_shared<RecordingPresenter>();
        AppDelegate::create({}, context)->didFinishLaunching();
        driver->launch(
            WindowApplicationDelegate::create([context] { return RootTabBarController::create(context); }));
        // Flushing here means writes left over from the launch happen before the observer is
        // installed, so they are never counted.
        driver->preferences().flush();
    }
    void TearDown() override
    {
        // The observer captures this, so it is removed before the driver and the fixture go away.
        driver->preferences().setFileAccessObserver({});
        driver.reset();
        qputenv("XDG_DATA_DIRS", m_savedDataDirs);
        qputenv("XDG_DATA_HOME", m_savedDataHome);
    }

    std::shared_ptr<ComposerSupport> composers;
    QTemporaryDir m_root;
    QByteArray m_savedDataDirs;
    QByteArray m_savedDataHome;
    // Declared before the opener and the driver, so it is destroyed after them and the opener's
    // callback never reaches a dead counter.
    FileWork work;
    std::shared_ptr<DesktopWithoutLaunch> opener;
    std::unique_ptr<UITestDriver> driver;
};

TEST_F(SendScreenFileWork, TypingANumberAndTappingATileTouchNoFileOnTheGuiThread)
{
    driver->preferences().setFileAccessObserver([this](Preferences::FileAccess) { work.note(); });

    ASSERT_TRUE(driver->tap(QStringLiteral("main.phoneField")));
    // Each digit is typed on its own with a short advance, so any work started per keystroke gets
    // the chance to run.
    for (const QChar digit : QStringLiteral("2025550123")) {
        driver->typeText(digit);
        driver->advance(0.05);
    }
    ASSERT_TRUE(driver->tap(QStringLiteral("main.sendWAButton")));
    ASSERT_TRUE(driver->tap(QStringLiteral("main.sendWAButton")));
    driver->advance(1);
    // The flush runs before the counters are read, so writes still pending are reached first.
    driver->preferences().flush();

    ASSERT_EQ(opener->opened.size(), 2) << "both taps opened the chat";
    EXPECT_GE(work.anywhere.load(), 1) << "the handler databases were read, on their own thread";
    // Some file was read somewhere, yet none on the GUI thread.
    EXPECT_EQ(work.onGuiThread.load(), 0);
}

} // namespace
} // namespace velomi::test
