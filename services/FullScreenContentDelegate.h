#pragma once

#include "services/ServiceError.h"

namespace velomi {

class InterstitialAd;

// Told, on the main thread, how a full-screen presentation of an ad ended.
class FullScreenContentDelegate {
public:
    virtual ~FullScreenContentDelegate() = default;

    virtual void adDidFailToPresentFullScreenContent(InterstitialAd& ad, const ServiceError& error) = 0;
    virtual void adDidDismissFullScreenContent(InterstitialAd& ad) = 0;
};

} // namespace velomi
