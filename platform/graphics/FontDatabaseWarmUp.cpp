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
    bool abandoned = false; // waited for before the application started: fontconfig only
    std::once_flag joined;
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
    if (state.thread.joinable())
        return;
    state.thread = std::thread([&state] {
        FcInit();
        std::unique_lock lock(state.mutex);
        state.changed.wait(lock, [&state] { return state.applicationStarted || state.abandoned; });
        if (state.abandoned)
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
    std::call_once(state.joined, [&state] {
        if (!state.thread.joinable())
            return;
        {
            std::lock_guard lock(state.mutex);
            state.abandoned = !state.applicationStarted;
        }
        state.changed.notify_all();
        state.thread.join();
    });
}

} // namespace velomi
