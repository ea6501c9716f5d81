/*
 * Drives the send screen's ad flow: a consent update and, when needed, the consent form, then one
 * first interstitial load, and after each shown interstitial a fresh load and the interrupted
 * send. The asynchronous callbacks hold the object and the screen weakly and return without effect
 * once either is gone. The first load can be reached from two paths, the stored consent right
 * after the request and the form's answer. The m_didStart flag, set on the main queue, lets only
 * one of them through. The object makes itself the loaded ad's delegate, which routes dismissal
 * and failure back here.
 */
#include "send/ConsentAndInterstitials.h"

#include "platform/controllers/ViewController.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/SystemLog.h"
#include "services/AdRequest.h"
#include "services/ConsentForm.h"
#include "services/ConsentInformation.h"
#include "services/InterstitialAd.h"

namespace velomi::send {

namespace {

// The one interstitial unit of the app at the advertising network.
constexpr char kInterstitialAdUnitID[] = "velomi-send-interstitial";

} // namespace

std::shared_ptr<ConsentAndInterstitials> ConsentAndInterstitials::create(
    std::weak_ptr<velomi::ViewController> screen, const AppContext& context,
    std::function<void()> afterInterstitial)
{
    // Built with new because the constructor is private; the result must live in a shared_ptr,
    // since weak_from_this and shared_from_this below depend on that.
    return std::shared_ptr<ConsentAndInterstitials>(
        new ConsentAndInterstitials(std::move(screen), context, std::move(afterInterstitial)));
}

ConsentAndInterstitials::ConsentAndInterstitials(std::weak_ptr<velomi::ViewController> screen,
    const AppContext& context, std::function<void()> afterInterstitial)
    : m_screen(std::move(screen))
    , m_context(context)
    , m_afterInterstitial(std::move(afterInterstitial))
{
}

void ConsentAndInterstitials::startConsentFlow()
{
    ConsentRequestParameters parameters;
    // The request states that the user is not under the age of consent.
    parameters.tagForUnderAgeOfConsent = false;
    const auto consent = m_context.consent;
    // The callbacks keep only weak references, so a pending request does not keep this object or
    // the screen alive.
    const auto weak = weak_from_this();
    const auto weakScreen = m_screen;
    consent->requestInfoUpdate(parameters,
        [weak, weakScreen, consent, presenter = m_context.presenter, loadErrors = m_context.loadErrors](
            std::optional<ServiceError> error) {
            const auto screen = weakScreen.lock();
            if (!screen || !weak.lock())
                return;
            // After an update error nothing more happens on this path; an interstitial may still
            // load through the stored-consent check after the request.
            if (error) {
                systemLog(QStringLiteral("Consent info update error: %@"), { error->localizedDescription });
                return;
            }
            ConsentForm::loadAndPresentIfRequired(screen, consent, presenter, loadErrors,
                [weak, weakScreen, consent](std::optional<ServiceError> error) {
                    if (!weakScreen.lock() || !weak.lock())
                        return;
                    if (error) {
                        systemLog(QStringLiteral("Consent form presentation error: %@"),
                            { error->localizedDescription });
                        return;
                    }
                    // Without permission to request ads the flow stops here and no interstitial is
                    // loaded.
                    if (!consent->canRequestAds())
                        return;
                    // Posted to the main queue; loadFirstInterstitialIfNeeded posts once more, so
                    // the m_didStart check always runs there.
                    MainQueue::main().async([weak] {
                        if (const auto self = weak.lock())
                            self->loadFirstInterstitialIfNeeded();
                    });
                });
        });
    // A consent given at an earlier launch allows ads before the update answers.
    if (consent->canRequestAds())
        loadFirstInterstitialIfNeeded();
}

void ConsentAndInterstitials::loadFirstInterstitialIfNeeded()
{
    // The check-and-set runs on the main queue, so that the two paths of the consent flow that
    // may both get here request one load between them. This is kept until it has run.
    MainQueue::main().async([self = shared_from_this()] {
        if (self->m_didStart)
            return;
        self->m_didStart = true;
        self->loadInterstitial();
    });
}

void ConsentAndInterstitials::loadInterstitial()
{
    InterstitialAd::load(QString::fromLatin1(kInterstitialAdUnitID), AdRequest {}, m_context.adNetwork,
        m_context.presenter,
        [weak = weak_from_this()](std::shared_ptr<InterstitialAd> ad, std::optional<ServiceError> error) {
            if (error || !ad) {
                // Logged also when the screen is gone; the held interstitial stays.
                systemLog(QStringLiteral("Failed to load interstitial ad with error: %@"),
                    { error ? error->localizedDescription : QString() });
                return;
            }
            // A load that answers after the object is gone is dropped, and the ad is not kept.
            const auto self = weak.lock();
            if (!self)
                return;
            self->m_interstitial = ad;
            // Registers this object so that dismissal of the ad, or failure to present it, reaches
            // the two delegate methods below.
            ad->setFullScreenContentDelegate(std::static_pointer_cast<FullScreenContentDelegate>(self));
        });
}

void ConsentAndInterstitials::presentInterstitial()
{
    const auto screen = m_screen.lock();
    // With no loaded ad or no screen nothing is shown, and m_afterInterstitial does not run.
    if (const auto ad = m_interstitial; ad && screen)
        ad->present(screen);
}

void ConsentAndInterstitials::adDidFailToPresentFullScreenContent(InterstitialAd&, const ServiceError&)
{
    // The next load is only requested here; it completes asynchronously and does not hold back
    // m_afterInterstitial.
    loadInterstitial();
    m_afterInterstitial();
}

void ConsentAndInterstitials::adDidDismissFullScreenContent(InterstitialAd&)
{
    loadInterstitial();
    m_afterInterstitial();
}

} // namespace velomi::send
