#pragma once

#include "platform/foundation/WorkItem.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class QObject;
class QTimer;

namespace velomi {

class TestClock;

// The main queue: work that runs later on the GUI thread, in the order it is due (equal times
// in the order enqueued). async and asyncAfter may be called from any thread; the work itself
// always runs on the thread that owns the QCoreApplication, from Qt's event loop.
//
// Tests can take time out of the loop with useTestClock(): nothing then runs by itself; drain()
// runs what is due and the clock's advance() runs delayed work as the virtual time passes.
class MainQueue {
public:
    static MainQueue& main();

    void async(std::function<void()> block);
    void async(std::shared_ptr<WorkItem> item);
    // Returns the item, so the caller can cancel it. Negative delays count as 0.
    std::shared_ptr<WorkItem> asyncAfter(double seconds, std::function<void()> block);
    void asyncAfter(double seconds, std::shared_ptr<WorkItem> item);

    // Runs, on the calling (GUI) thread, everything due now, including work that becomes due
    // while it runs. Returns the number of items performed.
    int drain();

    // Work pending, cancelled items included; for tests.
    int pendingCount() const;

    // Seconds since the queue's clock started (real or virtual).
    double now() const;

    // Switches to a virtual clock, or back to real time with nullptr. Due times are kept as
    // they are, so switch before enqueuing (a test's set-up).
    void useTestClock(std::shared_ptr<TestClock> clock);
    std::shared_ptr<TestClock> testClock() const { return m_testClock; }
    // Drops all pending work, as an application that ends (or a test's) leaves it.
    void discardAll();

private:
    MainQueue();
    struct Entry {
        double due = 0.0;
        quint64 sequence = 0;
        std::shared_ptr<WorkItem> item;
    };

    void enqueue(double delay, std::shared_ptr<WorkItem> item);
    void requestWake();
    void scheduleTimer();
    std::shared_ptr<WorkItem> takeDue();

    mutable QMutex m_mutex;
    std::vector<Entry> m_pending;
    quint64 m_nextSequence = 0;
    QElapsedTimer m_elapsed;
    std::shared_ptr<TestClock> m_testClock;
    std::shared_ptr<void> m_clockRegistration;
    QPointer<QTimer> m_timer;
};

} // namespace velomi
