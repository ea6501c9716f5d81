/*
 * Checks that the app services client logs analytics events only after configuration, ignores and
 * logs a second configure call, and reports crashes through the system log. This includes an
 * uncaught exception that ends the process.
 */
#include "platform/foundation/SystemLog.h"
#include "services/AppServicesClient.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace velomi;

TEST(AppServicesClient, ConfiguresOnceAndLogsEventsOnlyOnceConfigured)
{
    SystemLogCapture log;
    AppServicesClient client;
    // This event is dropped because the client is not configured yet, so it never appears in the
    // captured log.
    client.logEvent("early");
    client.configure();
    client.configure();
    client.logEvent("share", { { "method", "copy" } });
    AppServicesClient::recordCrashReport("test crash");
    EXPECT_TRUE(client.isConfigured());
    // The first configure also logs a session_start event with no parameters, before anything the
    // test logs itself.
    EXPECT_EQ(log.lines(),
        (QStringList { "App services configured", "Analytics event: session_start {}",
            "App services: configure called again; ignored", "Analytics event: share {method=copy}",
            "Crash report: test crash" }));
}

TEST(AppServicesClientDeathTest, UncaughtExceptionIsReportedBeforeTheProcessEnds)
{
    // The threadsafe style re-runs the test binary for the dying child, so configure runs there
    // before terminate.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            AppServicesClient client;
            client.configure();
            try {
                throw std::runtime_error("boom");
            } catch (...) {
                std::terminate();
            }
        },
        "Crash report: uncaught exception: boom");
}
