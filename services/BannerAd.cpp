/*
 * Keeps a banner's size, unit identifier and delegates. A load records the request with the
 * network at once. Then, on the main queue, it reports one of three results: the network's error,
 * an empty-unit failure or a received ad.
 */
#include "services/BannerAd.h"

#include "platform/foundation/MainQueue.h"
#include "services/AdSizeDelegate.h"
#include "services/BannerAdDelegate.h"
#include "services/StandInAdNetwork.h"

namespace velomi {

std::shared_ptr<BannerAd> BannerAd::create(AdSize size, std::shared_ptr<StandInAdNetwork> network)
{
    // Built with new because the constructor is protected.
    return std::shared_ptr<BannerAd>(new BannerAd(size, std::move(network)));
}

BannerAd::BannerAd(AdSize size, std::shared_ptr<StandInAdNetwork> network)
    : m_adSize(size)
    , m_network(std::move(network))
{
}

void BannerAd::setAdSize(AdSize size)
{
    if (size == m_adSize)
        return;
    // Keeps the banner alive while the delegate runs, which may drop the last other owner. This
    // requires the banner to be owned by a shared_ptr.
    auto self = shared_from_this();
    if (auto delegate = m_adSizeDelegate.lock())
        delegate->adSizeWillChange(*this, size);
    m_adSize = size;
}

void BannerAd::load(const AdRequest&)
{
    m_network->recordBannerRequest();
    MainQueue::main().async([weak = weak_from_this()] {
        if (auto self = weak.lock())
            self->finishLoad();
    });
}

void BannerAd::finishLoad()
{
    auto self = shared_from_this();
    auto error = m_network->bannerError();
    // A network error takes precedence over the empty-identifier error.
    if (!error && m_adUnitID.isEmpty())
        error = ServiceError { QStringLiteral("Invalid request: the ad unit ID is empty.") };
    if (!error)
        m_hasAd = true;
    auto delegate = m_delegate.lock();
    if (!delegate)
        return;
    if (error)
        delegate->bannerDidFailToReceiveAd(*this, *error);
    else
        delegate->bannerDidReceiveAd(*this);
}

QString BannerAd::placeholderText() const
{
    return QStringLiteral("Test Ad · %1 × %2").arg(m_adSize.width).arg(m_adSize.height);
}

} // namespace velomi
