/*
 * Tests TextView on a simulated Screen: fitted height as lines are added, keyboard typing,
 * selection, copy, paste and undo, word selection by double tap and drag, which edits the delegate
 * hears of, and height under constraints with and without scrolling. The fixture places a
 * message-style view at 22,100, 346×96 points, lays it out and attaches a CountingDelegate.
 * TearDown ends editing so keyboard focus does not carry into the next test.
 */
#include "platform/foundation/Pasteboard.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/TextView.h"
#include "platform/ui/TextViewDelegate.h"
#include "tests/platform/ui/TextTestSupport.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace velomi;
using namespace velomi::testing_text;

namespace {

// Records the text after each change it is told of and counts begin and end notifications.
class CountingDelegate : public TextViewDelegate {
public:
    void textViewDidChange(TextView& view) override { changes.push_back(view.text()); }
    void textViewDidBeginEditing(TextView&) override { ++began; }
    void textViewDidEndEditing(TextView&) override { ++ended; }

    std::vector<QString> changes;
    int began = 0;
    int ended = 0;
};

// The message box of the send screen: 16-point text, insets 16/20/52/20, no line padding.
std::shared_ptr<TextView> makeMessageView()
{
    auto view = TextView::create();
    view->setFont(Font::system(16));
    // The tests treat 16 and 52 as the vertical insets, adding up to 68 points of height.
    view->setTextContainerInset({ 16, 20, 52, 20 });
    view->setLineFragmentPadding(0);
    view->setScrollEnabled(false);
    return view;
}

class TextViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        screen = Screen::create();
        view = makeMessageView();
        // 346 wide, the same width the sizeThatFits calls ask about.
        view->setFrame({ 22, 100, 346, 96 });
        screen->root->addSubview(view);
        screen->root->layoutIfNeeded();
        delegate = std::make_shared<CountingDelegate>();
        view->setDelegate(delegate);
    }
    void TearDown() override { KeyboardFocus::endEditing(*screen->root); }

    std::unique_ptr<Screen> screen;
    std::shared_ptr<TextView> view;
    std::shared_ptr<CountingDelegate> delegate;
};

} // namespace

TEST_F(TextViewTest, FittedHeightGrowsLineByLineWhateverTheScrollSetting)
{
    // Even with no text the fitted height is one line plus the 68 points of insets.
    const double line = view->font().lineHeight();
    const double insets = 16 + 52;
    EXPECT_NEAR(view->sizeThatFits({ 346, 0 }).height, insets + line, 0.01);

    // The tap point is given in the view and converted to the coordinates the dispatcher works in.
    screen->tap(view->convert(Point { 40, 30 }, nullptr));
    ASSERT_TRUE(view->isEditing());
    screen->type(QStringLiteral("first"));
    EXPECT_NEAR(view->sizeThatFits({ 346, 0 }).height, insets + line, 0.01);
    // Each Return adds one line and typing on that line adds none; after the loop there are four
    // lines, giving 68 + 4 × line.
    for (int lines = 2; lines <= 4; ++lines) {
        // Return is sent with "\r" as its text; the stored text holds "\n", as the next test
        // shows.
        screen->press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        EXPECT_NEAR(view->sizeThatFits({ 346, 0 }).height, insets + lines * line, 0.01) << lines;
        screen->type(QStringLiteral("more"));
        EXPECT_NEAR(view->sizeThatFits({ 346, 0 }).height, insets + lines * line, 0.01) << lines;
    }
    // Turning scrolling on leaves the fitted height unchanged.
    view->setScrollEnabled(true);
    EXPECT_NEAR(view->sizeThatFits({ 346, 0 }).height, insets + 4 * line, 0.01);

    // A long line wraps at the width inside the insets.
    view->setText(QStringLiteral("word word word word word word word word word word word word"));
    // At width 150 the twelve words wrap past two lines.
    EXPECT_GT(view->sizeThatFits({ 150, 0 }).height, insets + 2 * line);
    // The test expects a negative width to come back as 0 while the height stays above the insets.
    const Size clamped = view->sizeThatFits({ -40, 0 });
    EXPECT_EQ(clamped.width, 0);
    EXPECT_GT(clamped.height, insets);
}

