/*
 * Forwards termination signals through a self-pipe: the handler writes the signal number as one
 * byte into a global pipe, and a read notifier on the event-loop thread drains it and calls the
 * callback. Each handler restores its own signal's default action, so a repeat of that signal ends
 * the process.
 */
#include "platform/host/TerminationSignals.h"

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace velomi {

namespace {

constexpr std::array kSignals { SIGTERM, SIGINT, SIGHUP };

// The handler may only write to a descriptor; the event loop reads the other end.
int g_pipe[2] = { -1, -1 };

void handle(int signal)
{
    // errno is saved and restored because write and sigaction may change it under the interrupted
    // code.
    const int savedErrno = errno;
    const char byte = char(signal);
    (void)!::write(g_pipe[1], &byte, 1);
    // The next one ends the process, should the loop not get round to quitting.
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    ::sigaction(signal, &fallback, nullptr);
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void()> onSignal)
    : m_onSignal(std::move(onSignal))
{
    Q_ASSERT(g_pipe[0] < 0);
    // Without a pipe no handler is installed, and the signals keep their previous behaviour.
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] {
        char byte = 0;
        // Drains every byte, so several signals that arrive together give one callback; the read
        // does not block and stops once the pipe is empty.
        while (::read(g_pipe[0], &byte, 1) > 0) { }
        if (m_onSignal)
            m_onSignal();
    });
    struct sigaction action = {};
    action.sa_handler = handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    for (const int signal : kSignals)
        ::sigaction(signal, &fallback, nullptr);
    // Handlers were reset to the default first, so no signal writes into the pipe while it closes.
    m_notifier.reset();
    for (int& end : g_pipe) {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
}

} // namespace velomi
