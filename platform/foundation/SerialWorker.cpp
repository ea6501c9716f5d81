/*
 * A FIFO job queue drained by one std::thread, guarded by one mutex. One condition variable serves
 * both ways: it wakes the worker for new jobs or stopping, and wakes wait() callers whenever a job
 * finishes.
 */
#include "platform/foundation/SerialWorker.h"

namespace velomi {

SerialWorker::~SerialWorker()
{
    {
        const std::lock_guard lock(m_mutex);
        // Set under the mutex so run cannot check its predicate and then miss the wake-up.
        m_stopping = true;
    }
    m_changed.notify_all();
    // run returns only once the queue is empty, so joining here finishes every queued job first.
    if (m_thread.joinable())
        m_thread.join();
}

void SerialWorker::post(std::function<void()> job)
{
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
        // The thread is started lazily, by the first post.
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
    }
    m_changed.notify_all();
}

void SerialWorker::wait()
{
    std::unique_lock lock(m_mutex);
    // m_running is needed because a popped job leaves the queue empty while it is still running.
    m_changed.wait(lock, [this] { return m_jobs.empty() && !m_running; });
}

void SerialWorker::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return !m_jobs.empty() || m_stopping; });
        if (m_jobs.empty())
            return; // stopping, with nothing left to do
        std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_running = true;
        // Unlocked during the job, so post can add jobs meanwhile, including from inside the job.
        lock.unlock();
        job();
        lock.lock();
        m_running = false;
        m_changed.notify_all();
    }
}

} // namespace velomi
