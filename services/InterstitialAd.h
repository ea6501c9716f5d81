#pragma once

#include "services/AdRequest.h"
#include "services/ServiceError.h"
#include "services/StandInPresenter.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace velomi {

class FullScreenContentDelegate;
class StandInAdNetwork;

// A full-screen test advertisement. Each ad can be shown once: presenting it again fails.
class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
public:
    // Exactly one of the two is set.
    using LoadCompletion = std::function<void(std::shared_ptr<InterstitialAd>, std::optional<ServiceError>)>;

    static constexpr char kTitle[] = "Test Ad";
    static constexpr char kCloseAction[] = "Close";

    // Asks `network`; the ad shows through `presenter`. The completion runs once on the main
    // queue, after this returns. An empty unit identifier fails.
    static void load(const QString& adUnitID, const AdRequest& request,
        const std::shared_ptr<StandInAdNetwork>& network, std::shared_ptr<StandInPresenter> presenter,
        LoadCompletion completion);

    QString adUnitID() const { return m_adUnitID; }
    void setFullScreenContentDelegate(std::weak_ptr<FullScreenContentDelegate> delegate)
    {
        m_delegate = std::move(delegate);
    }

    // Shows the ad over the screen. When the user closes it, the delegate hears did-dismiss.
    // When it cannot be shown (it was shown before, or there is nothing to show it in), the
    // delegate hears did-fail-to-present on the main queue, after this returns.
    void present(const PresentingScreen& rootViewController);

    bool wasShown() const { return m_wasShown; }

protected:
    InterstitialAd(QString adUnitID, std::shared_ptr<StandInPresenter> presenter);

private:
    void failToPresent(const QString& reason);

    QString m_adUnitID;
    // Weakly: a presenter keeps the ad on screen alive.
    std::weak_ptr<StandInPresenter> m_presenter;
    std::weak_ptr<FullScreenContentDelegate> m_delegate;
    bool m_wasShown = false;
};

} // namespace velomi
