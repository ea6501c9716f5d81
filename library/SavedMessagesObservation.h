#pragma once

#include "platform/foundation/NotificationCenter.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace velomi {

class Preferences;

// A saved-messages list screen's subscription to savedMessagesStoreDidChange. It hears the
// writes of every other screen, but never its own: persist() stops observing, writes, posts
// and observes again, so the owner stays registered exactly once. Observation ends with this
// object.
class SavedMessagesObservation {
public:
    using Handler = std::function<void()>;

    // `center` and `preferences` must outlive this object.
    SavedMessagesObservation(Handler onChange, NotificationCenter& center, Preferences& preferences);
    SavedMessagesObservation(const SavedMessagesObservation&) = delete;
    SavedMessagesObservation& operator=(const SavedMessagesObservation&) = delete;

    // Writes `messages` as the stored list and tells every other observer. When the write
    // fails nothing changed, nobody is told, and the reason is returned.
    [[nodiscard]] std::optional<QString> persist(const QStringList& messages);

private:
    void observe();

    Handler m_onChange;
    NotificationCenter* m_center = nullptr;
    Preferences* m_preferences = nullptr;
    std::unique_ptr<NotificationCenter::ObserverToken> m_token;
};

} // namespace velomi
