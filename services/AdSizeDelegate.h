#pragma once

#include "services/AdSize.h"

namespace velomi {

class BannerAd;

// Told, on the main thread, before a banner changes its ad size.
class AdSizeDelegate {
public:
    virtual ~AdSizeDelegate() = default;

    virtual void adSizeWillChange(BannerAd& banner, AdSize size) = 0;
};

} // namespace velomi
