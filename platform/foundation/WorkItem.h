#pragma once

#include <atomic>
#include <functional>
#include <memory>

namespace velomi {

// A block of work that can be cancelled before it runs. Cancelling does not stop a run that
// has already begun.
class WorkItem {
public:
    static std::shared_ptr<WorkItem> create(std::function<void()> block);

    void perform();
    void cancel() { m_cancelled = true; }
    bool isCancelled() const { return m_cancelled; }

protected:
    explicit WorkItem(std::function<void()> block);

private:
    std::function<void()> m_block;
    std::atomic<bool> m_cancelled { false };
};

} // namespace velomi
