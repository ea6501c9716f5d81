#pragma once

#include "platform/controllers/TabBarController.h"

#include <memory>

namespace velomi {

class FloatingTabBar;
class ScrollView;

// The root of every window: three tabs (send, library, settings), each in a navigation
// controller, behind the floating tab bar; the system tab bar stays hidden. It lifts every
// tab's bottom safe area above the bar (or the banner slot while that shows), publishes the
// toast's bottom inset, and scrolls a tab back to its top when its bar item is tapped.
class RootTabBarController : public TabBarController {
public:
    static std::shared_ptr<RootTabBarController> create();

    // Selects the tab and moves the bar's selection along; no scrolling, no haptic.
    void setSelectedIndex(int index) override;

    [[nodiscard]] const std::shared_ptr<View>& adContainerView() const { return m_adContainerView; }
    [[nodiscard]] const std::shared_ptr<FloatingTabBar>& floatingTabBar() const { return m_floatingTabBar; }

    // The first scroll view of the tree, depth first and pre-order; nullptr when there is none.
    static std::shared_ptr<ScrollView> firstScrollView(const std::shared_ptr<View>& view);
    // Scrolls the top screen of `controller` (a navigation controller's top, else itself) back
    // to its top.
    static void scrollToTop(const std::shared_ptr<ViewController>& controller);

protected:
    RootTabBarController();

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    static std::shared_ptr<ViewController> makeTab(
        const std::shared_ptr<ViewController>& root, const QString& title, const QString& symbolName);
    std::vector<std::shared_ptr<ViewController>> makeTabs();
    static std::shared_ptr<ViewController> makeSendScreen();
    void installFloatingTabBar();
    void handleTabSelection(int index);
    void updateChildSafeAreaInsets();
    void publishToastBottomInset();
    // The banner slot's call sites; the slot stays hidden until advertising is in place.
    void installAdContainer();
    void loadBannerIfNeeded();

    std::shared_ptr<View> m_adContainerView;
    std::shared_ptr<FloatingTabBar> m_floatingTabBar;
};

} // namespace velomi
