#pragma once

#include "platform/ui/View.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace velomi {

class BlurEffectView;
class ImageView;
class StackView;
class TabItemView;

// The tab bar the user sees: a blurred, washed capsule with one item per tab in equal widths,
// the selected one on a soft pill. A tap restyles, ticks a selection haptic and reports the
// index through onSelect; selectItem moves the selection from code without either. Its height
// comes from its content.
class FloatingTabBar : public View {
public:
    struct Item {
        QString title;
        // A system symbol.
        QString imageName;
    };

    static std::shared_ptr<FloatingTabBar> create(const std::vector<Item>& items);

    // Called after every tap, also on the selected item. Hold the owner weakly in it.
    std::function<void(int index)> onSelect;

    [[nodiscard]] int selectedIndex() const { return m_selectedIndex; }
    // No haptic, no onSelect; nothing when `index` is already selected. An index that no item
    // has leaves every item unselected.
    void selectItem(int index);

    [[nodiscard]] const std::vector<std::shared_ptr<TabItemView>>& itemViews() const { return m_itemViews; }
    const std::shared_ptr<BlurEffectView> blurView;
    const std::shared_ptr<View> washView;
    const std::shared_ptr<StackView> stackView;

protected:
    FloatingTabBar();

private:
    void build(const std::vector<Item>& items);
    void itemTapped(int tag);
    void applySelectionStyle();

    int m_selectedIndex = 0;
    std::vector<std::shared_ptr<TabItemView>> m_itemViews;
};

} // namespace velomi
