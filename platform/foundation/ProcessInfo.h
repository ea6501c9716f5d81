#pragma once

#include <QStringList>
#include <optional>

namespace velomi {

// The process's arguments, the executable path first.
class ProcessInfo {
public:
    // QCoreApplication::arguments(), read afresh at every call, unless a test has set a list.
    static QStringList arguments();
    // True when one argument equals text exactly, as a whole and in the same case.
    static bool hasArgument(const QString& text);

    // nullopt goes back to the real arguments.
    static void setArgumentsForTesting(std::optional<QStringList> arguments);
};

} // namespace velomi
