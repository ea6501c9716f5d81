#pragma once

#include <functional>
#include <memory>

namespace velomi {

class Preferences;
class StandInPresenter;

enum class TrackingAuthorizationStatus { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

// Permission to track the user for personalized ads, as a stand-in: the status is kept in the
// preferences store and a request asks the user with a prompt while it is not determined. The
// application's context holds one; a test makes its own. Owned by a shared_ptr.
class TrackingAuthorization : public std::enable_shared_from_this<TrackingAuthorization> {
public:
    static constexpr char kStatusPreferenceKey[] = "VelomiTrackingAuthorizationStatus";
    static constexpr char kAllowAction[] = "Allow";
    static constexpr char kDenyAction[] = "Ask App Not to Track";

    // The status is kept in `store`, which outlives this.
    explicit TrackingAuthorization(Preferences& store)
        : m_store(store)
    {
    }

    // NotDetermined when nothing (or nothing valid) is stored.
    TrackingAuthorizationStatus status() const;

    // Main thread. While not determined, shows the prompt through `presenter` and stores the
    // answer; otherwise, or when no prompt can be shown, answers with the status as it is. The
    // completion runs once, off the main thread.
    void requestAuthorization(const std::shared_ptr<StandInPresenter>& presenter,
        std::function<void(TrackingAuthorizationStatus)> completion);

    // Writes the status; NotDetermined removes it.
    void setStatus(TrackingAuthorizationStatus status);

private:
    Preferences& m_store;
};

} // namespace velomi
