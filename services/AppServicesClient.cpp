/*
 * Configures the app-services client once and installs a process-wide terminate handler that
 * records a crash report before passing on to the earlier handler. Analytics events are written to
 * the system log, but only after configuration.
 */
#include "services/AppServicesClient.h"

#include "platform/foundation/SystemLog.h"

#include <QStringList>
#include <exception>
#include <typeinfo>

namespace velomi {

namespace {

std::terminate_handler previousTerminateHandler = nullptr;

[[noreturn]] void recordThenTerminate()
{
    QString reason = QStringLiteral("terminate called");
    // Rethrowing the pending exception is the only way to read its type and message. Without a
    // pending exception the reason stays terminate called.
    if (auto current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& error) {
            reason = QStringLiteral("uncaught exception: %1").arg(QString::fromLocal8Bit(error.what()));
        } catch (...) {
            reason = QStringLiteral("uncaught exception of an unknown type");
        }
    }
    AppServicesClient::recordCrashReport(reason);
    if (previousTerminateHandler)
        previousTerminateHandler();
    // Reached if the earlier handler returns or there was none, so the process still ends.
    std::abort();
}

} // namespace

void AppServicesClient::configure()
{
    if (m_configured) {
        systemLog(QStringLiteral("App services: configure called again; ignored"));
        return;
    }
    m_configured = true;
    // Installed once per process, whatever the number of clients, so the chain never loops.
    static const bool installed = [] {
        previousTerminateHandler = std::set_terminate(&recordThenTerminate);
        return true;
    }();
    Q_UNUSED(installed);
    systemLog(QStringLiteral("App services configured"));
    // Logged after the flag is set, since logEvent drops events while the client is unconfigured.
    logEvent(QStringLiteral("session_start"));
}

void AppServicesClient::logEvent(const QString& name, const QVariantMap& parameters) const
{
    if (!m_configured)
        return;
    QStringList pairs;
    // Each parameter becomes key=value, so a map holding count 2 gives count=2.
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
        pairs.append(it.key() + u'=' + it.value().toString());
    systemLog(QStringLiteral("Analytics event: %@ {%@}"), { name, pairs.join(QStringLiteral(", ")) });
}

void AppServicesClient::recordCrashReport(const QString& reason)
{
    systemLog(QStringLiteral("Crash report: %@"), { reason });
}

} // namespace velomi
