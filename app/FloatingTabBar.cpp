/*
 * Builds the floating tab bar's view tree: a rounded, shadowed layer holding a blur view and a
 * translucent white wash that both fill the bar, and above them a horizontal stack of one
 * TabItemView per item, inset from the edges. Each item's tag is its position, and its tap reaches
 * itemTapped through a weak reference, which records the index, restyles the items, plays a
 * selection haptic and calls onSelect. build, selectItem and taps all end in applySelectionStyle,
 * the one place items learn whether they are selected, so the starting index 0 selects the first
 * item as soon as build finishes.
 */
#include "app/FloatingTabBar.h"

#include "app/TabItemView.h"
#include "kit/Theme.h"
#include "platform/graphics/Layer.h"
#include "platform/layout/LayoutConstraint.h"
#include "platform/ui/BlurEffectView.h"
#include "platform/ui/SelectionFeedbackGenerator.h"
#include "platform/ui/StackView.h"

namespace velomi {

namespace {

// Points and alpha values for the capsule; one cornerRadius serves the bar's layer, the blur and
// the wash so their curves match.
struct FloatingTabBarStyle {
    double cornerRadius = 26;
    double shadowOpacity = 0.14;
    Size shadowOffset { 0, 6 };
    double shadowRadius = 15;
    double washAlpha = 0.72;
    double washBorderAlpha = 0.7;
    double washBorderWidth = 1;
    // 10 and 9, not equal: the titles' descenders make the bottom look deeper otherwise.
    double stackTop = 10;
    double stackBottom = 9;
    double stackSide = 8;
};
constexpr FloatingTabBarStyle kStyle;

} // namespace

std::shared_ptr<FloatingTabBar> FloatingTabBar::create(const std::vector<Item>& items)
{
    auto bar = std::shared_ptr<FloatingTabBar>(new FloatingTabBar());
    bar->build(items);
    return bar;
}

FloatingTabBar::FloatingTabBar()
    : blurView(BlurEffectView::create(BlurEffectStyle::SystemUltraThinMaterialLight))
    , washView(View::create())
    , stackView(StackView::create())
{
    // Its items are read out as tabs.
    setAccessibilityTraits(AccessibilityTrait::TabBar);
}

void FloatingTabBar::build(const std::vector<Item>& items)
{
    Layer& bar = *layer();
    bar.setCornerRadius(kStyle.cornerRadius);
    bar.setShadowColor(Theme::ink());
    bar.setShadowOpacity(kStyle.shadowOpacity);
    bar.setShadowOffset(kStyle.shadowOffset);
    bar.setShadowRadius(kStyle.shadowRadius);

    blurView->layer()->setCornerRadius(kStyle.cornerRadius);
    // Clipping is set on the blur, not on the bar, whose layer carries the shadow.
    blurView->setClipsToBounds(true);

    washView->setBackgroundColor(Color::white().withAlpha(kStyle.washAlpha));
    washView->layer()->setCornerRadius(kStyle.cornerRadius);
    washView->layer()->setBorderWidth(kStyle.washBorderWidth);
    washView->layer()->setBorderColor(Color::white().withAlpha(kStyle.washBorderAlpha));

    stackView->setAxis(LayoutAxis::Horizontal);
    stackView->setDistribution(StackDistribution::FillEqually);

    // The order of addSubview sets the stacking: blur at the back, wash over it, items on top;
    // constraints below place all three.
    for (const auto& view : std::initializer_list<std::shared_ptr<View>> { blurView, washView, stackView }) {
        view->setPinnedToFrame(false);
        addSubview(view);
    }
    for (const auto& background : std::initializer_list<std::shared_ptr<View>> { blurView, washView })
        LayoutConstraint::activate({
            background->topAnchor().equalTo(topAnchor()),
            background->bottomAnchor().equalTo(bottomAnchor()),
            background->leadingAnchor().equalTo(leadingAnchor()),
            background->trailingAnchor().equalTo(trailingAnchor()),
        });
    // Bottom and trailing offsets are negative because they measure inward from those edges; the
    // bar's height is thus 10 + 9 = 19 points plus the items' height.
    LayoutConstraint::activate({
        stackView->topAnchor().equalTo(topAnchor(), kStyle.stackTop),
        stackView->bottomAnchor().equalTo(bottomAnchor(), -kStyle.stackBottom),
        stackView->leadingAnchor().equalTo(leadingAnchor(), kStyle.stackSide),
        stackView->trailingAnchor().equalTo(trailingAnchor(), -kStyle.stackSide),
    });

    // The bar owns the items and their actions, so a strong capture here would keep the bar alive
    // through its own children.
    const std::weak_ptr<FloatingTabBar> weak = weakAs<FloatingTabBar>();
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto item = TabItemView::create(items[i].title, items[i].imageName);
        // The tag is the item's position: three items get 0, 1 and 2, the values onSelect reports.
        const int tag = static_cast<int>(i);
        item->setTag(tag);
        item->addAction(ControlEvent::TouchUpInside, [weak, tag] {
            if (const auto self = weak.lock())
                self->itemTapped(tag);
        });
        stackView->addArrangedSubview(item);
        m_itemViews.push_back(std::move(item));
    }
    applySelectionStyle();
}

void FloatingTabBar::selectItem(int index)
{
    if (index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    applySelectionStyle();
}

void FloatingTabBar::itemTapped(int tag)
{
    // onSelect may release the last other owner of the bar; this reference keeps it alive until
    // the method returns.
    const auto keepAlive = sharedAs<FloatingTabBar>();
    // Unlike selectItem there is no equality check: a tap on the selected item restyles again and
    // still calls onSelect.
    m_selectedIndex = tag;
    applySelectionStyle();
    SelectionFeedbackGenerator().selectionChanged();
    // Copied so the callback can replace onSelect while it runs.
    if (auto callback = onSelect)
        callback(tag);
}

// An index outside 0 to count minus one matches no item, so every item is styled unselected.
void FloatingTabBar::applySelectionStyle()
{
    for (std::size_t i = 0; i < m_itemViews.size(); ++i)
        m_itemViews[i]->applySelected(static_cast<int>(i) == m_selectedIndex);
}

} // namespace velomi
