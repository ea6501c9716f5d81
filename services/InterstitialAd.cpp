/*
 * Loads and shows a one-time full-screen test ad. load() counts the request on the network at once
 * and decides the outcome on the main queue: the network's configured error first, then an empty
 * unit ID error, else a new ad bound to the presenter. present() builds a one-action sheet, hands
 * it to the presenter and routes the close to the delegate's did-dismiss. A repeated or refused
 * present reaches did-fail-to-present later, through failToPresent().
 */
#include "services/InterstitialAd.h"

#include "platform/foundation/MainQueue.h"
#include "services/FullScreenContentDelegate.h"
#include "services/StandInAdNetwork.h"

namespace velomi {

InterstitialAd::InterstitialAd(QString adUnitID, std::shared_ptr<StandInPresenter> presenter)
    : m_adUnitID(std::move(adUnitID))
    , m_presenter(std::move(presenter))
{
}

void InterstitialAd::load(const QString& adUnitID, const AdRequest&,
    const std::shared_ptr<StandInAdNetwork>& network, std::shared_ptr<StandInPresenter> presenter,
    LoadCompletion completion)
{
    // Counted before the asynchronous part, so loads that fail or have no completion are counted
    // too.
    network->recordInterstitialRequest();
    MainQueue::main().async(
        [adUnitID, network, presenter = std::move(presenter), completion = std::move(completion)] {
            auto error = network->interstitialError();
            // A network error takes precedence over the empty unit ID.
            if (!error && adUnitID.isEmpty())
                error = ServiceError { QStringLiteral("Invalid request: the ad unit ID is empty.") };
            // With no completion the outcome is dropped and no ad is made.
            if (!completion)
                return;
            if (error)
                completion(nullptr, error);
            else
                completion(
                    std::shared_ptr<InterstitialAd>(new InterstitialAd(adUnitID, presenter)), std::nullopt);
        });
}

void InterstitialAd::present(const PresentingScreen& rootViewController)
{
    if (m_wasShown) {
        failToPresent(QStringLiteral("The ad has already been shown."));
        return;
    }
    // A presenter that has been destroyed leaves this null, and the present fails below.
    const auto presenter = m_presenter.lock();
    StandInSheet sheet;
    sheet.kind = StandInSheet::Kind::Interstitial;
    sheet.title = QString::fromLatin1(kTitle);
    sheet.message = QStringLiteral("A test advertisement. No network is used.");
    sheet.actions = { QString::fromLatin1(kCloseAction) };
    sheet.marksTestAd = true;
    // The ad stays alive while it is on screen, as the closure holds it.
    auto onClose = [self = shared_from_this()](int) {
        // The delegate is weak: when it is gone, the close reaches no one.
        if (auto delegate = self->m_delegate.lock())
            delegate->adDidDismissFullScreenContent(*self);
    };
    // Marked first: a presenter may answer for the user before present() returns.
    m_wasShown = true;
    if (!presenter || !presenter->present(sheet, rootViewController, std::move(onClose))) {
        // Reset so that a present the presenter refused does not later fail as already shown.
        m_wasShown = false;
        failToPresent(QStringLiteral("The ad could not be presented: no screen to present it over."));
    }
}

void InterstitialAd::failToPresent(const QString& reason)
{
    // Queued rather than called, so the delegate hears the failure after present() returns.
    // Holding self keeps the ad alive until then.
    MainQueue::main().async([self = shared_from_this(), reason] {
        if (auto delegate = self->m_delegate.lock())
            delegate->adDidFailToPresentFullScreenContent(*self, ServiceError { reason });
    });
}

} // namespace velomi