TEST_F(TextViewTest, TypingSelectingAndPasting)
{
    view->becomeFirstResponder();
    screen->type(QStringLiteral("hello"));
    screen->press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    screen->type(QStringLiteral("world"));
    EXPECT_EQ(view->text(), QStringLiteral("hello\nworld"));

    // The caret is at the end of "world", column 5; Shift+Up goes to column 5 of "hello", its end,
    // so the selection is "\nworld".
    screen->press(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(view->editingModel().selectedText(), QStringLiteral("\nworld"));
    // The test expects Control+Shift+Left to extend the selection back to the start, covering the
    // whole text.
    screen->press(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(view->editingModel().selectedText(), QStringLiteral("hello\nworld"));
    screen->press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Pasteboard::general().string(), QStringLiteral("hello\nworld"));

    // Control+End collapses the selection at the end, so the paste appends rather than replaces.
    screen->press(Qt::Key_End, Qt::ControlModifier);
    screen->press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(view->text(), QStringLiteral("hello\nworldhello\nworld"));
    // One undo takes back the whole paste.
    screen->press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(view->text(), QStringLiteral("hello\nworld"));
}

TEST_F(TextViewTest, ADoubleTapSelectsAWordAndADragExtendsTheSelection)
{
    view->setText(QStringLiteral("alpha beta gamma"));
    view->becomeFirstResponder();
    const Point origin = view->textOrigin();
    // The test relies on a point 60 points right of the text origin falling inside "beta" at 16
    // points.
    const Point intoBeta = view->convert(Point { origin.x + 60, origin.y + 5 }, nullptr);
    screen->tap(intoBeta, 1);
    screen->tap(intoBeta, 2);
    EXPECT_EQ(view->editingModel().selectedText(), QStringLiteral("beta"));

    // The drag starts at the text origin and ends 300 points right, past the last word, so the
    // selection spans everything.
    screen->drag(view->convert(Point { origin.x, origin.y + 5 }, nullptr),
        view->convert(Point { origin.x + 300, origin.y + 5 }, nullptr));
    EXPECT_EQ(view->editingModel().selectedText(), QStringLiteral("alpha beta gamma"));
}

TEST_F(TextViewTest, DelegateHearsOfUserEditsOnly)
{
    // A change made in code is not reported, here before editing and again below while editing.
    view->setText(QStringLiteral("from code"));
    EXPECT_TRUE(delegate->changes.empty());
    view->becomeFirstResponder();
    screen->type(QStringLiteral("!"));
    screen->press(Qt::Key_Backspace);
    // The typed "!" and the backspace are reported one by one, each with the text after it.
    EXPECT_EQ(delegate->changes,
        (std::vector<QString> { QStringLiteral("from code!"), QStringLiteral("from code") }));
    view->setText(QString());
    EXPECT_EQ(delegate->changes.size(), 2u);
    // becomeFirstResponder and resignFirstResponder give exactly one begin and one end.
    view->resignFirstResponder();
    EXPECT_EQ(delegate->began, 1);
    EXPECT_EQ(delegate->ended, 1);
}

TEST(TextViewLayout, WithoutScrollingItsHeightIsItsTextsHeight)
{
    auto screen = Screen::create();
    auto view = makeMessageView();
    // Placed by constraints, with no height constraint, so the height comes from the text: 68 plus
    // one line height per line.
    view->setPinnedToFrame(false);
    screen->root->addSubview(view);
    LayoutConstraint::activate({ view->leadingAnchor().equalTo(screen->root->leadingAnchor(), 20),
        view->trailingAnchor().equalTo(screen->root->trailingAnchor(), -20),
        view->topAnchor().equalTo(screen->root->topAnchor(), 50) });
    view->setText(QStringLiteral("one\ntwo"));
    screen->root->layoutIfNeeded();
    EXPECT_NEAR(view->frame().height(), 68 + 2 * view->font().lineHeight(), 0.01);
    view->setText(QStringLiteral("one\ntwo\nthree"));
    screen->root->layoutIfNeeded();
    EXPECT_NEAR(view->frame().height(), 68 + 3 * view->font().lineHeight(), 0.01);
}

TEST(TextViewLayout, WithScrollingTheCaretIsKeptInView)
{
    auto screen = Screen::create();
    // A default TextView with a fixed 200×100 frame; twelve lines each ending in Return make
    // thirteen lines, more than fit.
    auto view = TextView::create();
    view->setFrame({ 0, 0, 200, 100 });
    screen->root->addSubview(view);
    screen->root->layoutIfNeeded();
    view->becomeFirstResponder();
    for (int i = 0; i < 12; ++i) {
        screen->type(QStringLiteral("line"));
        screen->press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    }
    screen->root->layoutIfNeeded();
    EXPECT_GT(view->contentSize().height, 100);
    // The caret has to lie between contentOffset.y and contentOffset.y + 100, the visible part.
    const Rect caret = *view->caretRect();
    EXPECT_GE(caret.minY(), view->contentOffset().y);
    EXPECT_LE(caret.maxY(), view->contentOffset().y + 100);
    // No fixture here, so editing is ended by hand.
    KeyboardFocus::endEditing(*screen->root);
}
