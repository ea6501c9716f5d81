/*
 * Lets tests block until the shared off-main-thread pool has drained.
 */
#include "tests/services/support/OffMainThreadWork.h"

#include "services/OffMainThread.h"

#include <QThreadPool>

namespace velomi {

void waitForOffMainThreadWork()
{
    offMainThreadPool().waitForDone();
}

} // namespace velomi
