#include "app/RootTabBarController.h"

#include "app/FloatingTabBar.h"
#include "app/PlaceholderViewController.h"
#include "app/TabShellInsets.h"
#include "kit/Toast.h"
#include "platform/controllers/NavigationController.h"
#include "platform/layout/LayoutConstraint.h"
#include "platform/layout/LayoutGuide.h"
#include "platform/ui/ScrollView.h"
#include "send/ViewController.h"

#include <QCoreApplication>

namespace velomi {

namespace {

struct TabEntry {
    const char* titleKey;
    const char* symbolName;
};

// The order is the tab index.
constexpr TabEntry kTabs[] = {
    { QT_TRANSLATE_NOOP("Localizable", "Send"), "paperplane" },
    { QT_TRANSLATE_NOOP("Localizable", "Velomi Texts"), "text.bubble" },
    { QT_TRANSLATE_NOOP("Localizable", "Settings"), "gearshape" },
};

QString localizedTitle(const TabEntry& tab)
{
    return QCoreApplication::translate("Localizable", tab.titleKey);
}

} // namespace

std::shared_ptr<RootTabBarController> RootTabBarController::create()
{
    return std::shared_ptr<RootTabBarController>(new RootTabBarController());
}

RootTabBarController::RootTabBarController()
    : TabBarController(TabBarStyle {})
    , m_adContainerView(View::create())
{
    // Shown only once a banner has loaded into it.
    m_adContainerView->setHidden(true);
}

void RootTabBarController::setSelectedIndex(int index)
{
    TabBarController::setSelectedIndex(index);
    if (m_floatingTabBar)
        m_floatingTabBar->selectItem(index);
}

void RootTabBarController::viewDidLoad()
{
    TabBarController::viewDidLoad();
    setViewControllers(makeTabs(), Animated::No);
    tabBar()->setHidden(true);
    installFloatingTabBar();
    // Needs the floating bar to sit on.
    installAdContainer();
}

void RootTabBarController::viewDidLayoutSubviews()
{
    TabBarController::viewDidLayoutSubviews();
    loadBannerIfNeeded();
    updateChildSafeAreaInsets();
    publishToastBottomInset();
}

std::shared_ptr<ViewController> RootTabBarController::makeTab(
    const std::shared_ptr<ViewController>& root, const QString& title, const QString& symbolName)
{
    auto navigation = NavigationController::create(root);
    navigation->setTabBarItem({ title, symbolName, symbolName + QStringLiteral(".fill") });
    return navigation;
}

std::vector<std::shared_ptr<ViewController>> RootTabBarController::makeTabs()
{
    const std::shared_ptr<ViewController> roots[] = {
        makeSendScreen(),
        PlaceholderViewController::create(localizedTitle(kTabs[1])),
        PlaceholderViewController::create(localizedTitle(kTabs[2])),
    };
    std::vector<std::shared_ptr<ViewController>> tabs;
    for (std::size_t i = 0; i < std::size(kTabs); ++i)
        tabs.push_back(makeTab(roots[i], localizedTitle(kTabs[i]), QString::fromLatin1(kTabs[i].symbolName)));
    return tabs;
}

void RootTabBarController::installFloatingTabBar()
{
    std::vector<FloatingTabBar::Item> items;
    for (const TabEntry& tab : kTabs)
        items.push_back({ localizedTitle(tab), QString::fromLatin1(tab.symbolName) });
    auto bar = FloatingTabBar::create(items);
    bar->onSelect = [weak = std::weak_ptr<RootTabBarController>(
                         std::static_pointer_cast<RootTabBarController>(shared_from_this()))](int index) {
        if (const auto self = weak.lock())
            self->handleTabSelection(index);
    };
    const auto root = view();
    bar->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(bar);
    LayoutConstraint::activate({
        bar->leadingAnchor().equalTo(root->leadingAnchor(), TabShellInsets::barSideMargin),
        bar->trailingAnchor().equalTo(root->trailingAnchor(), -TabShellInsets::barSideMargin),
        bar->bottomAnchor().equalTo(
            root->safeAreaLayoutGuide()->bottomAnchor(), -TabShellInsets::barBottomMargin),
    });
    m_floatingTabBar = std::move(bar);
}

void RootTabBarController::handleTabSelection(int index)
{
    // The tap has restyled the bar already.
    TabBarController::setSelectedIndex(index);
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
    if (const auto scrollView = firstScrollView(top->view()))
        scrollView->setContentOffset({ 0, -scrollView->adjustedContentInset().top }, false);
}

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
    if (!root || !m_floatingTabBar)
        return;
    const View& anchor
        = m_adContainerView->isHidden() ? static_cast<const View&>(*m_floatingTabBar) : *m_adContainerView;
    const auto inset = TabShellInsets::childBottomInset(
        root->bounds().height(), anchor.frame().minY(), root->safeAreaInsets().bottom);
    if (!inset)
        return;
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
    if (!root || !m_floatingTabBar)
        return;
    // A shown banner is not counted: a toast may cover it.
    Toast::setBottomInset(
        TabShellInsets::toastBottomInset(root->bounds().height(), m_floatingTabBar->frame().minY()));
}

std::shared_ptr<ViewController> RootTabBarController::makeSendScreen()
{
    return send::ViewController::create();
}

void RootTabBarController::installAdContainer() { }

void RootTabBarController::loadBannerIfNeeded() { }

} // namespace velomi
