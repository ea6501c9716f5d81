/*
 * Tests of view animation run on a test clock: View::animate sets model values at once,
 * presentation values move toward them as the clock advances, and a completion callback reports
 * whether the animation finished or was cut short. The fixture installs the TestClock on Animator
 * in SetUp and clears it in TearDown, so time only moves when a test calls advance. record()
 * returns a callback that appends each completion flag to completions. Further tests cover delays
 * and curves, interruption, removal from the tree, suppressed changes, constraint-driven layout
 * and per-tree accessibility settings.
 */
#include "platform/foundation/TestClock.h"
#include "platform/ui/Animator.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>
#include <vector>

namespace velomi {
namespace {

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before any animate call; TearDown passes nullptr so later tests do not keep
        // this clock.
        Animator::useTestClock(clock);
        root->setFrame({ 0, 0, 400, 400 });
        root->addSubview(view);
        view->setFrame({ 0, 0, 100, 100 });
    }
    void TearDown() override { Animator::useTestClock(nullptr); }

    std::shared_ptr<TestClock> clock = TestClock::create();
    std::shared_ptr<View> root = View::create();
    std::shared_ptr<View> view = View::create();
    std::vector<bool> completions;
    // Each call returns a new callback capturing this, so completions lists the flags in the order
    // they fired.
    std::function<void(bool)> record()
    {
        return [this](bool finished) { completions.push_back(finished); };
    }
};

TEST_F(AnimationTest, ModelChangesAtOnceAndPresentationReachesIt)
{
    View::animate(
        0.25, 0, AnimationCurve::Linear,
        [&] {
            view->setAlpha(0);
            view->setTransform(AffineTransform::translation(0, 16));
        },
        record());
    // The model already holds the target, while the presentation still shows the starting alpha of
    // 1.
    EXPECT_DOUBLE_EQ(view->alpha(), 0);
    EXPECT_DOUBLE_EQ(view->presentationAlpha(), 1);
    EXPECT_TRUE(completions.empty());

    clock->advance(0.125);
    // Half of the 0.25 s duration on a linear curve: alpha 1 to 0 gives 0.5, and ty 0 to 16 gives
    // 8.
    EXPECT_NEAR(view->presentationAlpha(), 0.5, 1e-9);
    EXPECT_NEAR(view->presentationTransform().ty, 8, 1e-9);
    EXPECT_TRUE(completions.empty());

    clock->advance(0.125);
    EXPECT_DOUBLE_EQ(view->presentationAlpha(), 0);
    EXPECT_EQ(view->presentationTransform(), AffineTransform::translation(0, 16));
    EXPECT_EQ(completions, std::vector<bool> { true });
    EXPECT_FALSE(view->hasRunningAnimations());
}

TEST_F(AnimationTest, DelayHoldsTheOldValueAndCurvesShapeProgress)
{
    View::animate(
        0.2, 0.1, AnimationCurve::EaseInOut,
        [&] {
            view->setCenter({ 250, 50 });
        },
        record());
    clock->advance(0.1);
    // At the end of the 0.1 s delay the presentation still shows the old center x of 50, the
    // middle of the 100-wide frame at x 0.
    EXPECT_DOUBLE_EQ(view->presentationCenter().x, 50);
    clock->advance(0.05);
    // A quarter of the way in time is less than a quarter of the distance on an ease-in-out.
    const double x = view->presentationCenter().x;
    EXPECT_GT(x, 50);
    EXPECT_LT(x, 100);
    // 0.1 + 0.05 + 0.15 is 0.3 s, the delay plus the 0.2 s duration, so the center has reached
    // 250.
    clock->advance(0.15);
    EXPECT_DOUBLE_EQ(view->presentationCenter().x, 250);
    EXPECT_EQ(completions, std::vector<bool> { true });
}

TEST_F(AnimationTest, NewAnimationStartsFromWhatIsOnScreenAndInterruptsTheOld)
{
    std::vector<bool> first, second;
    View::animate(
        0.14, 0, AnimationCurve::Linear, [&] { view->setTransform(AffineTransform::scale(0.9, 0.9)); },
        [&](bool finished) { first.push_back(finished); });
    clock->advance(0.07);
    const double midScale = view->presentationTransform().a;
    // Half of 0.14 s on a linear curve takes scale a from 1 halfway to 0.9, giving 0.95.
    EXPECT_NEAR(midScale, 0.95, 1e-9);

    View::animate(
        0.14, 0, AnimationCurve::Linear, [&] { view->setTransform(AffineTransform::identity()); },
        [&](bool finished) { second.push_back(finished); });
    // The second animation starts from the on-screen 0.95, not from the old target 0.9, so nothing
    // jumps.
    EXPECT_NEAR(view->presentationTransform().a, midScale, 1e-9);
    // A zero advance is enough to deliver the interrupted animation's completion, which reports
    // false.
    clock->advance(0);
    EXPECT_EQ(first, std::vector<bool> { false });
    clock->advance(0.07);
    // Halfway from midScale to the identity scale of 1, again linear.
    EXPECT_NEAR(view->presentationTransform().a, (midScale + 1) / 2, 1e-9);
    clock->advance(0.07);
    EXPECT_EQ(view->presentationTransform(), AffineTransform::identity());
    EXPECT_EQ(second, std::vector<bool> { true });
}

