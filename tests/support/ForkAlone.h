#pragma once

#include <QDir>
#include <QString>
#include <chrono>
#include <thread>
#include <unistd.h>

namespace velomi::test {

// A store's writer thread that was just stopped may still be on its way out (a thread wait
// returns before the thread is gone) and hold the allocator's locks; a child forked then waits
// for them for ever. So the fork waits until this process is down to its own thread, for a few
// seconds at most, since a thread that stays (a pool's idle worker) makes the wait pointless.
inline pid_t forkAlone()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size() > 1
        && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    return ::fork();
}

} // namespace velomi::test
