/*
 * Builds a ProcessInfo from the running Qt application's arguments.
 */
#include "platform/foundation/ProcessInfo.h"

#include <QCoreApplication>

namespace velomi {

ProcessInfo ProcessInfo::current()
{
    return ProcessInfo(QCoreApplication::arguments());
}

} // namespace velomi
