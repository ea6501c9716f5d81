/*
 * A manual clock for tests. Participants register a tick and an optional nextDeadline; advance
 * moves time forward in stops at each deadline within reach, so work runs at its due time rather
 * than all at the end. A Registration removes its participant when destroyed and holds only a
 * weak_ptr, so it also outlives the clock harmlessly. That is why clocks are made only through
 * create.
 */
#include "platform/foundation/TestClock.h"

#include <QtGlobal>
#include <algorithm>

namespace velomi {

TestClock::Registration::Registration(std::weak_ptr<TestClock> clock, int id)
    : m_clock(std::move(clock))
    , m_id(id)
{
}

TestClock::Registration::~Registration()
{
    if (auto clock = m_clock.lock())
        std::erase_if(clock->m_participants, [this](const Entry& entry) { return entry.id == m_id; });
}

std::shared_ptr<TestClock> TestClock::create()
{
    std::shared_ptr<TestClock> clock(new TestClock());
    // The weak self-reference handed to each Registration.
    clock->m_self = clock;
    return clock;
}

void TestClock::advance(double seconds)
{
    Q_ASSERT(seconds >= 0.0);
    const double target = m_now + seconds;
    // Bounded: each step moves to a later deadline or runs what is due now.
    while (const auto deadline = earliestDeadline()) {
        if (*deadline > target)
            break;
        // max keeps a deadline already in the past from moving time backward.
        m_now = std::max(m_now, *deadline);
        notify();
        const auto after = earliestDeadline();
        if (after && *after <= m_now)
            break; // a participant keeps asking for now without running it; don't spin
    }
    // The final tick at the target runs even when no deadline fell within reach.
    m_now = target;
    notify();
}

void TestClock::tickNow()
{
    notify();
}

std::unique_ptr<TestClock::Registration> TestClock::addParticipant(Participant participant)
{
    // Ids are never reused, so a Registration removes only its own entry.
    const int id = m_nextId++;
    m_participants.push_back({ id, std::move(participant) });
    return std::unique_ptr<Registration>(new Registration(m_self, id));
}

std::optional<double> TestClock::earliestDeadline() const
{
    std::optional<double> earliest;
    for (const auto& entry : m_participants) {
        if (!entry.participant.nextDeadline)
            continue;
        const auto deadline = entry.participant.nextDeadline();
        if (deadline && (!earliest || *deadline < *earliest))
            earliest = deadline;
    }
    return earliest;
}

void TestClock::notify()
{
    // Copies: a tick may add or remove participants.
    const auto participants = m_participants;
    for (const auto& entry : participants) {
        // Skips participants that an earlier tick in this same pass removed.
        const bool stillThere = std::any_of(
            m_participants.begin(), m_participants.end(), [&](const Entry& e) { return e.id == entry.id; });
        if (stillThere && entry.participant.tick)
            entry.participant.tick(m_now);
    }
}

} // namespace velomi
