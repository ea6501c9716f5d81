#include "platform/host/SingleInstance.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace velomi {
namespace {

// The real app under the offscreen platform with its own configuration folder.
class AppProcess {
public:
    explicit AppProcess(const QString& configHome, const QStringList& arguments = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
        process.setProcessEnvironment(environment);
        process.setProgram(QStringLiteral(VELOMI_BINARY));
        process.setArguments(arguments);
        process.start();
    }
    ~AppProcess()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    // Everything it printed so far.
    QString output()
    {
        m_output += QString::fromUtf8(process.readAllStandardError());
        m_output += QString::fromUtf8(process.readAllStandardOutput());
        return m_output;
    }
    bool waitForOutput(const QString& text, int timeoutMs = 10000)
    {
        return QTest::qWaitFor([&] { return output().contains(text); }, timeoutMs);
    }

    QProcess process;

private:
    QString m_output;
};

TEST(SingleInstance, ASecondCopyBringsTheFirstForwardAndExits)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    AppProcess first(config.path());
    ASSERT_TRUE(first.process.waitForStarted(10000));
    // The first copy is up once its instance answers.
    const QString firstLock = SingleInstance::lockPath(config.path() + QStringLiteral("/velomi"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(firstLock); }, 10000));

    AppProcess second(config.path());
    ASSERT_TRUE(second.process.waitForFinished(10000)) << "the second copy exits by itself";
    EXPECT_EQ(second.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.process.exitCode(), 0);
    EXPECT_TRUE(second.output().contains(QStringLiteral("already running"))) << second.output().toStdString();
    EXPECT_TRUE(first.waitForOutput(QStringLiteral("bringing this one forward")))
        << first.output().toStdString();
    EXPECT_EQ(first.process.state(), QProcess::Running);

    // Another configuration folder (a test's own) is another instance: it takes its own lock
    // and runs beside the first.
    QTemporaryDir otherConfig;
    const QString otherLock = SingleInstance::lockPath(otherConfig.path() + QStringLiteral("/velomi"));
    EXPECT_NE(otherLock, firstLock);
    AppProcess other(otherConfig.path());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(otherLock); }, 10000))
        << other.output().toStdString();
    EXPECT_EQ(other.process.state(), QProcess::Running);
    EXPECT_FALSE(other.output().contains(QStringLiteral("already running")));
}

} // namespace
} // namespace velomi
