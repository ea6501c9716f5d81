#pragma once

#include "services/ServiceError.h"

#include <optional>

namespace velomi {

// What the stand-ins for the store and the consent service fail their loads with: nothing, unless
// a test makes the service unreachable. The application context holds one.
struct StandInLoadErrors {
    std::optional<ServiceError> storeProduct;
    std::optional<ServiceError> consentForm;
};

} // namespace velomi
