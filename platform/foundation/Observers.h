#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace velomi {

// Callbacks that hear notify() for as long as the token add() returned is kept. Whoever needs to
// hear an event holds its own token, so a second listener (another window, a test) never replaces
// the first and nothing has to be reset when a listener goes. GUI thread only.
template <typename... Args> class Observers {
public:
    using Callback = std::function<void(Args...)>;
    using Token = std::shared_ptr<void>;

    [[nodiscard]] Token add(Callback callback)
    {
        auto held = std::make_shared<Callback>(std::move(callback));
        m_entries.push_back(held);
        return held;
    }

    // Callers added while this runs first hear the next notification.
    void notify(Args... args)
    {
        const auto entries = m_entries;
        for (const auto& entry : entries)
            if (const auto callback = entry.lock())
                (*callback)(args...);
        std::erase_if(m_entries, [](const auto& entry) { return entry.expired(); });
    }

    [[nodiscard]] bool empty() const
    {
        return std::none_of(m_entries.begin(), m_entries.end(), [](const auto& e) { return !e.expired(); });
    }

private:
    std::vector<std::weak_ptr<Callback>> m_entries;
};

} // namespace velomi
