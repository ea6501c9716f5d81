/*
 * Persists the tracking answer as an integer under one preferences key and asks for it with a
 * prompt while none is stored. Every completion goes out off the main thread, whether it is
 * immediate, comes from the prompt or follows a failed presentation.
 */
#include "services/TrackingAuthorization.h"

#include "platform/foundation/Preferences.h"
#include "services/OffMainThread.h"
#include "services/StandInPresenter.h"

namespace velomi {

namespace {

QString statusKey()
{
    return QString::fromLatin1(TrackingAuthorization::kStatusPreferenceKey);
}

void answerOffMainThread(
    std::function<void(TrackingAuthorizationStatus)> completion, TrackingAuthorizationStatus status)
{
    runOffMainThread([completion = std::move(completion), status] {
        if (completion)
            completion(status);
    });
}

} // namespace

TrackingAuthorizationStatus TrackingAuthorization::status() const
{
    // Anything that is not a stored number, or a number outside 0 to 3 such as 7, reads as
    // NotDetermined.
    if (!m_store.object(statusKey()).isDouble())
        return TrackingAuthorizationStatus::NotDetermined;
    const auto stored = m_store.integer(statusKey());
    if (stored < 0 || stored > qint64(TrackingAuthorizationStatus::Authorized))
        return TrackingAuthorizationStatus::NotDetermined;
    return TrackingAuthorizationStatus(stored);
}

void TrackingAuthorization::setStatus(TrackingAuthorizationStatus status)
{
    // Removing the key makes status() read NotDetermined from its absence.
    if (status == TrackingAuthorizationStatus::NotDetermined)
        m_store.remove(statusKey());
    else
        m_store.setInteger(statusKey(), qint64(status));
}

void TrackingAuthorization::requestAuthorization(const std::shared_ptr<StandInPresenter>& presenter,
    std::function<void(TrackingAuthorizationStatus)> completion)
{
    const auto current = status();
    // An existing answer is never asked for again; without a presenter the caller gets
    // NotDetermined at once.
    if (current != TrackingAuthorizationStatus::NotDetermined || !presenter) {
        answerOffMainThread(std::move(completion), current);
        return;
    }
    StandInSheet prompt;
    prompt.kind = StandInSheet::Kind::TrackingPrompt;
    prompt.title = QStringLiteral("Allow “Velomi” to track your activity across other companies’ apps and "
                                  "websites?");
    prompt.message = QStringLiteral("Your data will be used to show you ads that are more relevant to you.");
    prompt.actions = { QString::fromLatin1(kDenyAction), QString::fromLatin1(kAllowAction) };
    // Shared with the presenter's handler, so whichever path answers takes the completion once.
    auto pending = std::make_shared<std::function<void(TrackingAuthorizationStatus)>>(std::move(completion));
    // Actions are Deny then Allow, so only index 1 authorizes and any other index denies. The
    // captured self keeps this alive until the answer arrives.
    const bool shown = presenter->present(prompt, nullptr, [self = shared_from_this(), pending](int action) {
        const auto answer
            = action == 1 ? TrackingAuthorizationStatus::Authorized : TrackingAuthorizationStatus::Denied;
        self->setStatus(answer);
        answerOffMainThread(std::exchange(*pending, nullptr), answer);
    });
    // If the handler has already taken the completion, pending is empty and nothing runs twice.
    if (!shown && *pending)
        answerOffMainThread(std::exchange(*pending, nullptr), current);
}

} // namespace velomi
