/*
 * Checks Toast against a 390×844 white host on the kit test clock, with every accessibility
 * announcement recorded. The tests cover placement above the host tree's overlay bottom inset (100
 * by default), read when the toast is shown. They also cover the slide-up entrance, hold and fade
 * timings, replacement and reduce-motion behaviour, one-line truncation, and pass-through of
 * touches. Rendering checks confirm the dark rounded pill, its shadow and its white checkmark.
 */
#include "kit/Theme.h"
#include "kit/Toast.h"
#include "platform/foundation/WorkItem.h"
#include "platform/graphics/Layer.h"
#include "platform/ui/AccessibilityNotifications.h"
#include "platform/ui/Label.h"
#include "tests/kit/KitClock.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RenderProbe.h"

#include <gtest/gtest.h>

namespace velomi {
namespace {

using test::pixelNear;

class ToastTest : public test::KitClockTest {
protected:
    void SetUp() override
    {
        KitClockTest::SetUp();
        m_host->setAccessibilitySettings(m_accessibility);
        // The observer captures the recording vector weakly, so a notification arriving after the
        // fixture is gone appends nothing; only announcements are kept.
        AccessibilityNotifications::addObserver(m_announced,
            [weak = std::weak_ptr<std::vector<QString>>(m_announced)](
                AccessibilityNotification notification, View*, const QString& text) {
                if (auto announced = weak.lock();
                    announced && notification == AccessibilityNotification::Announcement)
                    announced->push_back(text);
            });
        m_host->setFrame({ 0, 0, 390, 844 });
        m_host->setBackgroundColor(Color::white());
        m_host->layoutIfNeeded();
    }

    // Lays out after showing, so the returned view's frame already reflects its placement.
    std::shared_ptr<View> show(const QString& message)
    {
        Toast::show(message, m_host);
        m_host->layoutIfNeeded();
        return Toast::currentToast();
    }

    // What the toasts handed to assistive technology, in order.
    std::shared_ptr<std::vector<QString>> m_announced = std::make_shared<std::vector<QString>>();

