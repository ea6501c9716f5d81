#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace velomi {

// A virtual clock for tests. Time moves only through advance(). Whatever runs on time (the main
// queue's delayed work, animations) joins as a participant: advance() steps the clock to each
// participant deadline inside the interval in order, so work due at 0.2 s runs before work due
// at 1.8 s and sees the clock at its own deadline.
class TestClock {
public:
    struct Participant {
        // The earliest time at which this participant has something to do, if any.
        std::function<std::optional<double>()> nextDeadline;
        // Called after every step of the clock with the new time.
        std::function<void(double now)> tick;
    };

    // Removes its participant when destroyed.
    class Registration {
    public:
        ~Registration();
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;

    private:
        friend class TestClock;
        Registration(std::weak_ptr<TestClock> clock, int id);
        std::weak_ptr<TestClock> m_clock;
        int m_id = 0;
    };

    static std::shared_ptr<TestClock> create();

    double now() const { return m_now; }
    // Precondition: seconds >= 0.
    void advance(double seconds);
    // Lets participants with something due at the current time run it.
    void tickNow();

    [[nodiscard]] std::unique_ptr<Registration> addParticipant(Participant participant);

protected:
    TestClock() = default;

private:
    std::optional<double> earliestDeadline() const;
    void notify();

    struct Entry {
        int id = 0;
        Participant participant;
    };
    std::weak_ptr<TestClock> m_self;
    std::vector<Entry> m_participants;
    double m_now = 0.0;
    int m_nextId = 1;
};

} // namespace velomi
