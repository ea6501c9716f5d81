/*
 * Checks the floating tab bar built from three title and icon pairs: which item is drawn and
 * announced as selected, how a user's tap differs from selection set by code, and how layout
 * divides the width and builds the height. The fixture records every index the bar reports through
 * onSelect and counts selection haptics through HapticRecorder. SetUp clears the recorder, so each
 * test's counts start at zero.
 */
#include "app/FloatingTabBar.h"
#include "app/TabItemView.h"
#include "kit/Theme.h"
#include "platform/ui/HapticRecorder.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

namespace velomi {
namespace {

class FloatingTabBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // HapticRecorder is reached through static calls and keeps its counts between tests, so it
        // is cleared here before each one.
        HapticRecorder::clear();
        // Only taps are expected to reach this callback; SelectItemFromCodeIsSilent relies on it
        // staying empty.
        bar->onSelect = [this](int index) { selected.push_back(index); };
    }

    // The index of every item drawn as selected.
    std::vector<int> drawnSelected() const
    {
        std::vector<int> indices;
        for (const auto& item : bar->itemViews()) {
            // An item counts as selected only when its pill background, title colour and Selected
            // trait agree; the EXPECT_EQs below flag any item where the three drift apart, and
            // every item must carry the Button trait whether selected or not.
            const bool pill = item->pillView->backgroundColor() == std::optional<Color>(Theme::accentSoft());
            const bool title = item->titleLabel->textColor() == Theme::accentStrong();
            const bool traits = item->accessibilityTraits().contains(AccessibilityTrait::Selected);
            EXPECT_EQ(pill, title);
            EXPECT_EQ(pill, traits);
            EXPECT_TRUE(item->accessibilityTraits().contains(AccessibilityTrait::Button));
            // Indices come from each item's tag, so comparing with positions such as { 2 } also
            // checks that the tags follow the item order.
            if (pill)
                indices.push_back(item->tag());
        }
        return indices;
    }
    int haptics() const { return HapticRecorder::count(HapticRecorder::Kind::SelectionChanged); }

    // gtest builds a new fixture for each test, so every test starts from a fresh bar whose three
    // items have indices 0 to 2.
    std::shared_ptr<FloatingTabBar> bar = FloatingTabBar::create(
        { { "Send", "paperplane" }, { "Velomi Texts", "text.bubble" }, { "Settings", "gearshape" } });
    std::vector<int> selected;
};

TEST_F(FloatingTabBarTest, StartsOnTheFirstItemWithOneElementPerItem)
{
    ASSERT_EQ(bar->itemViews().size(), 3u);
    EXPECT_EQ(drawnSelected(), std::vector<int>({ 0 }));
    EXPECT_EQ(bar->itemViews()[1]->accessibilityLabel(), "Velomi Texts");
    EXPECT_TRUE(bar->itemViews()[1]->isAccessibilityElement());
    EXPECT_EQ(bar->itemViews()[2]->iconView->tintColor(), Theme::textTertiary());
}

TEST_F(FloatingTabBarTest, EveryTapRestylesTicksAndReports)
{
    // Tapping the item that is already selected still reports and ticks, which is why 0 appears in
    // selected and the haptic count reaches 2.
    bar->itemViews()[0]->sendActions(ControlEvent::TouchUpInside); // the selected one too
    bar->itemViews()[2]->sendActions(ControlEvent::TouchUpInside);
    EXPECT_EQ(selected, std::vector<int>({ 0, 2 }));
    EXPECT_EQ(haptics(), 2);
    // Taps record a selection-changed haptic with no prepare step recorded before it.
    EXPECT_EQ(HapticRecorder::count(HapticRecorder::Kind::SelectionPrepared), 0);
    EXPECT_EQ(bar->selectedIndex(), 2);
    EXPECT_EQ(drawnSelected(), std::vector<int>({ 2 }));
}

TEST_F(FloatingTabBarTest, SelectItemFromCodeIsSilent)
{
    bar->selectItem(0);
    bar->selectItem(1);
    EXPECT_EQ(drawnSelected(), std::vector<int>({ 1 }));
    // An index past the last item clears the drawn selection instead of being clamped or ignored.
    bar->selectItem(7); // no such item: nothing drawn selected
    EXPECT_TRUE(drawnSelected().empty());
    bar->selectItem(2);
    EXPECT_EQ(drawnSelected(), std::vector<int>({ 2 }));
    // None of the selectItem calls above reach onSelect or the haptics.
    EXPECT_TRUE(selected.empty());
    EXPECT_EQ(haptics(), 0);
}

TEST_F(FloatingTabBarTest, ItemsShareTheWidthAndTheHeightComesFromContent)
{
    auto root = View::create();
    root->setFrame(Rect(0, 0, 362, 300));
    bar->setPinnedToFrame(false);
    root->addSubview(bar);
    LayoutConstraint::activate({ bar->leadingAnchor().equalTo(root->leadingAnchor()),
        bar->trailingAnchor().equalTo(root->trailingAnchor()),
        bar->bottomAnchor().equalTo(root->bottomAnchor()) });
    root->layoutIfNeeded();

    const auto& items = bar->itemViews();
    // Worked numbers: 362 wide minus the 16 points the bar keeps at its sides leaves 346, so each
    // of the three items is about 115.33 wide.
    EXPECT_NEAR(items[0]->frame().width(), (362 - 16) / 3.0, 0.01);
    EXPECT_NEAR(items[0]->frame().width(), items[1]->frame().width(), 0.01);
    EXPECT_NEAR(items[1]->frame().width(), items[2]->frame().width(), 0.01);
    const double lineHeight = items[0]->titleLabel->frame().height();
    EXPECT_GT(lineHeight, 0);
    // Item height stacks 4, a 32-point row, 4, the title's line height and 4 more; a 16-point line
    // would give 60.
    EXPECT_NEAR(items[0]->frame().height(), 4 + 32 + 4 + lineHeight + 4, 0.01);
    // The bar adds 10 points above its items and 9 below them.
    EXPECT_NEAR(bar->frame().height(), 10 + items[0]->frame().height() + 9, 0.01);
    // The pill keeps a fixed 54-point width whatever width its item gets.
    EXPECT_NEAR(items[1]->pillView->frame().width(), 54, 0.01);
}

} // namespace
} // namespace velomi
