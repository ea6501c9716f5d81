#pragma once

#include "services/ReactiveObservable.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace velomi {

// A hot stream that passes each value given to onNext to the observers subscribed at that moment.
// Observers subscribed or disposed while a value is being delivered take effect from the next
// value on (a disposed one is skipped at once). Main thread only.
template <typename T> class Subject {
public:
    Subject()
        : m_state(std::make_shared<State>())
    {
    }
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    void onNext(const T& value)
    {
        detail::expectMainThread();
        // A snapshot: observers may subscribe or dispose while we call them.
        auto entries = m_state->entries;
        for (const auto& entry : entries) {
            if (!entry->active)
                continue;
            auto call = entry->observer;
            call(value);
        }
    }

    // Stays valid after the subject is gone; subscribing then gives nothing.
    Observable<T> asObservable() const
    {
        return Observable<T>(
            [weak = std::weak_ptr<State>(m_state)](typename Observable<T>::Observer observer) {
                auto state = weak.lock();
                if (!state)
                    return Disposable();
                auto entry = std::make_shared<Entry>(Entry { std::move(observer), true });
                state->entries.push_back(entry);
                return Disposable([weak, entry] {
                    entry->active = false;
                    if (auto state = weak.lock())
                        std::erase(state->entries, entry);
                });
            });
    }

    std::size_t observerCount() const { return m_state->entries.size(); }

private:
    struct Entry {
        typename Observable<T>::Observer observer;
        bool active = true;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
    };
    std::shared_ptr<State> m_state;
};

} // namespace velomi
