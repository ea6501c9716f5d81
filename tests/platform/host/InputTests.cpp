/*
 * Drives a window's input through the test driver and through raw Qt events. The tests cover
 * clicks and double clicks that tap controls, typing into a focused field, wheel and drag
 * scrolling, snapshots, and gesture recognizers that either share touches with the control under
 * them or take them away. InputTest launches one InputScreen per test, and that screen's counters
 * record how many times each button fired.
 */
#include "platform/controllers/NavigationController.h"
#include "platform/controllers/ScreenEdgePanGestureRecognizer.h"
#include "platform/controllers/TapGestureRecognizer.h"
#include "platform/controllers/ViewController.h"
#include "platform/host/HostWindow.h"
#include "platform/host/UITestDriver.h"
#include "platform/host/Window.h"
#include "platform/host/WindowApplicationDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonConfiguration.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <gtest/gtest.h>

using namespace velomi;

namespace {

// One screen with a button, a text field and a tall scroll view holding a second button, all
// placed by frames.
class InputScreen : public ViewController {
public:
    static std::shared_ptr<InputScreen> create() { return std::shared_ptr<InputScreen>(new InputScreen()); }

    std::shared_ptr<Button> button = Button::create();
    std::shared_ptr<TextField> field = TextField::create();
    std::shared_ptr<ScrollView> scroll = ScrollView::create();
    std::shared_ptr<Button> inner = Button::create();
    // Raised by the TouchUpInside actions of button and inner; the tests compare them against the
    // number of taps they expect.
    int taps = 0;
    int innerTaps = 0;

protected:
    void viewDidLoad() override
    {
        view()->setBackgroundColor(Color::fromRgb255(250, 0, 0));
        auto configuration = ButtonConfiguration::plain();
        configuration.title = "Press";
        button->setConfiguration(configuration);
        button->setAccessibilityIdentifier("button");
        button->addAction(ControlEvent::TouchUpInside, [this] { ++taps; });
        field->setAccessibilityIdentifier("field");
        scroll->setAccessibilityIdentifier("scroll");
        // 2000 points of content in a 600-point-tall scroll view leave room to scroll, and inner,
        // at y 100 of that content, gives a drag somewhere to start.
        scroll->setContentSize(Size { 390, 2000 });
        inner->setAccessibilityIdentifier("inner");
        inner->addAction(ControlEvent::TouchUpInside, [this] { ++innerTaps; });
        inner->setBackgroundColor(Color::white());
        scroll->addSubview(inner);
        for (auto v : std::initializer_list<std::shared_ptr<View>> { button, field, scroll })
            view()->addSubview(v);
    }
    void viewDidLayoutSubviews() override
    {
        button->setFrame(Rect(40, 60, 200, 44));
        field->setFrame(Rect(40, 120, 300, 44));
        scroll->setFrame(Rect(0, 200, 390, 600));
        inner->setFrame(Rect(40, 100, 300, 60));
    }
};

class InputTest : public testing::Test {
protected:
    void SetUp() override
    {
        screen = InputScreen::create();
        // The factory captures the fixture, so the window shows the same controller that the tests
        // then inspect.
        driver.launch(WindowApplicationDelegate::create([this] { return screen; }));
    }

