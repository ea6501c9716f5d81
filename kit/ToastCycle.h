#pragma once

#include "platform/foundation/MainQueue.h"
#include "platform/foundation/WorkItem.h"

#include <functional>
#include <memory>

namespace velomi {

struct ToastTiming {
    // Counted from the show, so the entrance is part of it.
    double hold = 1.8;
    double entrance = 0.25;
    double fade = 0.25;
};

// One toast at a time: a new one takes the old off at once and cancels its dismissal; each toast
// is dismissed `hold` seconds after its own show with a fade, and only a fade that ends while its
// toast is still the current one clears the current toast. T is the toast (a view in the app).
template <class T> class ToastCycle {
public:
    struct Hooks {
        // Takes a toast off its host at once.
        std::function<void(const std::shared_ptr<T>&)> remove;
        // Fades a toast out over `fade` seconds and calls `done` when the fade has ended, finished or not.
        std::function<void(const std::shared_ptr<T>&, double fade, std::function<void()> done)> fadeOut;
    };

    explicit ToastCycle(Hooks hooks, const ToastTiming& timing = {})
        : m_state(std::make_shared<State>(State { std::move(hooks), timing, {}, {} }))
    {
    }

    // `present` puts the new toast on screen (host, entrance, announcement); it runs once the
    // toast is current, and its dismissal is scheduled after it.
    void show(const std::shared_ptr<T>& toast, const std::function<void(const std::shared_ptr<T>&)>& present)
    {
        State& state = *m_state;
        if (auto old = state.current.lock()) {
            state.current.reset();
            state.hooks.remove(old);
        }
        if (state.pendingDismissal)
            state.pendingDismissal->cancel();
        state.current = toast;
        if (present)
            present(toast);
        auto item = WorkItem::create(
            [weakState = std::weak_ptr<State>(m_state), weakToast = std::weak_ptr<T>(toast)] {
                auto strongState = weakState.lock();
                auto strongToast = weakToast.lock();
                if (strongState && strongToast)
                    dismiss(strongState, strongToast);
            });
        state.pendingDismissal = item;
        MainQueue::main().asyncAfter(state.timing.hold, item);
    }

    // Fades `toast` out and then removes it. Stays pending after it has run; cancelling it then
    // does nothing.
    void dismiss(const std::shared_ptr<T>& toast) { dismiss(m_state, toast); }

    [[nodiscard]] std::shared_ptr<T> current() const { return m_state->current.lock(); }
    [[nodiscard]] std::shared_ptr<WorkItem> pendingDismissal() const { return m_state->pendingDismissal; }
    [[nodiscard]] const ToastTiming& timing() const { return m_state->timing; }

private:
    struct State {
        Hooks hooks;
        ToastTiming timing;
        // Its host owns a toast on screen; a toast whose host has gone is no longer current.
        std::weak_ptr<T> current;
        std::shared_ptr<WorkItem> pendingDismissal;
    };

    static void dismiss(const std::shared_ptr<State>& state, const std::shared_ptr<T>& toast)
    {
        state->hooks.fadeOut(toast, state->timing.fade,
            [weakState = std::weak_ptr<State>(state), weakToast = std::weak_ptr<T>(toast)] {
                auto strongState = weakState.lock();
                auto strongToast = weakToast.lock();
                if (!strongState || !strongToast)
                    return;
                strongState->hooks.remove(strongToast);
                if (strongState->current.lock() == strongToast)
                    strongState->current.reset();
            });
    }

    std::shared_ptr<State> m_state;
};

} // namespace velomi