    std::shared_ptr<View> m_host = View::create();
};

TEST_F(ToastTest, SitsAboveTheBottomInsetReadWhenShown)
{
    auto first = show(QStringLiteral("Copied to clipboard"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->superview(), m_host);
    const Rect frame = first->frame();
    // Without a set inset the pill's bottom sits 100 points above the host's 844-point bottom, and
    // it is centred on x = 195.
    EXPECT_DOUBLE_EQ(frame.maxY(), 844 - 100);
    EXPECT_NEAR(frame.midX(), 195, 1e-9);
    const auto label = std::dynamic_pointer_cast<Label>(first->subviews().back());
    ASSERT_TRUE(label);
    // The pill is 22 points taller than its label, and the label ends 18 points before the pill's
    // right edge.
    EXPECT_DOUBLE_EQ(frame.height(), label->frame().height() + 22);
    EXPECT_DOUBLE_EQ(label->frame().maxX(), frame.width() - 18);
    EXPECT_EQ(label->font(), Theme::font(13.5, FontWeight::Semibold));

    m_host->setOverlayBottomInset(180);
    // The inset is read at show time, so changing it moves only the next toast: 844 − 180 = 664.
    EXPECT_DOUBLE_EQ(first->frame().maxY(), 744) << "a shown toast stays where it is";
    auto second = show(QStringLiteral("Message added"));
    EXPECT_DOUBLE_EQ(second->frame().maxY(), 844 - 180);
}

TEST_F(ToastTest, EachTreeKeepsItsOwnInset)
{
    m_host->setOverlayBottomInset(180);
    const auto inner = View::create();
    m_host->addSubview(inner);
    const auto otherWindow = View::create();
    // The inset is looked up through ancestors; a separate tree with none set gets the default
    // 100.
    EXPECT_DOUBLE_EQ(Toast::bottomInset(*inner), 180) << "read from the nearest ancestor";
    EXPECT_DOUBLE_EQ(Toast::bottomInset(*otherWindow), 100);
    otherWindow->setOverlayBottomInset(60);
    EXPECT_DOUBLE_EQ(Toast::bottomInset(*m_host), 180);
    EXPECT_DOUBLE_EQ(Toast::bottomInset(*otherWindow), 60);
}

TEST_F(ToastTest, EntersFromBelowHoldsThenFades)
{
    auto toast = show(QStringLiteral("Copied to clipboard"));
    // The toast enters from fully transparent, 16 points below its resting place, and settles
    // after 0.25 seconds.
    EXPECT_EQ(toast->presentationAlpha(), 0);
    EXPECT_EQ(toast->presentationTransform(), AffineTransform::translation(0, 16));
    advance(0.25);
    EXPECT_EQ(toast->presentationAlpha(), 1);
    EXPECT_EQ(toast->presentationTransform(), AffineTransform::identity());

    // This reaches 1.79 seconds, just before the 1.8-second hold ends.
    advance(1.8 - 0.25 - 0.01);
    EXPECT_EQ(toast->presentationAlpha(), 1);
    // At 1.925, halfway through the 0.25-second fade, alpha is between 0 and 1.
    advance(0.01 + 0.125);
    EXPECT_GT(toast->presentationAlpha(), 0);
    EXPECT_LT(toast->presentationAlpha(), 1);
    EXPECT_EQ(toast->presentationTransform(), AffineTransform::identity()) << "the fade does not move";
    EXPECT_EQ(toast->superview(), m_host);
    // At about 2.055 the fade, which ends at 2.05, has finished, the toast is detached and no
    // toast is current.
    advance(0.13);
    EXPECT_EQ(toast->superview(), nullptr);
    EXPECT_EQ(Toast::currentToast(), nullptr);
}

TEST_F(ToastTest, ASecondToastReplacesTheFirstAtOnce)
{
    auto first = show(QStringLiteral("Copied to clipboard"));
    advance(0.5);
    auto second = show(QStringLiteral("Message added"));
    EXPECT_EQ(first->superview(), nullptr) << "no fade";
    EXPECT_EQ(Toast::currentToast(), second);
    advance(1.79);
    EXPECT_EQ(second->superview(), m_host);
    EXPECT_EQ(second->presentationAlpha(), 1);
    // Toast two, shown at 0.5, starts fading at 2.3 and is gone by 2.55; the clock is now at 2.56.
    advance(0.02 + 0.25);
    EXPECT_EQ(second->superview(), nullptr);
    // Each message is announced once, in the order it was shown.
    EXPECT_EQ(*m_announced,
        (std::vector<QString> { QStringLiteral("Copied to clipboard"), QStringLiteral("Message added") }));
}

TEST_F(ToastTest, AToastShownDuringTheOldFadeStaysCurrent)
{
    auto first = show(QStringLiteral("One"));
    // At 1.9 the first toast is fading. By 2.2 that fade would have ended, but the newer toast
    // stays current and attached.
    advance(1.9);
    auto second = show(QStringLiteral("Two"));
    EXPECT_EQ(first->superview(), nullptr);
    advance(0.3);
    EXPECT_EQ(Toast::currentToast(), second);
    EXPECT_EQ(second->superview(), m_host);
}

TEST_F(ToastTest, ReduceMotionShowsAtOnceButStillFades)
{
    // With reduce motion the toast appears at full alpha with no offset, yet it still fades after
    // the 1.8-second hold.
    setReduceMotion(true);
    auto toast = show(QStringLiteral("Copied to clipboard"));
    EXPECT_EQ(toast->presentationAlpha(), 1);
    EXPECT_TRUE(toast->presentationTransform().isIdentity());
    advance(1.8 + 0.125);
    EXPECT_LT(toast->presentationAlpha(), 1);
    advance(0.2);
    EXPECT_EQ(toast->superview(), nullptr);
}

TEST_F(ToastTest, LongMessagesAreCutOnOneLineInsideTheMargins)
{
    // Two hundred w characters exceed any width, so the pill stops 22 points from each side of the
    // 390-point host and the label truncates.
    auto toast = show(QString(200, QChar('w')));
    EXPECT_NEAR(toast->frame().minX(), 22, 1e-6);
    EXPECT_NEAR(toast->frame().maxX(), 390 - 22, 1e-6);
    const auto label = std::dynamic_pointer_cast<Label>(toast->subviews().back());
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->isTruncated());
    EXPECT_GT(toast->subviews().front()->frame().width(), 0) << "the checkmark keeps its size";
}

TEST_F(ToastTest, TakesNoTouchesAndIsNotAnElement)
{
    auto button = View::create();
    button->setFrame({ 0, 700, 390, 60 });
    m_host->addSubview(button);
    auto toast = show(QStringLiteral("Copied to clipboard"));
    EXPECT_FALSE(toast->isAccessibilityElement());
    // A hit test at the toast's centre reaches the button underneath, so the toast takes no
    // touches.
    EXPECT_EQ(m_host->hitTest(toast->frame().center()), button);
}

TEST_F(ToastTest, WithoutAHostOrKeyWindowNothingHappens)
{
    // No host is passed, and no key window exists in this test, so nothing is shown or announced.
    Toast::show(QStringLiteral("Nobody sees this"));
    EXPECT_EQ(Toast::currentToast(), nullptr);
    EXPECT_TRUE(m_announced->empty());
}

TEST_F(ToastTest, DarkRoundedPillWithAWhiteCheckmarkAndAShadow)
{
    // Reduce motion makes the pill fully opaque at once, so the render shows its final look.
    setReduceMotion(true);
    auto toast = show(QStringLiteral("Copied to clipboard"));
    const Rect f = toast->frame();
    const QImage image = test::renderTree(*m_host, { 390, 844 });
    EXPECT_TRUE(pixelNear(image, { f.minX() + 2, f.midY() }, Theme::ink(), 2));
    // One point in from the corner, the 14-point rounding leaves the white background showing.
    EXPECT_TRUE(pixelNear(image, { f.minX() + 1, f.minY() + 1 }, Color::white(), 30)) << "14-point corner";
    // Four points below the pill, the shadow darkens the white background.
    const QColor shadow = image.pixelColor(int(f.midX()), int(f.maxY() + 4));
    EXPECT_LT(shadow.red(), 250) << test::describe(shadow);
    // The checkmark sits 16 points in, vertically centred: white strokes inside the dark pill.
    const Rect icon = toast->subviews().front()->frame().translated(f.minX(), f.minY());
    // Finds the strongest red channel inside the checkmark's rect; ink's red is 20, so a value
    // above 150 means white strokes were drawn.
    int brightest = 0;
    for (int y = int(icon.minY()); y < int(icon.maxY()); ++y)
        for (int x = int(icon.minX()); x < int(icon.maxX()); ++x)
            brightest = std::max(brightest, image.pixelColor(x, y).red());
    EXPECT_GT(brightest, 150) << "thin strokes blend into the pill at scale 1";
    EXPECT_NEAR(icon.minX(), f.minX() + 16, 1e-9);
}

} // namespace
} // namespace velomi
