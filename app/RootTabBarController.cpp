/*
 * Root tab controller that hides the system tab bar behind a FloatingTabBar, builds tab screens
 * lazily and keeps a banner-ad slot just above the bar. Tabs come from kTabs: the send tab's
 * screen is made at once, the others get their root from makeRoot on first selection, whether by a
 * tap (handleTabSelection) or from code (setSelectedIndex). Each layout pass may request a banner,
 * then writes the bottom space taken by the bar or the shown slot into every child's additional
 * safe-area insets and publishes the toast inset. The banner delegate callbacks resize the slot,
 * which is hidden whenever its height is zero.
 */
#include "app/RootTabBarController.h"

#include "app/AppDelegate.h"
#include "app/FloatingTabBar.h"
#include "app/TabShellInsets.h"
#include "kit/Theme.h"
#include "library/MessageCategoryTableViewController.h"
#include "platform/controllers/NavigationController.h"
#include "platform/layout/LayoutConstraint.h"
#include "platform/layout/LayoutGuide.h"
#include "platform/ui/ScrollView.h"
#include "send/ViewController.h"
#include "services/BannerAd.h"
#include "services/BannerView.h"
#include "services/RemoteConfig.h"
#include "settings/SettingsViewController.h"

#include <QCoreApplication>
#include <cmath>

