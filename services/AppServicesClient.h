#pragma once

#include "services/AppServices.h"

#include <QString>
#include <QVariantMap>

namespace velomi {

// The app-services client: analytics events and crash reports go to the system log. Once
// configured it records a session start by itself, and an exception that escapes to
// std::terminate is recorded as a crash report before the process ends.
class AppServicesClient final : public AppServices {
public:
    // The first call configures; later calls only log that they were ignored.
    void configure() override;
    bool isConfigured() const { return m_configured; }

    // One log line "Analytics event: <name> {key=value, ...}"; nothing before configure().
    void logEvent(const QString& name, const QVariantMap& parameters = {}) const;
    // One log line "Crash report: <reason>"; safe on any thread, also before configure().
    static void recordCrashReport(const QString& reason);

private:
    bool m_configured = false;
};

} // namespace velomi
