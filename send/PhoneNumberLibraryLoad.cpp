/*
 * Starts the phone-number module's load on a background thread at most once per process and lets a
 * caller block until that thread ends. One function-local state holds the mutex, the thread and a
 * begun flag, so begin and wait can be called from different threads.
 */
#include "send/PhoneNumberLibraryLoad.h"

#include "send/PhoneNumberModule.h"

#include <mutex>
#include <thread>

namespace velomi {

namespace {

struct Load {
    // A process that never called wait() (a test) still lets the load finish before it ends.
    ~Load()
    {
        if (thread.joinable())
            thread.join();
    }

    std::mutex mutex;
    std::thread thread;
    bool begun = false;
};

Load& load()
{
    static Load state;
    return state;
}

} // namespace

void PhoneNumberLibraryLoad::begin()
{
    auto& state = load();
    std::lock_guard lock(state.mutex);
    // begun stays set after the thread has been joined, so a later begin never starts a second
    // load.
    if (state.begun)
        return;
    state.begun = true;
    state.thread = std::thread([] {
        if (const PhoneNumberModule* module = phoneNumberModule())
            module->load();
    });
}

void PhoneNumberLibraryLoad::wait()
{
    auto& state = load();
    std::thread finishing;
    {
        std::lock_guard lock(state.mutex);
        // Setting begun here means a begin that comes after wait does nothing, even when no load
        // ever started.
        state.begun = true;
        // The thread is moved out under the lock and joined outside it, so the mutex is not held
        // for the whole load, and a second wait finds nothing to join.
        finishing = std::move(state.thread);
    }
    if (finishing.joinable())
        finishing.join();
}

} // namespace velomi
