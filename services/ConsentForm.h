#pragma once

#include "services/ServiceError.h"
#include "services/StandInLoadErrors.h"
#include "services/StandInPresenter.h"

#include <functional>
#include <memory>
#include <optional>

namespace velomi {

class ConsentInformation;

// The consent form, as a stand-in: a small sheet that asks whether ads may be personalized,
// remembers the answer in the consent information it is given and reports.
class ConsentForm {
public:
    static constexpr char kConsentAction[] = "Consent";
    static constexpr char kDeclineAction[] = "Do not consent";

    // When the consent information's status is Required, presents the form over the screen
    // through `presenter` and completes once the user answered; otherwise completes at once without an error.
    // Fails when the screen is gone or the form cannot be presented. The completion runs once
    // on the main thread, after this returns. The screen is held weakly until then. The load
    // fails with loadErrors->consentForm, when there is one at that time.
    static void loadAndPresentIfRequired(const PresentingScreen& over,
        std::shared_ptr<ConsentInformation> consent, std::shared_ptr<StandInPresenter> presenter,
        std::shared_ptr<const StandInLoadErrors> loadErrors,
        std::function<void(std::optional<ServiceError>)> completion);
};

} // namespace velomi
