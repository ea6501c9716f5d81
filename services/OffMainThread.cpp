/*
 * Gives the process one private thread pool, created on first use, and starts work on it.
 */
#include "services/OffMainThread.h"

#include <QThreadPool>

namespace velomi {

QThreadPool& offMainThreadPool()
{
    // A function-local static is initialised once, even when first called from several threads.
    static QThreadPool instance;
    return instance;
}

void runOffMainThread(std::function<void()> work)
{
    offMainThreadPool().start(std::move(work));
}

} // namespace velomi
