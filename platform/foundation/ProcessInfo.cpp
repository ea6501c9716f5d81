#include "platform/foundation/ProcessInfo.h"

#include <QCoreApplication>

namespace velomi {

namespace {

std::optional<QStringList>& overridden()
{
    static std::optional<QStringList> arguments;
    return arguments;
}

} // namespace

QStringList ProcessInfo::arguments()
{
    if (overridden())
        return *overridden();
    return QCoreApplication::arguments();
}

bool ProcessInfo::hasArgument(const QString& text)
{
    return arguments().contains(text, Qt::CaseSensitive);
}

void ProcessInfo::setArgumentsForTesting(std::optional<QStringList> arguments)
{
    overridden() = std::move(arguments);
}

} // namespace velomi
