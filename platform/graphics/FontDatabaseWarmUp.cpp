#include "platform/graphics/FontDatabaseWarmUp.h"

#include <QFontDatabase>
#include <QStringList>
#include <condition_variable>
#include <fontconfig/fontconfig.h>
#include <mutex>
#include <thread>

namespace velomi {

namespace {

struct WarmUp {
    std::mutex mutex;
    std::condition_variable changed;
    bool applicationStarted = false;
    bool over = false; // waited for: nothing more may begin
    std::thread thread;
};

WarmUp& warmUp()
{
    static WarmUp state;
    return state;
}

} // namespace

void FontDatabaseWarmUp::begin()
{
    auto& state = warmUp();
    std::lock_guard lock(state.mutex);
    if (state.over || state.thread.joinable())
        return;
    state.thread = std::thread([&state] {
        FcInit();
        std::unique_lock lock(state.mutex);
        state.changed.wait(lock, [&state] { return state.applicationStarted || state.over; });
        if (!state.applicationStarted)
            return;
        lock.unlock();
        // Qt fills its database on first use, under its own lock: a GUI thread that needs it
        // sooner waits for this instead of filling it again.
        (void)QFontDatabase::families();
    });
}

void FontDatabaseWarmUp::applicationDidStart()
{
    auto& state = warmUp();
    {
        std::lock_guard lock(state.mutex);
        state.applicationStarted = true;
    }
    state.changed.notify_all();
}

void FontDatabaseWarmUp::wait()
{
    auto& state = warmUp();
    std::thread finishing;
    {
        std::lock_guard lock(state.mutex);
        if (state.over)
            return;
        state.over = true;
        finishing = std::move(state.thread);
    }
    state.changed.notify_all();
    if (finishing.joinable())
        finishing.join();
}

} // namespace velomi
