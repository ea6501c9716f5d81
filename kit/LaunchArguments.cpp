/*
 * Checks whether the process arguments include the uiTesting flag, read from its Latin-1 literal.
 */
#include "kit/LaunchArguments.h"

#include "platform/foundation/ProcessInfo.h"

#include <QString>

namespace velomi::LaunchArgument {

bool isUITesting(const ProcessInfo& process)
{
    return process.hasArgument(QString::fromLatin1(uiTesting));
}

} // namespace velomi::LaunchArgument
