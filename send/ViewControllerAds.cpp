#include "platform/foundation/MainQueue.h"
#include "platform/foundation/SystemLog.h"
#include "send/ViewController.h"
#include "services/AdRequest.h"
#include "services/ConsentForm.h"
#include "services/ConsentInformation.h"
#include "services/InterstitialAd.h"

namespace velomi::send {

namespace {

// The one interstitial unit of the app at the advertising network.
constexpr char kInterstitialAdUnitID[] = "velomi-send-interstitial";

} // namespace

void ViewController::startConsentFlow()
{
    ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    auto& consent = ConsentInformation::shared();
    const auto weak = weakSelf<ViewController>();
    consent.requestInfoUpdate(parameters, [weak](std::optional<ServiceError> error) {
        const auto self = weak.lock();
        if (!self)
            return;
        if (error) {
            systemLog(QStringLiteral("Consent info update error: %@"), { error->localizedDescription });
            return;
        }
        ConsentForm::loadAndPresentIfRequired(self, [weak](std::optional<ServiceError> error) {
            if (!weak.lock())
                return;
            if (error) {
                systemLog(
                    QStringLiteral("Consent form presentation error: %@"), { error->localizedDescription });
                return;
            }
            if (!ConsentInformation::shared().canRequestAds())
                return;
            MainQueue::main().async([weak] {
                if (const auto self = weak.lock())
                    self->loadFirstInterstitialIfNeeded();
            });
        });
    });
    // A consent given at an earlier launch allows ads before the update answers.
    if (consent.canRequestAds())
        loadFirstInterstitialIfNeeded();
}

void ViewController::loadFirstInterstitialIfNeeded()
{
    // The check-and-set runs on the main queue, so that the two paths of the consent flow that
    // may both get here request one load between them. The screen is kept until it has run.
    MainQueue::main().async([self = std::static_pointer_cast<ViewController>(shared_from_this())] {
        if (self->didStartInterstitials)
            return;
        self->didStartInterstitials = true;
        self->loadInterstitial();
    });
}

void ViewController::loadInterstitial()
{
    InterstitialAd::load(QString::fromLatin1(kInterstitialAdUnitID), AdRequest {},
        [weak = weakSelf<ViewController>()](
            std::shared_ptr<InterstitialAd> ad, std::optional<ServiceError> error) {
            if (error || !ad) {
                // Logged also when the screen is gone; the held interstitial stays.
                systemLog(QStringLiteral("Failed to load interstitial ad with error: %@"),
                    { error ? error->localizedDescription : QString() });
                return;
            }
            const auto self = weak.lock();
            if (!self)
                return;
            self->interstitialAd = ad;
            ad->setFullScreenContentDelegate(std::static_pointer_cast<FullScreenContentDelegate>(self));
        });
}

bool ViewController::hasLoadedInterstitial() const
{
    return interstitialAd != nullptr;
}

void ViewController::presentInterstitial()
{
    if (const auto ad = interstitialAd)
        ad->present(shared_from_this());
}

void ViewController::adDidFailToPresentFullScreenContent(InterstitialAd&, const ServiceError&)
{
    loadInterstitial();
    m_sendActions->openWhatsAppChat();
}

void ViewController::adDidDismissFullScreenContent(InterstitialAd&)
{
    loadInterstitial();
    m_sendActions->openWhatsAppChat();
}

} // namespace velomi::send
