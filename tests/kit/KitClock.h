#pragma once

#include "platform/foundation/MainQueue.h"
#include "platform/foundation/TestClock.h"
#include "platform/ui/Animator.h"
#include "platform/ui/HapticRecorder.h"

#include <gtest/gtest.h>

namespace velomi::test {

// Animations and the main queue on one virtual clock, haptics cleared, reduce motion off.
class KitClockTest : public testing::Test {
protected:
    void SetUp() override
    {
        MainQueue::main().discardAllForTesting();
        MainQueue::main().useTestClock(m_clock);
        Animator::useTestClock(m_clock);
        Animator::setReduceMotionEnabled(false);
        HapticRecorder::clear();
    }
    void TearDown() override
    {
        m_clock->advance(10); // let completions run while the views are alive
        Animator::setReduceMotionEnabled(false);
        Animator::useTestClock(nullptr);
        MainQueue::main().discardAllForTesting();
        MainQueue::main().useTestClock(nullptr);
    }

    void advance(double seconds) { m_clock->advance(seconds); }

    std::shared_ptr<TestClock> m_clock = TestClock::create();
};

} // namespace velomi::test
