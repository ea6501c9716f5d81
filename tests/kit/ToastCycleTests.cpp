/*
 * Drives ToastCycle<int> on the main queue with a test clock, so time passes only when the test
 * advances it. The fixture builds a cycle whose remove callback logs, and whose fade callback logs
 * and then schedules the completion after the fade duration. Each log entry records the clock in
 * hundredths of a second. The tests pin the 1.8-second hold and the 0.25-second fade, immediate
 * replacement, a fade finishing after a newer show, and a cycle destroyed before its dismissal.
 */
#include "kit/ToastCycle.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/TestClock.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace velomi {
namespace {

// Toasts are numbered; the fake platform logs what happens to them and when, and ends a fade
// after its duration on the same clock.
class ToastCycleTest : public testing::Test {
protected:
    // Drops work queued by earlier tests and routes the main queue's delays through this test's
    // clock; TearDown undoes both.
    void SetUp() override
    {
        MainQueue::main().discardAll();
        MainQueue::main().useTestClock(m_clock);
    }
    void TearDown() override
    {
        MainQueue::main().discardAll();
        MainQueue::main().useTestClock(nullptr);
    }

    ToastCycle<int> makeCycle()
    {
        // The first callback removes a toast at once; the second fades it and calls done only when
        // the queued delay elapses on the test clock.
        return ToastCycle<int>({
            [this](const std::shared_ptr<int>& toast) { log("remove", *toast); },
            [this](const std::shared_ptr<int>& toast, double fade, std::function<void()> done) {
                log("fade", *toast);
                MainQueue::main().asyncAfter(fade, std::move(done));
            },
        });
    }

    void show(ToastCycle<int>& cycle, int number)
    {
        // The fixture keeps every toast alive, so the log callbacks can read its number at any
        // time.
        m_toasts.push_back(std::make_shared<int>(number));
        cycle.show(m_toasts.back(), [this](const std::shared_ptr<int>& toast) { log("present", *toast); });
    }

    void log(const char* what, int toast)
    {
        // Times print in hundredths, rounded: a clock reading of 1.8 logs as 180.
        m_log.push_back(std::string(what) + " " + std::to_string(toast) + " at "
            + std::to_string(int(m_clock->now() * 100 + 0.5)));
    }

    std::shared_ptr<TestClock> m_clock = TestClock::create();
    std::vector<std::shared_ptr<int>> m_toasts;
    std::vector<std::string> m_log;
};

TEST_F(ToastCycleTest, HoldsFromItsShowThenFadesAndClearsItself)
{
    auto cycle = makeCycle();
    show(cycle, 1);
    EXPECT_EQ(*cycle.current(), 1);

    // At 1.79 the hold (ending at 1.8) has not run. After 0.5 more, at 2.29, both the fade start
    // (180) and its end 0.25 later (205) have passed.
    m_clock->advance(1.79);
    EXPECT_EQ(m_log, (std::vector<std::string> { "present 1 at 0" }));
    m_clock->advance(0.5);
    EXPECT_EQ(m_log, (std::vector<std::string> { "present 1 at 0", "fade 1 at 180", "remove 1 at 205" }));
    EXPECT_EQ(cycle.current(), nullptr);

    // The item that ran stays pending; cancelling it later changes nothing.
    ASSERT_TRUE(cycle.pendingDismissal());
    cycle.pendingDismissal()->cancel();
    m_clock->advance(5);
    EXPECT_EQ(m_log.size(), 3u);
}

TEST_F(ToastCycleTest, ANewToastTakesTheOldOffAtOnceAndGetsAFullHold)
{
    auto cycle = makeCycle();
    show(cycle, 1);
    m_clock->advance(0.5);
    // Showing toast 2 at 0.5 removes toast 1 without a fade, and the hold restarts, so toast 2
    // fades at 0.5 + 1.8 = 2.3.
    show(cycle, 2);
    EXPECT_EQ(*cycle.current(), 2);
    m_clock->advance(5);
    EXPECT_EQ(m_log,
        (std::vector<std::string> {
            "present 1 at 0", "remove 1 at 50", "present 2 at 50", "fade 2 at 230", "remove 2 at 255" }));
    EXPECT_EQ(cycle.current(), nullptr);
}

TEST_F(ToastCycleTest, AFadeThatEndsAfterANewShowLeavesTheNewToastCurrent)
{
    auto cycle = makeCycle();
    show(cycle, 1);
    // At 1.9 toast 1 is inside its fade window of 1.8 to 2.05. Toast 2 replaces it at 190, and the
    // stale fade completion at 205 logs a second removal of toast 1 without clearing toast 2.
    m_clock->advance(1.9); // toast 1 is fading
    show(cycle, 2);
    m_clock->advance(0.2); // toast 1's fade ends
    EXPECT_EQ(*cycle.current(), 2);
    m_clock->advance(5);
    EXPECT_EQ(m_log,
        (std::vector<std::string> { "present 1 at 0", "fade 1 at 180", "remove 1 at 190", "present 2 at 190",
            "remove 1 at 205", "fade 2 at 370", "remove 2 at 395" }));
}

TEST_F(ToastCycleTest, ADismissalDueForAGoneCycleDoesNothing)
{
    {
        // The cycle is destroyed before its 1.8-second hold ends, so neither the fade nor the
        // removal is logged.
        auto cycle = makeCycle();
        show(cycle, 1);
    }
    m_clock->advance(3);
    EXPECT_EQ(m_log, (std::vector<std::string> { "present 1 at 0" }));
}

} // namespace
} // namespace velomi
