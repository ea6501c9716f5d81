#pragma once

#include "services/AdRequest.h"
#include "services/AdSize.h"
#include "services/StandInPresenter.h"

#include <QString>
#include <memory>

namespace velomi {

class AdSizeDelegate;
class BannerAdDelegate;
class StandInAdNetwork;

// The state and callbacks of a banner advertisement; the banner view that draws it (a plain
// placeholder marked as a test ad) shows placeholderText() at adSize().
class BannerAd : public std::enable_shared_from_this<BannerAd> {
public:
    // Loads ask `network`.
    static std::shared_ptr<BannerAd> create(AdSize size, std::shared_ptr<StandInAdNetwork> network);

    AdSize adSize() const { return m_adSize; }
    // Tells the ad-size delegate first, then takes the new size.
    void setAdSize(AdSize size);

    QString adUnitID() const { return m_adUnitID; }
    void setAdUnitID(const QString& identifier) { m_adUnitID = identifier; }

    // The screen from which the ad would present anything full-screen; held weakly.
    PresentingScreen rootViewController() const { return m_rootViewController.lock(); }
    void setRootViewController(const PresentingScreen& screen) { m_rootViewController = screen; }

    void setDelegate(std::weak_ptr<BannerAdDelegate> delegate) { m_delegate = std::move(delegate); }
    void setAdSizeDelegate(std::weak_ptr<AdSizeDelegate> delegate) { m_adSizeDelegate = std::move(delegate); }

    // Asks the network for an ad. The delegate hears the result on the main queue, after this
    // returns; a banner gone by then reports nothing. An empty unit identifier fails.
    void load(const AdRequest& request);

    bool hasAd() const { return m_hasAd; }
    // What the placeholder says: it is a test ad, and its size.
    QString placeholderText() const;

protected:
    BannerAd(AdSize size, std::shared_ptr<StandInAdNetwork> network);

private:
    void finishLoad();

    AdSize m_adSize;
    std::shared_ptr<StandInAdNetwork> m_network;
    QString m_adUnitID;
    std::weak_ptr<void> m_rootViewController;
    std::weak_ptr<BannerAdDelegate> m_delegate;
    std::weak_ptr<AdSizeDelegate> m_adSizeDelegate;
    bool m_hasAd = false;
};

} // namespace velomi