namespace velomi {

namespace {

std::shared_ptr<ViewController> makeLibraryScreen(const AppContext& context)
{
    return MessageCategoryTableViewController::create(context.platform.preferences);
}
std::shared_ptr<ViewController> makeSettingsScreen(const AppContext& context)
{
    return SettingsViewController::create(context);
}

struct TabEntry {
    const char* titleKey;
    const char* symbolName;
    // Builds the tab's first screen, when the tab is first selected.
    std::shared_ptr<ViewController> (*makeRoot)(const AppContext& context);
};

// The order is the tab index. The send screen comes from the shell itself (makeSendScreen).
constexpr TabEntry kTabs[] = {
    { QT_TRANSLATE_NOOP("Localizable", "Send"), "paperplane", nullptr },
    { QT_TRANSLATE_NOOP("Localizable", "Velomi Texts"), "text.bubble", makeLibraryScreen },
    { QT_TRANSLATE_NOOP("Localizable", "Settings"), "gearshape", makeSettingsScreen },
};

// Uses the same "Localizable" context that QT_TRANSLATE_NOOP marks in kTabs, so each titleKey
// finds its translation.
QString localizedTitle(const TabEntry& tab)
{
    return QCoreApplication::translate("Localizable", tab.titleKey);
}

constexpr char kShowAdsFlag[] = "should_show_ads_ios_v_3_0_0";
// The banner unit of the publisher account.
constexpr char kBannerAdUnitID[] = "velomi-ios-banner-main";
// A width change of half a point or less (rounding of the safe area) keeps the banner.
constexpr double kBannerWidthTolerance = 0.5;

} // namespace

std::shared_ptr<RootTabBarController> RootTabBarController::create(const AppContext& context)
{
    return std::shared_ptr<RootTabBarController>(new RootTabBarController(context));
}

RootTabBarController::RootTabBarController(const AppContext& context)
    : TabBarController(TabBarStyle {})
    , adContainerView(View::create())
    , m_context(context)
{
}

// The tab is built before the base switches to it, so its navigation controller already has a root
// when shown; the floating bar is moved too, since only taps restyle it by themselves.
void RootTabBarController::setSelectedIndex(int index)
{
    buildTabIfNeeded(index);
    TabBarController::setSelectedIndex(index);
    if (floatingTabBar)
        floatingTabBar->selectItem(index);
}

void RootTabBarController::viewDidLoad()
{
    TabBarController::viewDidLoad();
    // buildTabIfNeeded then does nothing for index 0, whose send screen makeTabs has already made.
    setViewControllers(makeTabs(), Animated::No);
    buildTabIfNeeded(selectedIndex());
    tabBar()->setHidden(true);
    installFloatingTabBar();
    // Needs the floating bar to sit on.
    installAdContainer();
}

void RootTabBarController::viewDidLayoutSubviews()
{
    TabBarController::viewDidLayoutSubviews();
    // loadBannerIfNeeded may resize the slot and ask for another layout; the inset steps read
    // frames as they stand in this pass and are corrected in the next.
    loadBannerIfNeeded();
    updateChildSafeAreaInsets();
    publishToastBottomInset();
}

std::shared_ptr<ViewController> RootTabBarController::makeTab(
    const std::shared_ptr<ViewController>& root, const QString& title, const QString& symbolName)
{
    auto navigation = NavigationController::create(root);
    // The selected image adds ".fill" to the symbol: "gearshape" becomes "gearshape.fill".
    navigation->setTabBarItem({ title, symbolName, symbolName + QStringLiteral(".fill") });
    return navigation;
}

std::vector<std::shared_ptr<ViewController>> RootTabBarController::makeTabs()
{
    // Only the send screen shows at launch; the other tabs start as empty navigation controllers
    // and get their screens when first selected, so their work stays out of the first frame.
    std::vector<std::shared_ptr<ViewController>> tabs;
    for (std::size_t i = 0; i < std::size(kTabs); ++i)
        tabs.push_back(makeTab(i == 0 ? makeSendScreen() : nullptr, localizedTitle(kTabs[i]),
            QString::fromLatin1(kTabs[i].symbolName)));
    return tabs;
}

void RootTabBarController::buildTabIfNeeded(int index)
{
    // Leaves out indexes beyond kTabs or the installed controllers, and tabs without makeRoot,
    // which is the send tab.
    if (index < 0 || index >= int(std::size(kTabs)) || index >= int(viewControllers().size())
        || !kTabs[index].makeRoot)
        return;
    const auto navigation
        = std::dynamic_pointer_cast<NavigationController>(viewControllers()[std::size_t(index)]);
    // Only an empty stack gets a root, so a tab is built once and pushed screens are never
    // replaced.
    if (navigation && navigation->viewControllers().empty())
        navigation->setViewControllers({ kTabs[index].makeRoot(m_context) }, Animated::No);
}

void RootTabBarController::installFloatingTabBar()
{
    std::vector<FloatingTabBar::Item> items;
    for (const TabEntry& tab : kTabs)
        items.push_back({ localizedTitle(tab), QString::fromLatin1(tab.symbolName) });
    auto bar = FloatingTabBar::create(items);
    // The controller owns the bar through floatingTabBar and the bar owns onSelect, so the
    // controller is captured weakly.
    bar->onSelect = [weak = std::weak_ptr<RootTabBarController>(
                         std::static_pointer_cast<RootTabBarController>(shared_from_this()))](int index) {
        if (const auto self = weak.lock())
            self->handleTabSelection(index);
    };
    const auto root = view();
    bar->setPinnedToFrame(false);
    root->addSubview(bar);
    // No top or height constraint: the bar's height comes from its content and it sits
    // barBottomMargin above the bottom safe area.
    LayoutConstraint::activate({
        bar->leadingAnchor().equalTo(root->leadingAnchor(), TabShellInsets::barSideMargin),
        bar->trailingAnchor().equalTo(root->trailingAnchor(), -TabShellInsets::barSideMargin),
        bar->bottomAnchor().equalTo(
            root->safeAreaLayoutGuide()->bottomAnchor(), -TabShellInsets::barBottomMargin),
    });
    floatingTabBar = std::move(bar);
}

void RootTabBarController::handleTabSelection(int index)
{
    // The tap has restyled the bar already.
    buildTabIfNeeded(index);
    // The base setter is called, not this class's, so the bar is not asked to select what the tap
    // already selected.
    TabBarController::setSelectedIndex(index);
    // Runs on every tap, also when the current tab is tapped again.
    scrollToTop(selectedViewController());
}

void RootTabBarController::scrollToTop(const std::shared_ptr<ViewController>& controller)
{
    if (!controller)
        return;
    std::shared_ptr<ViewController> top = controller;
    if (const auto navigation = std::dynamic_pointer_cast<NavigationController>(controller))
        if (auto navigationTop = navigation->topViewController())
            top = std::move(navigationTop);
    // Setting y to minus the adjusted top inset puts the content's top just below that inset: a
    // top inset of 20 gives an offset of -20.
    if (const auto scrollView = firstScrollView(top->view()))
        scrollView->setContentOffset({ 0, -scrollView->adjustedContentInset().top }, Animated::No);
}

// Depth-first in subview order, checking each view before its subviews; the first match wins.
std::shared_ptr<ScrollView> RootTabBarController::firstScrollView(const std::shared_ptr<View>& view)
{
    if (!view)
        return nullptr;
    if (auto scrollView = std::dynamic_pointer_cast<ScrollView>(view))
        return scrollView;
    for (const auto& subview : view->subviews())
        if (auto found = firstScrollView(subview))
            return found;
    return nullptr;
}

void RootTabBarController::updateChildSafeAreaInsets()
{
    const auto root = viewIfLoaded();
    if (!root || !floatingTabBar)
        return;
    // The slot sits above the bar, so children clear the slot's top while it shows and the bar's
    // top otherwise.
    const View& anchor
        = adContainerView->isHidden() ? static_cast<const View&>(*floatingTabBar) : *adContainerView;
    const auto inset = TabShellInsets::childBottomInset(
        root->bounds().height(), anchor.frame().minY(), root->safeAreaInsets().bottom);
    // When no value comes back, every child keeps its current insets.
    if (!inset)
        return;
    // Only the bottom edge is replaced, the other edges are kept, and children already at the
    // value are not set again.
    for (const auto& child : viewControllers()) {
        EdgeInsets insets = child->additionalSafeAreaInsets();
        if (insets.bottom == *inset)
            continue;
        insets.bottom = *inset;
        child->setAdditionalSafeAreaInsets(insets);
    }
}

void RootTabBarController::publishToastBottomInset()
{
    const auto root = viewIfLoaded();
    if (!root || !floatingTabBar)
        return;
    // A shown banner is not counted: a toast may cover it. Toasts are shown on the window.
    root->rootView()->setOverlayBottomInset(
        TabShellInsets::toastBottomInset(root->bounds().height(), floatingTabBar->frame().minY()));
}

std::shared_ptr<ViewController> RootTabBarController::makeSendScreen() const
{
    return send::ViewController::create(m_context);
}

const Color& RootTabBarController::adContainerBackground()
{
    static const Color background = Theme::canvas();
    return background;
}

double RootTabBarController::adContainerHeight() const
{
    // Zero until installAdContainer has created the constraint.
    return adContainerHeightConstraint ? adContainerHeightConstraint->constant() : 0;
}

void RootTabBarController::installAdContainer()
{
    const auto root = view();
    adContainerView->setPinnedToFrame(false);
    adContainerView->setBackgroundColor(adContainerBackground());
    adContainerView->setHidden(true);
    root->addSubview(adContainerView);
    // The slot starts hidden at height zero, taking no space until a banner is placed.
    adContainerHeightConstraint = adContainerView->heightAnchor().equalToConstant(0);
    adContainerHeightConstraint->setActive(true);
    // The full width of the screen, not the bar's inset nor the safe area.
    LayoutConstraint::activate({
        adContainerView->leadingAnchor().equalTo(root->leadingAnchor()),
        adContainerView->trailingAnchor().equalTo(root->trailingAnchor()),
        adContainerView->bottomAnchor().equalTo(floatingTabBar->topAnchor(), -TabShellInsets::adSlotGap),
    });
}

void RootTabBarController::loadBannerIfNeeded()
{
    // Under UI testing the slot is hidden on every pass and no banner is ever requested.
    if (LaunchArgument::isUITesting(m_context.platform.process)) {
        adContainerView->setHidden(true);
        return;
    }
    // A banner already in the slot stays there, hidden, while ads are off.
    const auto& remoteConfig = m_context.remoteConfig;
    // With no client or the flag off, only the slot is hidden; a banner already loaded stays as
    // its subview.
    if (!remoteConfig || !remoteConfig->boolValue(QString::fromLatin1(kShowAdsFlag))) {
        adContainerView->setHidden(true);
        return;
    }
    const auto root = viewIfLoaded();
    if (!root)
        return;
    // The width of the safe-area layout guide.
    const EdgeInsets safeArea = root->safeAreaInsets();
    // For bounds 844 wide with left and right insets of 47, the width is 750.
    const double width = root->bounds().width() - safeArea.left - safeArea.right;
    // Before the first real layout the width may be zero; nothing is recorded, so a later pass
    // tries again.
    if (width <= 0)
        return;
    // With a last width of 390, a new 390.4 keeps the banner while 391 replaces it.
    if (m_hasRequestedBanner && std::abs(width - m_lastBannerWidth) <= kBannerWidthTolerance)
        return;
    // Recorded before loading, so a failed load is not retried at the same width.
    m_hasRequestedBanner = true;
    m_lastBannerWidth = width;

    // The previous banner leaves the slot before its replacement is added; bannerView is
    // reassigned at the end.
    if (bannerView)
        bannerView->removeFromSuperview();
    auto banner = BannerView::create(
        AdSize::anchoredAdaptiveBanner(width, *m_context.adNetwork), m_context.adNetwork);
    // The controller is the banner's root controller and, held weakly, its delegate and size
    // delegate.
    const auto self = std::static_pointer_cast<RootTabBarController>(shared_from_this());
    banner->banner()->setAdUnitID(QString::fromLatin1(kBannerAdUnitID));
    banner->banner()->setRootViewController(self);
    banner->banner()->setDelegate(std::weak_ptr<BannerAdDelegate>(self));
    banner->banner()->setAdSizeDelegate(std::weak_ptr<AdSizeDelegate>(self));
    // Centred at its own size; the slot only follows its height.
    banner->setPinnedToFrame(false);
    adContainerView->addSubview(banner);
    LayoutConstraint::activate({
        banner->centerXAnchor().equalTo(adContainerView->centerXAnchor()),
        banner->centerYAnchor().equalTo(adContainerView->centerYAnchor()),
    });
    // Shown at once, before any ad has arrived.
    resizeAdContainer(banner->adSize().height);
    banner->banner()->load(AdRequest {});
    bannerView = std::move(banner);
}

void RootTabBarController::resizeAdContainer(double height)
{
    if (adContainerHeightConstraint)
        adContainerHeightConstraint->setConstant(height);
    // Hidden at zero or below; the layout request makes viewDidLayoutSubviews run again so the
    // children's insets follow the new height.
    adContainerView->setHidden(height <= 0);
    if (const auto root = viewIfLoaded())
        root->setNeedsLayout();
}

void RootTabBarController::collapseAdContainer()
{
    resizeAdContainer(0);
}

void RootTabBarController::bannerDidReceiveAd(BannerAd& banner)
{
    // The slot follows the size the banner reports when its ad arrives.
    resizeAdContainer(banner.adSize().height);
}

void RootTabBarController::bannerDidFailToReceiveAd(BannerAd&, const ServiceError&)
{
    collapseAdContainer();
}

void RootTabBarController::adSizeWillChange(BannerAd&, AdSize size)
{
    // The slot follows the new height as soon as the banner announces it.
    resizeAdContainer(size.height);
}

} // namespace velomi
