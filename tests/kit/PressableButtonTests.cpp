/*
 * Drives PressableButton through a TouchDispatcher on KitClockTest's virtual clock. The checks
 * cover the 0.97 press scale, the 0.14-second animations between the model and presentation
 * transforms, and one light impact per tap. They also cover the cancel sent on disabling, reduce
 * motion and the enlarged hit area. GradientButton and ButtonStyle tests inspect rendered pixels,
 * layers and configurations and need no clock. Each fixture test starts with the button at (100,
 * 100, 120, 40) in a 400 × 400 root.
 */
#include "kit/ButtonStyle.h"
#include "kit/GradientButton.h"
#include "kit/PressableButton.h"
#include "kit/Theme.h"
#include "platform/graphics/Layer.h"
#include "platform/ui/TouchDispatcher.h"
#include "tests/kit/KitClock.h"
#include "tests/support/RenderProbe.h"

#include <gtest/gtest.h>

namespace velomi {
namespace {

using test::pixelNear;

// Counts only light impacts, so other haptic kinds do not move the checks.
int lightImpacts()
{
    return HapticRecorder::count(HapticRecorder::Kind::Impact, QStringLiteral("light"));
}

class PressableButtonTest : public test::KitClockTest {
protected:
    void SetUp() override
    {
        KitClockTest::SetUp();
        // The root carries the fixture's settings so that setReduceMotion changes what the button
        // sees mid-test.
        m_root->setAccessibilitySettings(m_accessibility);
        m_root->setFrame({ 0, 0, 400, 400 });
        m_button->setFrame({ 100, 100, 120, 40 });
        m_root->addSubview(m_button);
        m_root->layoutIfNeeded();
    }

    // The model transform's a component: the target scale, set as soon as the touch lands.
    double scale() const { return m_button->transform().a; }
    // The value the animation shows at the current virtual time.
    double shownScale() const { return m_button->presentationTransform().a; }

