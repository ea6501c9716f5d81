#include "services/OffMainThread.h"

#include <QThreadPool>

namespace velomi {

namespace {

QThreadPool& pool()
{
    // A pool of our own: waiting for it in tests must not wait for unrelated Qt work.
    static QThreadPool instance;
    return instance;
}

} // namespace

void runOffMainThread(std::function<void()> work)
{
    pool().start(std::move(work));
}

void waitForOffMainThreadWork()
{
    pool().waitForDone();
}

} // namespace velomi
