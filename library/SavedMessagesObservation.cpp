/*
 * Keeps a screen subscribed to saved-message changes while keeping its own writes from calling
 * back into it, by dropping the token before posting.
 */
#include "library/SavedMessagesObservation.h"

#include "library/SavedMessages.h"
#include "platform/foundation/Preferences.h"

namespace velomi {

SavedMessagesObservation::SavedMessagesObservation(
    Handler onChange, NotificationCenter& center, Preferences& preferences)
    : m_onChange(std::move(onChange))
    , m_center(&center)
    , m_preferences(&preferences)
{
    observe();
}

std::optional<QString> SavedMessagesObservation::persist(const QStringList& messages)
{
    // The order matters: other screens reload synchronously during the post, this one not.
    m_token.reset();
    auto failure = SavedMessages::write(messages, *m_preferences);
    if (!failure)
        m_center->post(QString::fromLatin1(savedMessagesStoreDidChange));
    // Re-registered even after a failed write, so the screen keeps hearing other screens.
    observe();
    return failure;
}

void SavedMessagesObservation::observe()
{
    m_token = m_center->addObserver(
        QString::fromLatin1(savedMessagesStoreDidChange), [handler = m_onChange](const Notification&) {
            if (handler)
                handler();
        });
}

} // namespace velomi