TEST_F(AnimationTest, RemovingTheViewEndsItsAnimationsUnfinished)
{
    auto child = View::create();
    view->addSubview(child);
    View::animate(
        0.25,
        [&] {
            view->setAlpha(0);
            child->setBackgroundColor(Color(1, 0, 0));
        },
        record());
    clock->advance(0.1);
    // Removing the view mid-animation ends the animations of the view and of its subview;
    // presentation jumps to the model values and the completion reports false on the next tick.
    view->removeFromSuperview();
    EXPECT_FALSE(child->hasRunningAnimations());
    EXPECT_EQ(child->presentationBackgroundColor(), std::optional<Color>(Color(1, 0, 0)));
    EXPECT_DOUBLE_EQ(view->presentationAlpha(), 0);
    clock->advance(0);
    EXPECT_EQ(completions, std::vector<bool> { false });
}

TEST_F(AnimationTest, CompletionRunsOnceForTheWholeBlockAndNeverInline)
{
    View::animate(
        0.1,
        [&] {
            view->setAlpha(0.5);
            view->setCenter({ 10, 10 });
        },
        record());
    // A block that changes nothing still completes, on the next tick.
    View::animate(
        0.1, [] {}, record());
    // Neither completion runs inside animate; both wait for a clock tick.
    EXPECT_TRUE(completions.empty());
    clock->advance(0);
    // The empty block completes on the zero advance, and the two-property block completes once,
    // only after its 0.1 s.
    EXPECT_EQ(completions, std::vector<bool> { true });
    clock->advance(0.1);
    EXPECT_EQ(completions, (std::vector<bool> { true, true }));
}

TEST_F(AnimationTest, SettingAValueOutsideABlockCancelsItsAnimation)
{
    View::animate(
        0.25, [&] { view->setAlpha(0); }, record());
    clock->advance(0.1);
    // A plain set outside any block shows at once and cancels the running alpha animation.
    view->setAlpha(0.7);
    EXPECT_DOUBLE_EQ(view->presentationAlpha(), 0.7);
    clock->advance(0.5);
    EXPECT_EQ(completions, std::vector<bool> { false });
    EXPECT_DOUBLE_EQ(view->presentationAlpha(), 0.7);
}

TEST_F(AnimationTest, SuppressedChangesApplyAtOnce)
{
    View::animate(0.25, [&] {
        // Only the alpha inside the suppression closure jumps to 0.3; the center change in the
        // same outer block still animates, so x is still 50.
        View::performWithoutAnimation([&] { view->setAlpha(0.3); });
        view->setCenter({ 80, 80 });
    });
    EXPECT_DOUBLE_EQ(view->presentationAlpha(), 0.3);
    EXPECT_DOUBLE_EQ(view->presentationCenter().x, 50);
}

TEST_F(AnimationTest, ConstraintChangesAnimateThroughLayoutIfNeeded)
{
    view->setPinnedToFrame(false);
    auto height = view->heightAnchor().equalToConstant(100);
    LayoutConstraint::activate({
        view->topAnchor().equalTo(root->topAnchor()),
        view->leadingAnchor().equalTo(root->leadingAnchor()),
        view->widthAnchor().equalToConstant(100),
        height,
    });
    root->layoutIfNeeded();
    height.setConstant(200);
    // Calling layoutIfNeeded inside the block applies the new 200 height as an animated frame
    // change.
    View::animate(
        0.2, 0, AnimationCurve::Linear, [&] { root->layoutIfNeeded(); }, record());
    EXPECT_DOUBLE_EQ(view->frame().height(), 200);
    clock->advance(0.1);
    // Half of 0.2 s from 100 to 200 gives 150; y stays 0 because the top is tied to the root's
    // top.
    EXPECT_NEAR(view->presentationFrame().height(), 150, 1e-9);
    EXPECT_NEAR(view->presentationFrame().y(), 0, 1e-9);
    clock->advance(0.1);
    EXPECT_EQ(completions, std::vector<bool> { true });
}

TEST(AccessibilitySettingsTest, EveryViewOfATreeReadsItsRootsSettingsAndOthersTheDefaults)
{
    // Settings are set on the root only: the child reads them through the tree and sees later
    // changes to the shared object, while a view outside the tree and a removed child read the
    // defaults.
    auto settings = std::make_shared<AccessibilitySettings>();
    const auto root = View::create();
    const auto child = View::create();
    const auto loose = View::create();
    root->addSubview(child);
    root->setAccessibilitySettings(settings);
    EXPECT_FALSE(child->accessibilitySettings().reduceMotion);
    settings->reduceMotion = true;
    EXPECT_TRUE(child->accessibilitySettings().reduceMotion);
    EXPECT_TRUE(root->accessibilitySettings().reduceMotion);
    EXPECT_FALSE(loose->accessibilitySettings().reduceMotion);
    child->removeFromSuperview();
    EXPECT_FALSE(child->accessibilitySettings().reduceMotion);
}

} // namespace
} // namespace velomi
