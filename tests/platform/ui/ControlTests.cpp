/*
 * Tests of Control touch tracking and action dispatch, Button title colour and configured layout,
 * and the recording of haptic generator calls. The fixture puts a 100x50 control at (100, 100) in
 * a 400x400 root and feeds touches through a TouchDispatcher on that root. It registers one action
 * per ControlEvent that appends a short name to log, so each test checks the order of events.
 * RecordingControl overrides setHighlighted and records each resulting state, so a test can see
 * every highlight change the base class makes.
 */
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/HapticRecorder.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ImpactFeedbackGenerator.h"
#include "platform/ui/Label.h"
#include "platform/ui/SelectionFeedbackGenerator.h"
#include "platform/ui/TouchDispatcher.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace velomi {
namespace {

// Records state changes through the overridable setter, as kit controls restyle there.
class RecordingControl : public Control {
public:
    static std::shared_ptr<RecordingControl> create()
    {
        return std::shared_ptr<RecordingControl>(new RecordingControl());
    }
    void setHighlighted(bool highlighted) override
    {
        // Calls the base first so that isHighlighted already holds the new state when it is
        // recorded.
        Control::setHighlighted(highlighted);
        highlights.push_back(isHighlighted());
    }
    std::vector<bool> highlights;
};

class ControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root->setFrame({ 0, 0, 400, 400 });
        control->setFrame({ 100, 100, 100, 50 });
        root->addSubview(control);
        // Each action copies its label into its own std::string before appending it to log.
        const std::pair<ControlEvent, const char*> events[] = {
            { ControlEvent::TouchDown, "down" },
            { ControlEvent::TouchDragEnter, "enter" },
            { ControlEvent::TouchDragExit, "exit" },
            { ControlEvent::TouchUpInside, "upInside" },
            { ControlEvent::TouchUpOutside, "upOutside" },
            { ControlEvent::TouchCancel, "cancel" },
            { ControlEvent::ValueChanged, "value" },
        };
        for (const auto& [event, name] : events)
            control->addAction(event, [this, name = std::string(name)] { log.push_back(name); });
    }

    std::shared_ptr<View> root = View::create();
    std::shared_ptr<RecordingControl> control = RecordingControl::create();
    // Built from root during member initialisation; root is declared earlier, so it already
    // exists.
    TouchDispatcher touches { root };
    std::vector<std::string> log;
};

TEST_F(ControlTest, TapSendsDownThenUpInside)
{
    // touchBegan returns the view that tracks the touch; (150, 120) lies inside the control's 100
    // to 200 by 100 to 150 frame.
    EXPECT_EQ(touches.touchBegan({ 150, 120 }, 0), control);
    EXPECT_TRUE(control->isHighlighted());
    touches.touchEnded({ 150, 120 }, 0.1);
    EXPECT_FALSE(control->isHighlighted());
    EXPECT_EQ(log, (std::vector<std::string> { "down", "upInside" }));
}

TEST_F(ControlTest, DraggingOutAndBackTogglesHighlightOnce)
{
    touches.touchBegan({ 150, 120 }, 0);
    touches.touchMoved({ 150, 130 }, 0.05); // still inside
    touches.touchMoved({ 150, 300 }, 0.1); // beyond the tracking margin
    touches.touchMoved({ 150, 310 }, 0.15);
    touches.touchMoved({ 150, 125 }, 0.2);
    touches.touchEnded({ 150, 125 }, 0.25);
    // Exit and enter each fire once, although two moves lie outside; highlights are true on down,
    // false on exit, true on re-entry and false at the end.
    EXPECT_EQ(log, (std::vector<std::string> { "down", "exit", "enter", "upInside" }));
    EXPECT_EQ(control->highlights, (std::vector<bool> { true, false, true, false }));
}

