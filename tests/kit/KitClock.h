#pragma once

#include "platform/foundation/MainQueue.h"
#include "platform/foundation/TestClock.h"
#include "platform/ui/AccessibilitySettings.h"
#include "platform/ui/Animator.h"
#include "platform/ui/HapticRecorder.h"

#include <gtest/gtest.h>

namespace velomi::test {

// Animations and the main queue on one virtual clock, haptics cleared, accessibility settings of
// the test's own (reduce motion off).
class KitClockTest : public testing::Test {
protected:
    void SetUp() override
    {
        MainQueue::main().discardAll();
        MainQueue::main().useTestClock(m_clock);
        Animator::useTestClock(m_clock);
        HapticRecorder::clear();
    }
    void TearDown() override
    {
        m_clock->advance(10); // let completions run while the views are alive
        Animator::useTestClock(nullptr);
        MainQueue::main().discardAll();
        MainQueue::main().useTestClock(nullptr);
    }

    void advance(double seconds) { m_clock->advance(seconds); }
    void setReduceMotion(bool on) { m_accessibility->reduceMotion = on; }

    std::shared_ptr<TestClock> m_clock = TestClock::create();
    // A fixture gives these to the root of the tree it builds.
    std::shared_ptr<AccessibilitySettings> m_accessibility = std::make_shared<AccessibilitySettings>();
};

} // namespace velomi::test
