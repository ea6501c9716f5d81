#pragma once

#include "services/AppContext.h"
#include "services/FullScreenContentDelegate.h"

#include <functional>
#include <memory>

namespace velomi {

class InterstitialAd;
class ViewController;

namespace send {

// The send screen's consent and interstitial ads: asks for consent over the screen, requests the
// first interstitial once ads may be requested, shows a loaded one over the screen and, when it
// is dismissed or cannot be shown, loads the next and lets the interrupted send go on.
class ConsentAndInterstitials final : public FullScreenContentDelegate,
                                      public std::enable_shared_from_this<ConsentAndInterstitials> {
public:
    // `screen` is held weakly; `afterInterstitial` runs once a shown interstitial has finished.
    // The consent, the advertising network, the presenter and the load errors come from `context`.
    static std::shared_ptr<ConsentAndInterstitials> create(std::weak_ptr<velomi::ViewController> screen,
        const AppContext& context, std::function<void()> afterInterstitial);

    // Asks for a consent update, shows the form when required and loads the first interstitial
    // once ads may be requested.
    void startConsentFlow();
    // Requests the first interstitial at most once, from the main queue.
    void loadFirstInterstitialIfNeeded();
    void loadInterstitial();
    void presentInterstitial();

    // The last interstitial that loaded; kept after it was shown until a newer one loads.
    [[nodiscard]] const std::shared_ptr<InterstitialAd>& loadedInterstitial() const { return m_interstitial; }
    [[nodiscard]] bool hasStarted() const { return m_didStart; }

    // Both load the next interstitial, then run `afterInterstitial`.
    void adDidFailToPresentFullScreenContent(InterstitialAd& ad, const ServiceError& error) override;
    void adDidDismissFullScreenContent(InterstitialAd& ad) override;

private:
    ConsentAndInterstitials(std::weak_ptr<velomi::ViewController> screen, const AppContext& context,
        std::function<void()> afterInterstitial);

    std::weak_ptr<velomi::ViewController> m_screen;
    AppContext m_context;
    std::function<void()> m_afterInterstitial;
    std::shared_ptr<InterstitialAd> m_interstitial;
    bool m_didStart = false;
};

} // namespace send
} // namespace velomi
