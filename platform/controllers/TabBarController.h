#pragma once

#include "platform/controllers/ViewController.h"
#include "platform/graphics/Color.h"

#include <vector>

namespace velomi {

class Button;

struct TabBarStyle {
    double barHeight = 49;
    Color barColor = Color(0.97, 0.97, 0.97, 0.94);
    Color unselectedColor = Color(0.56, 0.56, 0.58, 1);
    double itemTitleSize = 11;
    double itemImageSize = 18;
    double itemImagePadding = 4;
};

// Shows one of its controllers at a time. The system tab bar sits at the bottom with one item per
// controller (its tab bar item; identifiers "tab.0", "tab.1"...; a tap selects through
// setSelectedIndex) and can be hidden (the app draws its own); while it shows, the selected
// controller's content ends above it.
class TabBarController : public ViewController {
public:
    static std::shared_ptr<TabBarController> create(const TabBarStyle& style = {});

    [[nodiscard]] const std::vector<std::shared_ptr<ViewController>>& viewControllers() const
    {
        return m_tabs;
    }
    // Keeps the selected index when it is still valid, else selects the first tab.
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, Animated animated);

    // -1 without tabs.
    [[nodiscard]] virtual int selectedIndex() const { return m_selected; }
    // Shows the tab at `index` (out-of-range indices are ignored). Overrides call this base.
    virtual void setSelectedIndex(int index);
    [[nodiscard]] std::shared_ptr<ViewController> selectedViewController() const;

    [[nodiscard]] std::shared_ptr<View> tabBar();

    std::shared_ptr<ViewController> childForStatusBarStyle() const override
    {
        return selectedViewController();
    }
    std::shared_ptr<ViewController> childForKeyCommands() const override { return selectedViewController(); }
    // Ctrl+1… select a tab by its number, Ctrl+Page Up/Down the previous or next one (wrapping).
    bool performKeyCommand(const QKeyEvent& event) override;

protected:
    explicit TabBarController(const TabBarStyle& style);

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    void layoutSelected();
    void rebuildItems();
    void updateItemStates();

    TabBarStyle m_style;
    std::vector<std::shared_ptr<ViewController>> m_tabs;
    int m_selected = -1;
    std::shared_ptr<View> m_tabBar;
    std::vector<std::shared_ptr<Button>> m_items;
};

} // namespace velomi
