/*
 * Defines the lcLayout category ("velomi.layout") that layout warnings use.
 */
#include "platform/layout/LayoutLog.h"

namespace velomi {

Q_LOGGING_CATEGORY(lcLayout, "velomi.layout")

} // namespace velomi
