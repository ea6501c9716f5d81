/*
 * Installs a Qt message handler that passes every message on to the handler it replaced. It then
 * fails the running test when a velomi.layout message reports an unsatisfiable constraint. Each
 * AllowLayoutConflicts raises a shared counter while it lives, and any nonzero count suppresses
 * the failure.
 */
#include "tests/support/LayoutConflictCheck.h"

#include <QString>
#include <QtGlobal>
#include <gtest/gtest.h>

namespace velomi::test {

namespace {

// Number of live AllowLayoutConflicts objects; nesting works because each one adds one and later
// removes one.
int s_allowed = 0;
QtMessageHandler s_previous = nullptr;

bool isConflictReport(const QMessageLogContext& context, const QString& message)
{
    return context.category && qstrcmp(context.category, "velomi.layout") == 0
        && (message.contains(QLatin1String("unable to satisfy"))
            || message.contains(QLatin1String("unsatisfiable")));
}

void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (s_previous)
        s_previous(type, context, message);
    // A conflict logged while no test is running is still forwarded but cannot fail anything.
    if (s_allowed == 0 && isConflictReport(context, message)
        && testing::UnitTest::GetInstance()->current_test_info())
        ADD_FAILURE() << "layout conflict: " << message.toStdString();
}

} // namespace

void installLayoutConflictCheck()
{
    s_previous = qInstallMessageHandler(handleMessage);
}

AllowLayoutConflicts::AllowLayoutConflicts()
{
    ++s_allowed;
}
AllowLayoutConflicts::~AllowLayoutConflicts()
{
    --s_allowed;
}

} // namespace velomi::test