    std::shared_ptr<View> m_root = View::create();
    std::shared_ptr<PressableButton> m_button = PressableButton::create();
    // Declared after m_root, so the dispatcher is built from an already created root; members
    // initialise in declaration order.
    TouchDispatcher m_touches { m_root };
};

TEST_F(PressableButtonTest, DragOutAndBackThenReleaseInsideGivesOneLightImpact)
{
    int taps = 0;
    m_button->addAction(ControlEvent::TouchUpInside, [&] { ++taps; });

    m_touches.touchBegan({ 160, 120 }, 0);
    EXPECT_EQ(scale(), 0.97);
    advance(0.07);
    // Half of the 0.14-second animation has passed, so the shown scale lies strictly between 0.97
    // and 1.
    EXPECT_GT(shownScale(), 0.97);
    EXPECT_LT(shownScale(), 1);
    advance(0.07);
    EXPECT_DOUBLE_EQ(shownScale(), 0.97);

    // (160, 300) is far below the button's 100 to 140 band, so the target scale goes back to 1 at
    // once; moving back inside restores 0.97.
    m_touches.touchMoved({ 160, 300 }, 0.2);
    EXPECT_EQ(scale(), 1);
    m_touches.touchMoved({ 160, 120 }, 0.3);
    EXPECT_EQ(scale(), 0.97);
    m_touches.touchEnded({ 160, 120 }, 0.4);
    EXPECT_EQ(scale(), 1);
    advance(0.14);
    EXPECT_DOUBLE_EQ(shownScale(), 1);

    EXPECT_EQ(lightImpacts(), 1);
    // A single entry overall shows no prepare or other haptic was recorded with the impact.
    EXPECT_EQ(HapticRecorder::entries().size(), 1u) << "fired without being prepared";
    EXPECT_EQ(taps, 1);
}

TEST_F(PressableButtonTest, DisabledMidPressItSpringsBackAndTheReleaseDoesNothing)
{
    int taps = 0;
    int cancels = 0;
    m_button->addAction(ControlEvent::TouchUpInside, [&] { ++taps; });
    m_button->addAction(ControlEvent::TouchCancel, [&] { ++cancels; });

    m_touches.touchBegan({ 160, 120 }, 0);
    advance(0.14);
    EXPECT_DOUBLE_EQ(shownScale(), 0.97);
    // Disabling mid-press sends one TouchCancel and drops the highlight; the later release then
    // yields no tap and no impact.
    m_button->setEnabled(false);
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(m_button->isHighlighted());
    EXPECT_EQ(scale(), 1);
    advance(0.14);
    EXPECT_DOUBLE_EQ(shownScale(), 1);

    m_touches.touchEnded({ 160, 120 }, 0.4);
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(lightImpacts(), 0);

    // Switching it off again, or off while idle, sends nothing.
    m_button->setEnabled(true);
    m_button->setEnabled(false);
    EXPECT_EQ(cancels, 1);
}

TEST_F(PressableButtonTest, ReleaseOutsideGivesNoImpact)
{
    m_touches.touchBegan({ 160, 120 }, 0);
    m_touches.touchMoved({ 160, 300 }, 0.1);
    m_touches.touchEnded({ 160, 300 }, 0.2);
    EXPECT_EQ(scale(), 1);
    EXPECT_EQ(lightImpacts(), 0);
}

TEST_F(PressableButtonTest, UnderReduceMotionThePressDoesNotScaleButTheReleaseStillAnimates)
{
    setReduceMotion(true);
    m_touches.touchBegan({ 160, 120 }, 0);
    EXPECT_EQ(scale(), 1);
    // With no running animation the press changed nothing, rather than running an animation to the
    // same scale.
    EXPECT_FALSE(m_button->hasRunningAnimations());
    m_touches.touchEnded({ 160, 120 }, 0.1);
    EXPECT_EQ(lightImpacts(), 1);

    // Reduce motion coming on mid-press: the way back still animates.
    setReduceMotion(false);
    m_touches.touchBegan({ 160, 120 }, 1);
    advance(0.14);
    // Turned on after the button has shrunk: the release still animates back from 0.97, checked
    // half way at 0.07 seconds.
    setReduceMotion(true);
    m_touches.touchEnded({ 160, 120 }, 1.2);
    EXPECT_EQ(scale(), 1);
    advance(0.07);
    EXPECT_GT(shownScale(), 0.97);
    EXPECT_LT(shownScale(), 1);
}

TEST_F(PressableButtonTest, SmallButtonsAnswerInA44PointBand)
{
    auto small = PressableButton::create();
    small->setFrame({ 300, 300, 30, 30 });
    m_root->addSubview(small);
    m_root->layoutIfNeeded();
    // The 30-point button grows by 7 to the left: 300 − 7 = 293 hits, 292 misses.
    EXPECT_EQ(m_root->hitTest({ 293, 315 }), small);
    EXPECT_NE(m_root->hitTest({ 292, 315 }), small);
    // 120 × 40: 2 points above and below, nothing at the sides.
    EXPECT_EQ(m_root->hitTest({ 160, 98 }), m_button);
    EXPECT_NE(m_root->hitTest({ 160, 97.5 }), m_button);
    EXPECT_NE(m_root->hitTest({ 99.5, 120 }), m_button);
}

TEST(GradientButton, PaintsTheSignalGradientWithRoundedCornersAndABlueShadow)
{
    auto canvas = View::create();
    canvas->setFrame({ 0, 0, 200, 100 });
    canvas->setBackgroundColor(Color::white());
    auto button = GradientButton::create();
    button->setFrame({ 20, 20, 160, 50 });
    canvas->addSubview(button);
    const QImage image = test::renderTree(*canvas, { 200, 100 });

    // Rows 20 and 69 are the button's top and bottom rows, where the two gradient colours show.
    EXPECT_TRUE(pixelNear(image, { 100, 20 }, Theme::accentBright(), 4));
    EXPECT_TRUE(pixelNear(image, { 100, 69 }, Theme::accent(), 4));
    // Outside the 14-point corner, inside the straight edge.
    const QColor corner = image.pixelColor(21, 21);
    EXPECT_GT(corner.red(), 200) << test::describe(corner);
    EXPECT_TRUE(pixelNear(image, { 40, 45 }, test::blended(Theme::accentBright(), Theme::accent(), 0.5), 6));
    // The shadow falls 8 points down, tinted blue.
    const QColor shadow = image.pixelColor(100, 74);
    // Row 74 is 4 points below the bottom edge at 70, inside the offset shadow; row 14, 6 points
    // above the top, must be lighter.
    EXPECT_LT(shadow.red(), 245) << test::describe(shadow);
    EXPECT_GT(shadow.blue(), shadow.red()) << test::describe(shadow);
    const QColor above = image.pixelColor(100, 14);
    EXPECT_GT(above.red(), shadow.red()) << "the shadow lies below";
}

TEST(GradientButton, GradientFollowsSizeAndALaterCornerRadius)
{
    auto button = GradientButton::create();
    button->setFrame({ 0, 0, 100, 40 });
    button->layoutIfNeeded();
    const auto gradient = button->layer()->sublayerNamed(Theme::kSignalGradientName);
    ASSERT_TRUE(gradient);
    EXPECT_EQ(gradient->cornerRadius(), 14);
    EXPECT_EQ(button->layer()->shadowOpacity(), 0.28);

    // The radius is set on the button's layer after creation; the next layout must copy it to the
    // same gradient sublayer rather than a new one.
    button->layer()->setCornerRadius(20);
    button->setFrame({ 0, 0, 140, 50 });
    button->layoutIfNeeded();
    EXPECT_EQ(button->layer()->sublayerNamed(Theme::kSignalGradientName), gradient);
    EXPECT_EQ(gradient->cornerRadius(), 20);
    EXPECT_EQ(gradient->frame(), (Rect { 0, 0, 140, 50 }));
}

TEST(ButtonStyle, PlainConfigurationWithBoldTitleAndOptionalSymbol)
{
    auto button = Button::create();
    applyButtonStyle(*button, QStringLiteral("Copy"), QStringLiteral("doc.on.doc"));
    ASSERT_TRUE(button->configuration());
    const ButtonConfiguration& c = *button->configuration();
    EXPECT_EQ(c.title, QStringLiteral("Copy"));
    EXPECT_TRUE(c.image);
    EXPECT_EQ(c.imagePadding, 8);
    EXPECT_EQ(c.preferredSymbolConfigurationForImage, (SymbolConfiguration { 13, FontWeight::Bold }));
    EXPECT_EQ(c.contentInsets, (DirectionalEdgeInsets { 13, 12, 13, 12 }));
    EXPECT_EQ(c.titleFont, Theme::font(15, FontWeight::Bold));

    // Restyling without a symbol must clear the image left by the first call.
    applyButtonStyle(*button, QStringLiteral("Close"));
    EXPECT_FALSE(button->configuration()->image);
}

TEST(ButtonStyle, SoftButtonIsAPressableOnTheSoftAccent)
{
    auto soft = makeSoftButton(QStringLiteral("Copy"), QStringLiteral("doc.on.doc"));
    EXPECT_EQ(soft->titleColor(ControlState::normal()), Theme::accentStrong());
    EXPECT_EQ(soft->tintColor(), Theme::accentStrong());
    EXPECT_EQ(soft->pressScale(), 0.97);

    auto canvas = View::create();
    canvas->setFrame({ 0, 0, 160, 80 });
    canvas->setBackgroundColor(Color::white());
    soft->setFrame({ 10, 10, 140, 60 });
    canvas->addSubview(soft);
    const QImage image = test::renderTree(*canvas, { 160, 80 });
    // (14, 40) sits 4 points in from the left edge at 10, on the straight side, clear of the
    // corners.
    EXPECT_TRUE(pixelNear(image, { 14, 40 }, Theme::accentSoft()));
    EXPECT_TRUE(pixelNear(image, { 11, 11 }, Color::white(), 8)) << "14-point corner";
    EXPECT_TRUE(pixelNear(image, { 14, 14 }, Theme::accentSoft(), 8));
}

} // namespace
} // namespace velomi
