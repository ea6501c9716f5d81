#pragma once

#include <functional>
#include <memory>
#include <optional>

namespace velomi {

class TestClock;

// The one clock that drives view animations, scrolling deceleration and anything else that
// moves per frame. The host calls tick() once per frame while isRunning(); tests attach a
// TestClock (shared with the main queue) and move time with its advance(). GUI thread only.
class Animator {
public:
    // A step returns true while it wants more frames. `deadline` (optional) tells a test clock
    // when the step next has something discrete to do (an animation's end), so completions run
    // in order with other timed work.
    struct FrameCallback {
        std::weak_ptr<const void> owner; // the callback is dropped once its owner is gone
        std::function<bool(double now)> step;
        std::function<std::optional<double>()> deadline;
    };

    // Seconds on a monotonic clock, or the test clock's time when one is attached.
    static double now();
    // Attaches a test clock (nullptr: back to the wall clock). Time moves only with the test
    // clock's advance(), which ticks the animator.
    static void useTestClock(const std::shared_ptr<TestClock>& clock);

    static void tick();
    [[nodiscard]] static bool isRunning();
    static void addFrameCallback(FrameCallback callback);
    // Runs `work` at the end of the next tick (animation completions are never called from
    // inside a setter or a tree change).
    static void enqueue(std::function<void()> work);

    // The callback runs when the animator goes from idle to running, for as long as the token is
    // kept: each shown host window keeps one and schedules its own frames.
    using Token = std::shared_ptr<void>;
    [[nodiscard]] static Token observeNeedsFrame(std::function<void()> callback);
};

} // namespace velomi
