#pragma once

#include "services/ServiceError.h"
#include "services/StandInPresenter.h"

#include <functional>
#include <optional>

namespace velomi {

// The consent form, as a stand-in: a small sheet that asks whether ads may be personalized,
// remembers the answer through ConsentInformation and reports.
class ConsentForm {
public:
    static constexpr char kConsentAction[] = "Consent";
    static constexpr char kDeclineAction[] = "Do not consent";

    // When the consent information's status is Required, presents the form over the screen
    // and completes once the user answered; otherwise completes at once without an error.
    // Fails when the screen is gone or the form cannot be presented. The completion runs once
    // on the main thread, after this returns. The screen is held weakly until then.
    static void loadAndPresentIfRequired(
        const PresentingScreen& over, std::function<void(std::optional<ServiceError>)> completion);

    // Test behaviour: an error for every load.
    static void setLoadErrorForTesting(std::optional<ServiceError> error);
};

} // namespace velomi
