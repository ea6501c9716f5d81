#pragma once

#include "services/ServiceError.h"

namespace velomi {

class BannerAd;

// Told about a banner's loads, on the main thread. A banner may report again later.
class BannerAdDelegate {
public:
    virtual ~BannerAdDelegate() = default;

    virtual void bannerDidReceiveAd(BannerAd& banner) = 0;
    virtual void bannerDidFailToReceiveAd(BannerAd& banner, const ServiceError& error) = 0;
};

} // namespace velomi
