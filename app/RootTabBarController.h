#pragma once

#include "platform/controllers/TabBarController.h"
#include "platform/layout/LayoutConstraint.h"
#include "services/AdSizeDelegate.h"
#include "services/AppContext.h"
#include "services/BannerAdDelegate.h"

#include <memory>
#include <optional>

namespace velomi {

class BannerView;
class FloatingTabBar;
class ScrollView;

// The root of every window: three tabs (send, library, settings), each in a navigation
// controller (the library's and settings' screens are built when first selected), behind the
// floating tab bar; the system tab bar stays hidden. It lifts every
// tab's bottom safe area above the bar (or the banner slot while that shows), publishes the
// toast's bottom inset, and scrolls a tab back to its top when its bar item is tapped.
// Above the bar sits the banner slot: a full-width strip holding an adaptive banner, requested
// while remote configuration enables ads (never under "--ui-testing") and again only when the
// usable width changes.
class RootTabBarController : public TabBarController, public BannerAdDelegate, public AdSizeDelegate {
public:
    static std::shared_ptr<RootTabBarController> create(const AppContext& context);

    // Selects the tab and moves the bar's selection along; no scrolling, no haptic.
    void setSelectedIndex(int index) override;

    const std::shared_ptr<View> adContainerView;
    std::shared_ptr<BannerView> bannerView;
    std::shared_ptr<FloatingTabBar> floatingTabBar;
    [[nodiscard]] double lastBannerWidth() const { return m_lastBannerWidth; }
    [[nodiscard]] bool hasRequestedBanner() const { return m_hasRequestedBanner; }
    // The banner slot's height (0 until a banner sizes it).
    [[nodiscard]] double adContainerHeight() const;

    // The slot's background, shared by every shell.
    static const Color& adContainerBackground();

    // The first scroll view of the tree, depth first and pre-order; nullptr when there is none.
    static std::shared_ptr<ScrollView> firstScrollView(const std::shared_ptr<View>& view);
    // Scrolls the top screen of `controller` (a navigation controller's top, else itself) back
    // to its top.
    static void scrollToTop(const std::shared_ptr<ViewController>& controller);

    // --- BannerAdDelegate, AdSizeDelegate
    void bannerDidReceiveAd(BannerAd& banner) override;
    // The slot collapses silently; a new banner comes only with a new width.
    void bannerDidFailToReceiveAd(BannerAd& banner, const ServiceError& error) override;
    void adSizeWillChange(BannerAd& banner, AdSize size) override;

protected:
    explicit RootTabBarController(const AppContext& context);

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    const AppContext m_context;
    static std::shared_ptr<ViewController> makeTab(
        const std::shared_ptr<ViewController>& root, const QString& title, const QString& symbolName);
    std::vector<std::shared_ptr<ViewController>> makeTabs();
    // Gives the tab its first screen unless it has one.
    void buildTabIfNeeded(int index);
    std::shared_ptr<ViewController> makeSendScreen() const;
    void installFloatingTabBar();
    void handleTabSelection(int index);
    void updateChildSafeAreaInsets();
    void publishToastBottomInset();
    void installAdContainer();
    // Runs on every layout pass; requests a banner only when the safe-area width has moved by
    // more than half a point since the last request.
    void loadBannerIfNeeded();
    // Slot height = `height`; hidden exactly when it is 0 or less.
    void resizeAdContainer(double height);
    void collapseAdContainer();

    std::optional<LayoutConstraint> adContainerHeightConstraint;
    double m_lastBannerWidth = 0;
    bool m_hasRequestedBanner = false;
};

} // namespace velomi
