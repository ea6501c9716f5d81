#pragma once

#include <functional>

namespace velomi {

enum class TrackingAuthorizationStatus { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

// Permission to track the user for personalized ads, as a stand-in: the status is kept in the
// preferences store and a request asks the user with a prompt while it is not determined.
class TrackingAuthorization {
public:
    static constexpr char kStatusPreferenceKey[] = "VelomiTrackingAuthorizationStatus";
    static constexpr char kAllowAction[] = "Allow";
    static constexpr char kDenyAction[] = "Ask App Not to Track";

    // NotDetermined when nothing (or nothing valid) is stored.
    static TrackingAuthorizationStatus status();

    // Main thread. While not determined, shows the prompt and stores the answer; otherwise, or
    // when no prompt can be shown, answers with the status as it is. The completion runs once,
    // off the main thread.
    static void requestAuthorization(std::function<void(TrackingAuthorizationStatus)> completion);

    // Writes the status; NotDetermined removes it.
    static void setStatus(TrackingAuthorizationStatus status);
};

} // namespace velomi
