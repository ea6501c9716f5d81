#pragma once

#include "services/ServiceError.h"

#include <functional>
#include <memory>
#include <optional>

namespace velomi {

class Preferences;

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
};

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

// The consent-form SDK's consent information, as a stand-in. The user's answer is kept in the
// preferences store, so a later launch may request ads before its update completes. Whether
// consent is required and whether the update fails are settable for tests. The application's
// context holds one; a test makes its own. Owned by a shared_ptr; main thread only.
class ConsentInformation : public std::enable_shared_from_this<ConsentInformation> {
public:
    // "personalized" or "nonPersonalized": the user's answer to the form.
    static constexpr char kAnswerPreferenceKey[] = "VelomiConsentAnswer";

    // The answer is kept in `store`, which outlives this.
    explicit ConsentInformation(Preferences& store)
        : m_store(store)
    {
    }

    // The completion runs once on the main queue, after this returns, with an error when the
    // update failed; the status then stays as it was.
    void requestInfoUpdate(const ConsentRequestParameters& parameters,
        std::function<void(std::optional<ServiceError>)> completion);

    // Obtained when an answer is stored; otherwise what the last successful update found
    // (Unknown before any).
    ConsentStatus status() const;
    // True when the status is Obtained or NotRequired.
    bool canRequestAds() const;
    std::optional<ConsentRequestParameters> lastParameters() const { return m_lastParameters; }

    // Stores the form's answer; the status becomes Obtained.
    void recordAnswer(bool personalizedAds);

    // Test behaviour: an error for every update, and whether an update without a stored answer
    // finds consent required (the default) or not required.
    void setUpdateError(std::optional<ServiceError> error) { m_updateError = std::move(error); }
    void setConsentRequired(bool required) { m_required = required; }

private:
    Preferences& m_store;
    ConsentStatus m_updatedStatus = ConsentStatus::Unknown;
    std::optional<ConsentRequestParameters> m_lastParameters;
    std::optional<ServiceError> m_updateError;
    bool m_required = true;
};

} // namespace velomi
