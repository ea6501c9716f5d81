/*
 * Keeps the consent status. A stored answer in the preferences means Obtained. Otherwise the
 * status is whatever the last successful requestInfoUpdate() set: on the main queue it becomes
 * Required or NotRequired from the test setting, or the test error is reported and the status is
 * left untouched.
 */
#include "services/ConsentInformation.h"

#include "platform/foundation/MainQueue.h"
#include "platform/foundation/Preferences.h"

namespace velomi {

namespace {

QString answerKey()
{
    return QString::fromLatin1(ConsentInformation::kAnswerPreferenceKey);
}

} // namespace

void ConsentInformation::requestInfoUpdate(
    const ConsentRequestParameters& parameters, std::function<void(std::optional<ServiceError>)> completion)
{
    // The parameters are recorded at once, even when the update later fails.
    m_lastParameters = parameters;
    // The outcome is decided when the answer arrives, as a network answer would be.
    MainQueue::main().async([self = shared_from_this(), completion = std::move(completion)] {
        if (self->m_updateError) {
            if (completion)
                completion(self->m_updateError);
            return;
        }
        self->m_updatedStatus = self->m_required ? ConsentStatus::Required : ConsentStatus::NotRequired;
        if (completion)
            completion(std::nullopt);
    });
}

ConsentStatus ConsentInformation::status() const
{
    // Any stored string counts as an answer, whichever of the two values it holds.
    if (m_store.string(answerKey()))
        return ConsentStatus::Obtained;
    return m_updatedStatus;
}

bool ConsentInformation::canRequestAds() const
{
    const auto current = status();
    return current == ConsentStatus::Obtained || current == ConsentStatus::NotRequired;
}

void ConsentInformation::recordAnswer(bool personalizedAds)
{
    m_store.setString(
        answerKey(), personalizedAds ? QStringLiteral("personalized") : QStringLiteral("nonPersonalized"));
}

} // namespace velomi
