/*
 * Holds all animator state in one static: frame callbacks, deferred work, needs-frame observers
 * and an optional test clock. With a test clock attached, time comes from that clock, which drives
 * tick() through a registered participant whose deadline is the earliest pending one. Otherwise an
 * idle-to-running change notifies observers so host windows schedule frames.
 */
#include "platform/ui/Animator.h"

#include "platform/foundation/Observers.h"
#include "platform/foundation/TestClock.h"

#include <QElapsedTimer>
#include <algorithm>
#include <vector>

namespace velomi {

namespace {

struct State {
    std::vector<Animator::FrameCallback> callbacks;
    std::vector<std::function<void()>> pending;
    Observers<> needsFrame;
    std::weak_ptr<TestClock> testClock;
    std::unique_ptr<TestClock::Registration> registration;
    QElapsedTimer wallClock;
    bool ticking = false;
};

State& state()
{
    static State s;
    return s;
}

void requestFrame()
{
    auto& s = state();
    // With a test clock attached no host frame is requested, because the clock's advance() ticks
    // instead.
    if (s.testClock.expired())
        s.needsFrame.notify();
}

std::optional<double> earliestDeadline()
{
    auto& s = state();
    std::optional<double> earliest;
    // Pending work is due at once, so it makes the deadline the current time.
    if (!s.pending.empty())
        earliest = Animator::now();
    for (const auto& callback : s.callbacks) {
        if (callback.owner.expired() || !callback.deadline)
            continue;
        const auto deadline = callback.deadline();
        if (deadline && (!earliest || *deadline < *earliest))
            earliest = deadline;
    }
    return earliest;
}

} // namespace

double Animator::now()
{
    auto& s = state();
    if (auto clock = s.testClock.lock())
        return clock->now();
    if (!s.wallClock.isValid())
        s.wallClock.start();
    return double(s.wallClock.nsecsElapsed()) / 1e9;
}

void Animator::useTestClock(const std::shared_ptr<TestClock>& clock)
{
    auto& s = state();
    // The previous registration is dropped first; a null clock leaves the wall clock in use.
    s.registration.reset();
    s.testClock = clock;
    if (!clock)
        return;
    s.registration
        = clock->addParticipant({ [] { return earliestDeadline(); }, [](double) { Animator::tick(); } });
}

void Animator::tick()
{
    auto& s = state();
    // A step that calls tick() again returns here instead of running the callbacks twice.
    if (s.ticking)
        return;
    s.ticking = true;
    const double time = now();
    // Steps may add callbacks; those wait for the next tick.
    auto callbacks = std::move(s.callbacks);
    s.callbacks.clear();
    std::vector<FrameCallback> keep;
    for (auto& callback : callbacks) {
        // Callbacks whose owner is gone are dropped, and the lock keeps the owner alive while its
        // step runs.
        auto owner = callback.owner.lock();
        if (!owner)
            continue;
        const auto step = callback.step;
        if (step(time))
            keep.push_back(std::move(callback));
    }
    // Callbacks added during the steps go after the survivors, so insertion order holds.
    keep.insert(
        keep.end(), std::make_move_iterator(s.callbacks.begin()), std::make_move_iterator(s.callbacks.end()));
    s.callbacks = std::move(keep);
    // Completions may start new animations or queue more work; that runs on the next tick.
    auto work = std::move(s.pending);
    s.pending.clear();
    // ticking is cleared before the queued work runs, so that work may call tick() itself.
    s.ticking = false;
    for (auto& item : work)
        item();
    if (isRunning())
        requestFrame();
}

bool Animator::isRunning()
{
    const auto& s = state();
    return !s.pending.empty()
        || std::any_of(s.callbacks.begin(), s.callbacks.end(),
            [](const FrameCallback& c) { return !c.owner.expired(); });
}

void Animator::addFrameCallback(FrameCallback callback)
{
    // Only the change from idle to running requests a frame; a callback added while running joins
    // the frames already scheduled.
    const bool wasRunning = isRunning();
    state().callbacks.push_back(std::move(callback));
    if (!wasRunning)
        requestFrame();
}

void Animator::enqueue(std::function<void()> work)
{
    const bool wasRunning = isRunning();
    state().pending.push_back(std::move(work));
    if (!wasRunning)
        requestFrame();
}

Animator::Token Animator::observeNeedsFrame(std::function<void()> callback)
{
    return state().needsFrame.add(std::move(callback));
}

} // namespace velomi