    UITestDriver driver;
    std::shared_ptr<InputScreen> screen;
};

TEST_F(InputTest, ClickTapsAControlAndAClickOutsideDoesNot)
{
    // Finds the view by accessibility identifier; the "missing" case shows that it returns false
    // when nothing matches.
    EXPECT_TRUE(driver.tap("button"));
    EXPECT_EQ(screen->taps, 1);
    // The button spans x 40 to 240, so (300, 80) is level with it but to its right, and the tap
    // misses it.
    driver.tapAt(Point { 300, 80 });
    EXPECT_EQ(screen->taps, 1);
    EXPECT_FALSE(driver.tap("missing"));
}

TEST_F(InputTest, TheSecondClickOfADoubleClickIsASecondTap)
{
    // Passing nullptr converts the button's centre, (100, 22) in its own bounds, into the
    // coordinates that the host window's mouse events use.
    const Point at = screen->button->convert(screen->button->bounds().center(), nullptr);
    auto* host = driver.window()->hostWindow();
    // Qt reports the second press of a double click as MouseButtonDblClick rather than
    // MouseButtonPress; the test expects it to produce a second tap.
    for (auto type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
             QEvent::MouseButtonRelease }) {
        QMouseEvent event(type, at.toQPointF(), at.toQPointF(), Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(host, &event);
    }
    driver.settle();
    EXPECT_EQ(screen->taps, 2);
}

TEST_F(InputTest, TypedKeysReachTheFocusedField)
{
    // Typed while no field has focus, so the text must not show up in the field later.
    driver.typeText("lost"); // nothing focused yet
    driver.tap("field");
    EXPECT_TRUE(KeyboardFocus::isFirstResponder(screen->field.get()));
    driver.typeText("+49 151");
    EXPECT_EQ(UITestDriver::text(*driver.find("field")), "+49 151");
    // Backspace removes only the last character of what was typed.
    driver.pressKey(Qt::Key_Backspace);
    EXPECT_EQ(screen->field->text(), "+49 15");
}

TEST_F(InputTest, WheelAndDragScrollAndADragOnContentDoesNotTapIt)
{
    // A wheel scroll of 120 moves the content offset by exactly 120.
    driver.scroll(screen->scroll, 120);
    EXPECT_EQ(screen->scroll->contentOffset().y, 120);

    // A drag that starts on the inner button scrolls instead of pressing it.
    const Point start = screen->inner->convert(screen->inner->bounds().center(), nullptr);
    driver.swipe(start, Point { start.x, start.y - 200 }, 20, 1.0);
    EXPECT_EQ(screen->innerTaps, 0);
    // The offset was already 120 after the wheel, and dragging 200 points up takes it to about
    // 320, so it is above 250 even if the drag moves it slightly less than its full length.
    EXPECT_GT(screen->scroll->contentOffset().y, 250);
    EXPECT_LE(screen->scroll->contentOffset().y, screen->scroll->maximumContentOffset().y);
}

TEST_F(InputTest, SnapshotShowsTheWindowAtTheRequestedScale)
{
    const QImage image = driver.snapshot();
    // The window is 390 by 844 points; at the snapshot's scale of 2 that is 780 by 1688 pixels.
    ASSERT_EQ(image.size(), QSize(780, 1688));
    const QColor probe = image.pixelColor(10, 10); // the screen's background, outside every subview
    EXPECT_EQ(probe.red(), 250);
    EXPECT_EQ(probe.green(), 0);
    // Written under the driver's preferences directory and read back to show that the file holds a
    // loadable image.
    EXPECT_TRUE(driver.saveSnapshot(driver.preferencesDirectory() + "/shot.png"));
    EXPECT_FALSE(QImage(driver.preferencesDirectory() + "/shot.png").isNull());
}

TEST_F(InputTest, ATapRecognizerThatKeepsTouchesLetsTheControlActToo)
{
    int recognized = 0;
    auto tap = TapGestureRecognizer::create();
    // With cancelsTouchesInView false, both the recognizer and the button see the tap, so each
    // counter rises by one.
    tap->setCancelsTouchesInView(false);
    // Counts a call only when the recognizer is in the Ended state.
    tap->setOnAction([&](GestureRecognizer& r) { recognized += r.state() == GestureState::Ended; });
    GestureRecognizer::attach(screen->view(), tap);
    driver.tap("button");
    EXPECT_EQ(recognized, 1);
    EXPECT_EQ(screen->taps, 1);

    // One that cancels touches takes the tap from the control.
    tap->setCancelsTouchesInView(true);
    driver.tap("button");
    EXPECT_EQ(recognized, 2);
    EXPECT_EQ(screen->taps, 1);

    // A drag is no tap.
    driver.swipe(Point { 300, 100 }, Point { 300, 180 });
    EXPECT_EQ(recognized, 2);
}

TEST(EdgeSwipe, ARecognizerThatWinsCancelsTheButtonUnderIt)
{
    UITestDriver driver;
    auto root = InputScreen::create();
    auto second = InputScreen::create();
    std::shared_ptr<NavigationController> nav;
    driver.launch(WindowApplicationDelegate::create([&] {
        nav = NavigationController::create(root);
        nav->setNavigationBarHidden(true, Animated::No);
        return nav;
    }));
    nav->interactivePopGestureRecognizer()->setDelegate(nullptr);
    nav->pushViewController(second, Animated::No);
    driver.settle();
    // Moved to x 0 so that the edge swipe, which starts at (4, 80), lands inside the pushed
    // screen's button.
    second->button->setFrame(Rect(0, 60, 200, 44));
    driver.swipe(Point { 4, 80 }, Point { 300, 80 });
    EXPECT_EQ(second->taps, 0);
    EXPECT_FALSE(second->button->isHighlighted());
    // The edge pan wins and pops back to the root screen, while the button under the touch is
    // neither tapped nor left highlighted.
    EXPECT_EQ(nav->topViewController(), root);
}

} // namespace
