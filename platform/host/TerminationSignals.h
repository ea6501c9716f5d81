#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

namespace velomi {

// Turns SIGTERM, SIGINT and SIGHUP into a call on the event loop's thread, so the app can end
// as it does when its window closes and let go of what it holds (the single-instance lock and
// socket). A second signal ends the process at once, as if this were not there. One at a time.
class TerminationSignals {
public:
    explicit TerminationSignals(std::function<void()> onSignal);
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    std::function<void()> m_onSignal;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace velomi