TEST_F(ControlTest, ReleaseOutsideAndCancelReportTheirEvents)
{
    touches.touchBegan({ 150, 120 }, 0);
    // (390, 390) lies outside the control, so the move sends exit and the release sends upOutside
    // instead of upInside.
    touches.touchMoved({ 390, 390 }, 0.1);
    touches.touchEnded({ 390, 390 }, 0.2);
    EXPECT_EQ(log, (std::vector<std::string> { "down", "exit", "upOutside" }));

    log.clear();
    touches.touchBegan({ 150, 120 }, 1);
    // Cancel clears the highlight and sends cancel instead of any up event.
    touches.touchCancelled();
    EXPECT_EQ(log, (std::vector<std::string> { "down", "cancel" }));
    EXPECT_FALSE(control->isHighlighted());
}

TEST_F(ControlTest, SeveralActionsPerEventRunInOrderAndCanBeRemoved)
{
    std::vector<int> order;
    // One action is registered for two events by or-ing ControlEvent values; here only the down
    // fires it.
    control->addAction(ControlEvent::TouchDown | ControlEvent::TouchDragEnter, [&] { order.push_back(1); });
    // The handle returned by addAction is what removeAction takes later.
    const auto second = control->addAction(ControlEvent::TouchUpInside, [&] { order.push_back(2); });
    control->addAction(ControlEvent::TouchUpInside, [&] { order.push_back(3); });
    touches.touchBegan({ 150, 120 }, 0);
    touches.touchEnded({ 150, 120 }, 0.1);
    EXPECT_EQ(order, (std::vector<int> { 1, 2, 3 }));

    control->removeAction(second);
    order.clear();
    // sendActions runs the remaining actions for the event in registration order without any
    // touch.
    control->sendActions(ControlEvent::TouchUpInside);
    EXPECT_EQ(order, (std::vector<int> { 3 }));
}

TEST_F(ControlTest, StateChangesFromCodeSendNoActions)
{
    control->setSelected(true);
    control->setHighlighted(true);
    control->setEnabled(false);
    EXPECT_TRUE(log.empty());
    // A disabled control does not track; the touch goes up the chain.
    control->setHighlighted(false);
    touches.touchBegan({ 150, 120 }, 0);
    touches.touchEnded({ 150, 120 }, 0.1);
    EXPECT_TRUE(log.empty());
    // The control is still disabled, yet a direct sendActions runs its actions.
    control->sendActions(ControlEvent::ValueChanged);
    EXPECT_EQ(log, std::vector<std::string> { "value" });
}

TEST_F(ControlTest, ActionMayRemoveTheControl)
{
    // Registered after the fixture's upInside logger, so it runs second; delivery has to cope with
    // the control leaving the tree partway through.
    control->addAction(ControlEvent::TouchUpInside, [this] { control->removeFromSuperview(); });
    touches.touchBegan({ 150, 120 }, 0);
    touches.touchEnded({ 150, 120 }, 0.1);
    EXPECT_EQ(control->superview(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string> { "down", "upInside" }));
}

TEST(ButtonTest, TitleColourFollowsStateWithNormalFallback)
{
    auto button = Button::create();
    const Color normal(0.1, 0.2, 0.3);
    const Color highlighted(0.9, 0.1, 0.1);
    button->setTitle(QStringLiteral("Copy"));
    // With no colour set, the title uses the default ButtonStyle's customTitleColor.
    EXPECT_EQ(button->currentTitleColor(), ButtonStyle().customTitleColor);
    button->setTitleColor(normal);
    button->setTitleColor(highlighted, ControlStateFlag::Highlighted);
    EXPECT_EQ(button->titleLabel()->textColor(), normal);
    button->setHighlighted(true);
    EXPECT_EQ(button->titleLabel()->textColor(), highlighted);
    button->setSelected(true);
    // Selected and highlighted together gives the highlighted colour here, since no selected
    // colour is set; without the highlight it falls back to normal.
    EXPECT_EQ(button->currentTitleColor(), highlighted);
    button->setHighlighted(false);
    EXPECT_EQ(button->currentTitleColor(), normal);
}

