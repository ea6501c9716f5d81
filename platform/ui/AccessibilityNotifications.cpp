/*
 * Keeps one process-wide list of observers, each paired with a weak owner. post() first prunes
 * entries whose owner has expired, then calls the survivors in the order they were added.
 */
#include "platform/ui/AccessibilityNotifications.h"

#include <algorithm>
#include <vector>

namespace velomi {

namespace {

struct Entry {
    std::weak_ptr<const void> owner;
    AccessibilityNotifications::Observer observer;
};

std::vector<Entry>& observers()
{
    static std::vector<Entry> entries;
    return entries;
}

} // namespace

void AccessibilityNotifications::post(AccessibilityNotification notification, View* view, const QString& text)
{
    auto& entries = observers();
    std::erase_if(entries, [](const Entry& entry) { return entry.owner.expired(); });
    // An observer may add another: run a copy.
    const auto current = entries;
    // Locking the owner keeps it alive while its observer runs, and skips an entry whose owner
    // expired after pruning.
    for (const auto& entry : current)
        if (auto owner = entry.owner.lock())
            entry.observer(notification, view, text);
}

void AccessibilityNotifications::addObserver(std::weak_ptr<const void> owner, Observer observer)
{
    observers().push_back({ std::move(owner), std::move(observer) });
}

} // namespace velomi
