/*
 * Runs work items on the GUI thread in order of due time, earliest first and in enqueue order
 * among equal times. Any thread may enqueue: the entry goes into m_pending under the mutex, and a
 * queued call then arms a single-shot timer on the GUI thread for the earliest due time; its
 * timeout drains what is due and arms the timer again. With a test clock set, the timer stays
 * idle, time comes from the clock, and the clock pulls deadlines and calls drain through its
 * participant. Due times are seconds since the queue was made, or the test clock's value.
 */
#include "platform/foundation/MainQueue.h"

#include "platform/foundation/TestClock.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>

namespace velomi {

namespace {

// Ends drain() when work keeps re-enqueueing itself for "now" forever.
constexpr int kDrainLimit = 100000;

} // namespace

MainQueue& MainQueue::main()
{
    // Made on first use; its elapsed timer starts then, so due times count from that moment.
    static MainQueue queue;
    return queue;
}

MainQueue::MainQueue()
{
    m_elapsed.start();
}

void MainQueue::async(std::function<void()> block)
{
    enqueue(0.0, WorkItem::create(std::move(block)));
}

void MainQueue::async(std::shared_ptr<WorkItem> item)
{
    enqueue(0.0, std::move(item));
}

std::shared_ptr<WorkItem> MainQueue::asyncAfter(double seconds, std::function<void()> block)
{
    auto item = WorkItem::create(std::move(block));
    enqueue(seconds, item);
    return item;
}

void MainQueue::asyncAfter(double seconds, std::shared_ptr<WorkItem> item)
{
    enqueue(seconds, std::move(item));
}

double MainQueue::now() const
{
    QMutexLocker locker(&m_mutex);
    if (m_testClock)
        return m_testClock->now();
    return static_cast<double>(m_elapsed.nsecsElapsed()) / 1e9;
}

void MainQueue::enqueue(double delay, std::shared_ptr<WorkItem> item)
{
    if (!item)
        return;
    if (!(delay > 0.0)) // also catches NaN
        delay = 0.0;
    // now() takes the mutex itself, so it is read before the lock below is taken.
    const double due = now() + delay;
    bool virtualTime = false;
    {
        QMutexLocker locker(&m_mutex);
        // The sequence number breaks ties between equal due times and keeps enqueue order.
        m_pending.push_back({ due, m_nextSequence++, std::move(item) });
        virtualTime = m_testClock != nullptr;
    }
    // Under a test clock nothing arms the timer; the work runs when the clock advances.
    if (!virtualTime)
        requestWake();
}

void MainQueue::requestWake()
{
    auto* app = QCoreApplication::instance();
    if (!app)
        return; // no loop yet: the work waits for drain() or the next wake
    // Hop to the GUI thread; the timer must be touched there only.
    QMetaObject::invokeMethod(
        app, [this] { scheduleTimer(); }, Qt::QueuedConnection);
}

void MainQueue::scheduleTimer()
{
    // Scans every pending entry; an empty queue leaves the timer as it was.
    double earliest = std::numeric_limits<double>::infinity();
    {
        QMutexLocker locker(&m_mutex);
        if (m_testClock)
            return;
        for (const auto& entry : m_pending)
            earliest = std::min(earliest, entry.due);
    }
    if (!std::isfinite(earliest))
        return;
    if (!m_timer) {
        m_timer = new QTimer(QCoreApplication::instance());
        m_timer->setSingleShot(true);
        m_timer->setTimerType(Qt::PreciseTimer);
        // Drains first, then arms again for whatever is left, including work that the drained
        // items enqueued.
        QObject::connect(m_timer, &QTimer::timeout, m_timer, [this] {
            drain();
            scheduleTimer();
        });
    }
    const double wait = std::max(0.0, earliest - now());
    // Rounded up to whole milliseconds so the timer never fires before the due time (0.0012 s
    // becomes 2 ms), and capped at one day to fit an int; a capped wait fires, finds nothing due
    // and arms again.
    const int milliseconds = static_cast<int>(std::min(std::ceil(wait * 1000.0), 24.0 * 3600.0 * 1000.0));
    m_timer->start(milliseconds);
}

std::shared_ptr<WorkItem> MainQueue::takeDue()
{
    const double current = now();
    QMutexLocker locker(&m_mutex);
    auto best = m_pending.end();
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
        // Of the entries already due, keeps the earliest, and on a tie the lower sequence.
        if (it->due > current)
            continue;
        if (best == m_pending.end() || it->due < best->due
            || (it->due == best->due && it->sequence < best->sequence))
            best = it;
    }
    if (best == m_pending.end())
        return nullptr;
    // Removed before it runs, so work that the item enqueues cannot disturb this scan.
    auto item = std::move(best->item);
    m_pending.erase(best);
    return item;
}

int MainQueue::drain()
{
    Q_ASSERT(
        !QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread());
    int performed = 0;
    // One item per step, each taken against the current time; cancelled items are dropped without
    // running and are not counted, but they do use up guard steps.
    for (int guard = 0; guard < kDrainLimit; ++guard) {
        auto item = takeDue();
        if (!item)
            break;
        if (item->isCancelled())
            continue;
        item->perform();
        ++performed;
    }
    return performed;
}

int MainQueue::pendingCount() const
{
    QMutexLocker locker(&m_mutex);
    return static_cast<int>(m_pending.size());
}

void MainQueue::useTestClock(std::shared_ptr<TestClock> clock)
{
    std::shared_ptr<void> registration;
    if (clock) {
        TestClock::Participant participant;
        participant.nextDeadline = [this]() -> std::optional<double> {
            QMutexLocker locker(&m_mutex);
            std::optional<double> earliest;
            for (const auto& entry : m_pending)
                if (!earliest || entry.due < *earliest)
                    earliest = entry.due;
            return earliest;
        };
        // Each tick drains what is due at the clock's new time; the argument is not needed because
        // now() reads the clock.
        participant.tick = [this](double) { drain(); };
        registration
            = std::shared_ptr<TestClock::Registration>(clock->addParticipant(std::move(participant)));
    }
    {
        QMutexLocker locker(&m_mutex);
        m_testClock = std::move(clock);
        m_clockRegistration = std::move(registration);
    }
    // Switching to a test clock stops the real timer, and switching back arms it again for the
    // pending work.
    if (m_testClock && m_timer)
        m_timer->stop();
    if (!m_testClock && QCoreApplication::instance())
        scheduleTimer();
}

void MainQueue::discardAll()
{
    // Pending items are dropped without running; an armed timer still fires, finds nothing due and
    // is not started again.
    QMutexLocker locker(&m_mutex);
    m_pending.clear();
}

} // namespace velomi
