/*
 * Tests of Switch, BlurEffectView and SearchBar, placed on a Screen from the text test support,
 * which taps, types and renders them. SearchLog records delegate callbacks for the assertions.
 * channelSpread measures how much grey varies along one pixel row, which tells sharp stripes apart
 * from an evenly blurred area. The one test that animates installs a TestClock on Animator and
 * clears it at the end.
 */
#include "platform/foundation/TestClock.h"
#include "platform/ui/Animator.h"
#include "platform/ui/BlurEffectView.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SearchBarDelegate.h"
#include "platform/ui/Switch.h"
#include "tests/platform/ui/TextTestSupport.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace velomi;
using namespace velomi::testing_text;

namespace {

class SearchLog : public SearchBarDelegate {
public:
    void searchBarTextDidChange(SearchBar&, const QString& text) override { changes.push_back(text); }
    void searchBarTextDidBeginEditing(SearchBar&) override { ++began; }
    void searchBarSearchButtonClicked(SearchBar&) override { ++searched; }

    std::vector<QString> changes;
    int began = 0;
    int searched = 0;
};

// Scans columns x0 up to but not including x1 on row y and returns the highest grey minus the
// lowest: 0 for a flat row, 255 where black meets white.
int channelSpread(const QImage& image, int y, int x0, int x1)
{
    int low = 255;
    int high = 0;
    for (int x = x0; x < x1; ++x) {
        const int v = qGray(image.pixel(x, y));
        low = std::min(low, v);
        high = std::max(high, v);
    }
    return high - low;
}

} // namespace

TEST(Switch, ATapTogglesAndSendsValueChangedWhileCodeSendsNothing)
{
    auto clock = TestClock::create();
    Animator::useTestClock(clock);
    auto screen = Screen::create();
    auto toggle = Switch::create();
    toggle->setFrame({ 100, 100, 51, 31 });
    toggle->setOnTintColor(Color(0, 0, 1, 1));
    screen->root->addSubview(toggle);
    int changes = 0;
    toggle->addAction(ControlEvent::ValueChanged, [&] { ++changes; });

    // Setting the value from code with Animated::No sends no ValueChanged.
    toggle->setOn(true, Animated::No);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(toggle->accessibilityValue(), QStringLiteral("1"));

    // (125, 115) is near the middle of the 51x31 switch at (100, 100); each tap flips the value
    // and sends one ValueChanged.
    screen->tap({ 125, 115 });
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(changes, 1);
    screen->tap({ 125, 115 });
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(changes, 2);

    // Animated: the thumb travels to the other end over the animation.
    toggle->setOn(false, Animated::Yes);
    // The clock is advanced before each render so the drawing shows the state after the animation
    // has run.
    clock->advance(1);
    const QImage off = screen->render(1);
    toggle->setOn(true, Animated::Yes);
    clock->advance(1);
    const QImage on = screen->render(1);
    // Pixel x 106 at scale 1 is 6 points into the switch, on its left side.
    EXPECT_EQ(QColor(on.pixel(106, 115)), QColor(Qt::blue)); // on: the on-tint shows at the left
    EXPECT_NE(QColor(off.pixel(106, 115)), QColor(Qt::blue));
    Animator::useTestClock(nullptr);
}

TEST(Switch, DisabledSwitchIgnoresTaps)
{
    auto screen = Screen::create();
    auto toggle = Switch::create();
    toggle->setFrame({ 0, 0, 51, 31 });
    screen->root->addSubview(toggle);
    toggle->setEnabled(false);
    screen->tap({ 25, 15 });
    EXPECT_FALSE(toggle->isOn());
    // The intrinsic size is 51x31 even when the switch is disabled and off.
    EXPECT_EQ(toggle->intrinsicContentSize(), (LayoutSize { 51, 31 }));
}

TEST(BlurEffectView, ShowsTheContentBehindItBlurredUnderItsTint)
{
    auto screen = Screen::create({ 200, 100 });
    // Sharp black and white stripes four points wide across the whole window.
    for (int i = 0; i < 50; ++i) {
        auto stripe = View::create();
        // Stripe i covers x 4i to 4i + 2, so black and white alternate every 2 points.
        stripe->setFrame({ i * 4.0, 0, 2, 100 });
        stripe->setBackgroundColor(Color::black());
        screen->root->addSubview(stripe);
    }
    auto blur = BlurEffectView::create(BlurEffectStyle::SystemUltraThinMaterialLight);
    blur->setFrame({ 100, 0, 100, 100 });
    screen->root->addSubview(blur);
    // At scale 2, pixels 20 to 60 are points 10 to 30, outside the blur; pixels 260 to 340 are
    // points 130 to 170, behind it; row 100 is point 50.
    const QImage image = screen->render(2);

    EXPECT_GT(channelSpread(image, 100, 20, 60), 200); // outside: sharp stripes
    EXPECT_LT(channelSpread(image, 100, 260, 340), 20); // behind the blur: an even grey
    const int grey = qGray(image.pixel(300, 100));
    EXPECT_GT(grey, 128); // half black, half white, lightened by the white tint
    EXPECT_LT(grey, 250);

    // A white wash in the content view lightens it further.
    auto wash = View::create();
    wash->setBackgroundColor(Color(1, 1, 1, 0.72));
    wash->setFrame({ 0, 0, 100, 100 });
    blur->contentView()->addSubview(wash);
    const QImage washed = screen->render(2);
    // Subviews of the content view draw above the blurred backdrop, so the 72% white wash raises
    // the grey.
    EXPECT_GT(qGray(washed.pixel(300, 100)), grey);
}

TEST(SearchBar, TellsItsDelegateOfEveryUserEditAndOfBeginEditing)
{
    auto screen = Screen::create();
    auto bar = SearchBar::create();
    bar->setSearchBarStyle(SearchBarStyle::Minimal);
    bar->setPlaceholder(QStringLiteral("Search country or code"));
    bar->setFrame({ 12, 40, 366, 56 });
    screen->root->addSubview(bar);
    auto log = std::make_shared<SearchLog>();
    bar->setDelegate(log);
    screen->root->layoutIfNeeded();
    EXPECT_FALSE(bar->backgroundColor().has_value());

    auto field = bar->searchTextField();
    field->setBackgroundColor(Color(1, 1, 1, 1));
    field->setFont(Font::system(15));
    // Inside the 366x56 bar the field sits 8 points in from each side and 10 from the top and
    // bottom.
    EXPECT_EQ(field->frame(), Rect(8, 10, 350, 36));
    // Editing text starts to the right of glassRect.
    EXPECT_GT(field->editingRect(field->bounds()).x(), field->glassRect().maxX());

    screen->tap(field->convert(Point { 100, 18 }, nullptr));
    EXPECT_EQ(log->began, 1);
    screen->type(QStringLiteral("de"));
    screen->press(Qt::Key_Backspace);
    bar->setText(QStringLiteral("code"));
    field->setSelectedRange(0, 4);
    screen->press(Qt::Key_X, Qt::ControlModifier);
    // The programmatic setText of code is not reported; the typed d, de, the backspace back to d
    // and the cut of all four characters to empty are.
    EXPECT_EQ(log->changes,
        (std::vector<QString> { QStringLiteral("d"), QStringLiteral("de"), QStringLiteral("d"), QString() }));
    screen->press(Qt::Key_Return);
    EXPECT_EQ(log->searched, 1);
    // Ends editing so the field does not keep focus after the test.
    KeyboardFocus::endEditing(*screen->root);
}
