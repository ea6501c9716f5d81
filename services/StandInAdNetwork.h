#pragma once

#include "services/ServiceError.h"

#include <optional>

namespace velomi {

// What the stand-in advertising network answers, and how often it was asked. No network is
// used: banners and interstitials fill at once with test ads unless a test sets an error. The
// application's context holds one; a test makes its own. Main thread only.
class StandInAdNetwork {
public:
    // nullopt: requests fill.
    void setBannerError(std::optional<ServiceError> error) { m_bannerError = std::move(error); }
    void setInterstitialError(std::optional<ServiceError> error) { m_interstitialError = std::move(error); }
    std::optional<ServiceError> bannerError() const { return m_bannerError; }
    std::optional<ServiceError> interstitialError() const { return m_interstitialError; }

    // Replaces the adaptive banner height for widths above 0 (a test can make it 0 or less).
    void setAdaptiveBannerHeightOverride(std::optional<double> height) { m_heightOverride = height; }
    std::optional<double> adaptiveBannerHeightOverride() const { return m_heightOverride; }

    int bannerRequestCount() const { return m_bannerRequests; }
    int interstitialRequestCount() const { return m_interstitialRequests; }
    void recordBannerRequest() { ++m_bannerRequests; }
    void recordInterstitialRequest() { ++m_interstitialRequests; }

private:
    std::optional<ServiceError> m_bannerError;
    std::optional<ServiceError> m_interstitialError;
    std::optional<double> m_heightOverride;
    int m_bannerRequests = 0;
    int m_interstitialRequests = 0;
};

} // namespace velomi
