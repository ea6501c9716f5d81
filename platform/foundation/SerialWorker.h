#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace velomi {

// Runs jobs one after another, in the order given, on a thread of its own that starts with the
// first job. Needs no event loop, so it also works before and after the Qt application. Waiting
// for it, or destroying it, finishes every job already given.
class SerialWorker {
public:
    SerialWorker() = default;
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;
    ~SerialWorker();

    void post(std::function<void()> job);
    // Returns once every job posted before the call has run.
    void wait();

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_jobs;
    bool m_running = false; // a job is being run
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace velomi
