#pragma once

#include <QList>
#include <QPair>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTest>
#include <functional>

namespace velomi::test {

// The real app (this build's, or $VELOMI_APP) under the offscreen platform with its own
// configuration folder.
class AppProcess {
public:
    // `overrides` entries override the test's own; an empty value removes the variable.
    // `childSetup` runs in the child between fork and exec.
    explicit AppProcess(const QString& configHome, const QStringList& arguments = {},
        const QList<QPair<QString, QString>>& overrides = {}, const std::function<void()>& childSetup = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
        for (const auto& [name, value] : overrides) {
            if (value.isEmpty())
                environment.remove(name);
            else
                environment.insert(name, value);
        }
        process.setProcessEnvironment(environment);
        // $VELOMI_APP runs the same checks against another build of the app.
        process.setProgram(qEnvironmentVariable("VELOMI_APP", QStringLiteral(VELOMI_BINARY)));
        process.setArguments(arguments);
        if (childSetup)
            process.setChildProcessModifier(childSetup);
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

} // namespace velomi::test