TEST(ButtonTest, PlainConfigurationSizesContentWithInsetsAndPadding)
{
    auto button = Button::create();
    auto configuration = ButtonConfiguration::plain();
    configuration.title = QStringLiteral("Copy");
    configuration.image = Image::systemNamed(QStringLiteral("doc.on.doc"));
    ASSERT_TRUE(configuration.image);
    configuration.imagePadding = 8;
    configuration.preferredSymbolConfigurationForImage = SymbolConfiguration { 13, FontWeight::Bold };
    configuration.contentInsets = { 13, 12, 13, 12 };
    configuration.titleFont = Font::system(15, FontWeight::Bold);
    button->setConfiguration(configuration);
    button->setTintColor(Color(0, 0.5, 0));

    const Size title = button->titleLabel()->sizeThatFits({});
    const Size image = button->imageView()->sizeThatFits({});
    EXPECT_EQ(button->titleLabel()->font(), Font::system(15, FontWeight::Bold));
    EXPECT_EQ(button->imageView()->tintColor(), Color(0, 0.5, 0));
    // Without a title colour of its own, a configured title takes the tint.
    EXPECT_EQ(button->currentTitleColor(), Color(0, 0.5, 0));
    const LayoutSize size = button->intrinsicContentSize();
    // Width is the 12-point leading inset, image, 8-point padding, title and 12-point trailing
    // inset; height is the 13-point insets around the taller of image and title.
    EXPECT_DOUBLE_EQ(size.width, 12 + image.width + 8 + title.width + 12);
    EXPECT_DOUBLE_EQ(size.height, 13 + std::max(image.height, title.height) + 13);

    button->setFrame({ 0, 0, size.width + 40, size.height });
    button->layoutIfNeeded();
    // The frame is 40 wider than the content, so the centred group starts 20 past the leading
    // inset.
    EXPECT_DOUBLE_EQ(button->imageView()->frame().x(), 12 + 20);
    EXPECT_DOUBLE_EQ(button->titleLabel()->frame().x(), 12 + 20 + image.width + 8);

    // Right to left puts the image on the right, still centred as a group.
    button->setSemanticContentAttribute(SemanticContentAttribute::ForceRightToLeft);
    button->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(button->titleLabel()->frame().x(), 12 + 20);
    // Right to left reverses the order: title first, then the padding, then the image.
    EXPECT_DOUBLE_EQ(button->imageView()->frame().x(), 12 + 20 + title.width + 8);

    // The title follows a later tint change from above.
    auto parent = View::create();
    parent->addSubview(button);
    parent->setTintColor(Color(0.5, 0, 0.5));
    // Clearing the button's own tint makes it inherit the parent's, and the title colour follows.
    button->setTintColor(std::nullopt);
    EXPECT_EQ(button->titleLabel()->textColor(), Color(0.5, 0, 0.5));
}

TEST(HapticsTest, GeneratorsRecordTheirCalls)
{
    // The recorder's counts are read through static calls, so they are cleared before counting.
    HapticRecorder::clear();
    ImpactFeedbackGenerator light(ImpactFeedbackGenerator::Style::Light);
    light.impactOccurred();
    SelectionFeedbackGenerator selection;
    selection.selectionChanged();
    selection.selectionChanged();
    // Impacts are counted by style name; no prepare call was made, so ImpactPrepared stays at
    // zero.
    EXPECT_EQ(HapticRecorder::count(HapticRecorder::Kind::Impact, QStringLiteral("light")), 1);
    EXPECT_EQ(HapticRecorder::count(HapticRecorder::Kind::Impact, QStringLiteral("medium")), 0);
    EXPECT_EQ(HapticRecorder::count(HapticRecorder::Kind::SelectionChanged), 2);
    EXPECT_EQ(HapticRecorder::count(HapticRecorder::Kind::ImpactPrepared), 0);
}

} // namespace
} // namespace velomi
