#pragma once

#include "services/StandInPresenter.h"
#include "services/TrackingAuthorization.h"

#include <functional>

namespace velomi {

// The tracking permission's own page, standing in for the app's page in the system settings,
// which a desktop does not have: it names the current answer and lets the user change it. A
// restricted permission is not the user's to change, so it only offers to close.
class TrackingSettingsPage {
public:
    static constexpr char kAllowAction[] = "Allow Tracking";
    static constexpr char kDenyAction[] = "Ask App Not to Track";
    static constexpr char kCloseAction[] = "Done";

    [[nodiscard]] static StandInSheet sheet(TrackingAuthorizationStatus status);

    // Main thread. Shows the page for the permission's status over the screen through
    // `presenter`; a new answer is stored as the prompt's answer is. The completion runs once on
    // the main thread with the status after the page has gone. False, and the completion never
    // runs, when nothing could be shown.
    static bool present(const PresentingScreen& over,
        const std::shared_ptr<TrackingAuthorization>& permission,
        const std::shared_ptr<StandInPresenter>& presenter,
        std::function<void(TrackingAuthorizationStatus)> completion);
};

} // namespace velomi
