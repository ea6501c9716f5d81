/*
 * Tests of TextField as a focusable control within a Screen. They drive it through taps, drags,
 * key presses and input-method events, and record the control events it sends and the delegate
 * calls it makes. They cover focus and first responder changes, clipboard shortcuts, the clear
 * button, Return handling, and geometry overrides that move the text and caret. Each fixture test
 * leaves no field editing at teardown, so focus does not carry into the next test.
 */
#include "platform/foundation/Pasteboard.h"
#include "platform/graphics/Renderer.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/TouchDispatcher.h"
#include "tests/platform/ui/TextTestSupport.h"
#include "tests/support/QtPrinters.h"

#include <QInputMethodEvent>
#include <gtest/gtest.h>

using namespace velomi;
using namespace velomi::testing_text;

namespace {

// The phone field's padding rule: text and editing rectangles moved in from the leading edge.
class PaddedField : public TextField {
public:
    // Construction goes through create() so the field is always owned by a shared_ptr and has
    // custom drawing enabled.
    static std::shared_ptr<PaddedField> create()
    {
        auto field = std::shared_ptr<PaddedField>(new PaddedField());
        field->enableCustomDrawing();
        return field;
    }
    // Moves the text 18 points in from the left and makes it 30 narrower, so 12 points are left at
    // the right.
    Rect textRect(const Rect& b) const override { return { b.x() + 18, b.y(), b.width() - 30, b.height() }; }
    Rect editingRect(const Rect& b) const override { return textRect(b); }

private:
    PaddedField()
        : TextField({})
    {
    }
};

// One 300 by 44 field on the screen's root, laid out before each test, with its control events
// recorded as strings.
class TextFieldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        screen = Screen::create();
        field = TextField::create();
        field->setFrame({ 20, 100, 300, 44 });
        screen->root->addSubview(field);
        screen->root->layoutIfNeeded();
        events = recordEvents(*field);
    }
    // Ends editing so no field is left first responder for the next test.
    void TearDown() override { KeyboardFocus::endEditing(*screen->root); }

    std::unique_ptr<Screen> screen;
    std::shared_ptr<TextField> field;
    std::shared_ptr<std::vector<QString>> events;
};

// Records only the begin and end notifications and the clear and return questions; allowBegin and
// allowClear decide the answers, and textFieldShouldBeginEditing logs nothing.
class RecordingDelegate : public TextFieldDelegate {
public:
    bool textFieldShouldBeginEditing(TextField&) override { return allowBegin; }
    void textFieldDidBeginEditing(TextField&) override { calls.push_back(QStringLiteral("didBegin")); }
    void textFieldDidEndEditing(TextField&) override { calls.push_back(QStringLiteral("didEnd")); }
    bool textFieldShouldClear(TextField&) override
    {
        calls.push_back(QStringLiteral("shouldClear"));
        return allowClear;
    }
    bool textFieldShouldReturn(TextField&) override
    {
        calls.push_back(QStringLiteral("shouldReturn"));
        return true;
    }

    bool allowBegin = true;
    bool allowClear = true;
    std::vector<QString> calls;
};

} // namespace

TEST_F(TextFieldTest, TappingFocusesAndTypingSendsEditingChangedPerKeystroke)
{
    // The field-local point is converted before tapping, since the screen receives the tap in its
    // own coordinates.
    screen->tap(field->convert(Point { 150, 22 }, nullptr));
    EXPECT_TRUE(field->isEditing());
    EXPECT_TRUE(field->isFirstResponder());
    screen->type(QStringLiteral("+49 30"));
    EXPECT_EQ(field->text(), QStringLiteral("+49 30"));
    // One didBegin, then one "changed" per character of the six-character "+49 30".
    const std::vector<QString> expected = { QStringLiteral("didBegin"), QStringLiteral("changed"),
        QStringLiteral("changed"), QStringLiteral("changed"), QStringLiteral("changed"),
        QStringLiteral("changed"), QStringLiteral("changed") };
    EXPECT_EQ(*events, expected);
}

TEST_F(TextFieldTest, WritesByCodeSendNoEditingEvent)
{
    field->setText(QStringLiteral("+1"));
    field->becomeFirstResponder();
    events->clear();
    // A programmatic setText while editing sends no event; the explicit sendActions below shows
    // that the recorder still works.
    field->setText(QStringLiteral("+44"));
    EXPECT_TRUE(events->empty());
    field->sendActions(ControlEvent::ValueChanged);
    EXPECT_EQ(*events, std::vector<QString> { QStringLiteral("valueChanged") });
}

TEST_F(TextFieldTest, SelectingWithShiftArrowsThenPastingReplacesTheSelection)
{
    field->setText(QStringLiteral("hello world"));
    field->becomeFirstResponder();
    // From the end of "hello world", five shift-left presses select the last five units.
    for (int i = 0; i < 5; ++i)
        screen->press(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(field->editingModel().selectedText(), QStringLiteral("world"));

    screen->press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Pasteboard::general().string(), QStringLiteral("world"));
    screen->press(Qt::Key_Home);
    screen->press(Qt::Key_V, Qt::ControlModifier);
    // Home collapses the selection to 0, so the paste goes before the existing text.
    EXPECT_EQ(field->text(), QStringLiteral("worldhello world"));

    screen->press(Qt::Key_A, Qt::ControlModifier);
    Pasteboard::general().setString(QStringLiteral("line one\nline two"));
    screen->press(Qt::Key_V, Qt::ControlModifier);
    // The pasted line feed becomes a space, and one undo removes the whole paste.
    EXPECT_EQ(field->text(), QStringLiteral("line one line two"));
    screen->press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->text(), QStringLiteral("worldhello world"));
}

TEST_F(TextFieldTest, DraggingWhileEditingSelectsAndCutRemovesTheSelection)
{
    field->setText(QStringLiteral("abcdef"));
    field->becomeFirstResponder();
    // Dragging from x 1 to x 290 covers every character of the short text.
    screen->drag(field->convert(Point { 1, 22 }, nullptr), field->convert(Point { 290, 22 }, nullptr));
    EXPECT_EQ(field->editingModel().selectedText(), QStringLiteral("abcdef"));
    screen->press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(Pasteboard::general().string(), QStringLiteral("abcdef"));
}

TEST_F(TextFieldTest, ClearButtonShowsWhileEditingAndItsTapSendsEditingChanged)
{
    field->setClearButtonMode(TextFieldViewMode::WhileEditing);
    field->setText(QStringLiteral("555"));
    // In WhileEditing mode the button stays hidden until the field starts editing.
    EXPECT_FALSE(field->isClearButtonVisible());
    field->becomeFirstResponder();
    ASSERT_TRUE(field->isClearButtonVisible());
    events->clear();
    const Rect button = field->clearButtonRect(field->bounds());
    screen->tap(field->convert(button.center(), nullptr));
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(*events, std::vector<QString> { QStringLiteral("changed") });
    // Once the text is empty the button is hidden again.
    EXPECT_FALSE(field->isClearButtonVisible());
}

TEST_F(TextFieldTest, DelegateCanRefuseToClearOrToBeginEditing)
{
    auto delegate = std::make_shared<RecordingDelegate>();
    field->setDelegate(delegate);
    field->setClearButtonMode(TextFieldViewMode::Always);
    field->setText(QStringLiteral("keep"));
    delegate->allowClear = false;
    screen->tap(field->convert(field->clearButtonRect(field->bounds()).center(), nullptr));
    EXPECT_EQ(field->text(), QStringLiteral("keep"));

    delegate->allowBegin = false;
    EXPECT_FALSE(field->becomeFirstResponder());
    EXPECT_FALSE(field->isEditing());
    // Refusing to begin stops didBegin from being sent, so the clear question is the only recorded
    // call.
    EXPECT_EQ(delegate->calls, std::vector<QString> { QStringLiteral("shouldClear") });
}

TEST_F(TextFieldTest, FocusMovesBetweenFieldsAndEndEditingResigns)
{
    auto other = TextField::create();
    other->setFrame({ 20, 200, 300, 44 });
    screen->root->addSubview(other);
    auto delegate = std::make_shared<RecordingDelegate>();
    field->setDelegate(delegate);

    field->becomeFirstResponder();
    // Tapping another field moves first responder status to it and ends editing in this one.
    screen->tap(other->convert(Point { 10, 10 }, nullptr));
    EXPECT_TRUE(other->isEditing());
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(events->back(), QStringLiteral("didEnd"));

    EXPECT_TRUE(KeyboardFocus::endEditing(*screen->root));
    EXPECT_FALSE(other->isEditing());
    EXPECT_EQ(KeyboardFocus::firstResponder(), nullptr);
    EXPECT_EQ(
        delegate->calls, (std::vector<QString> { QStringLiteral("didBegin"), QStringLiteral("didEnd") }));
}

TEST_F(TextFieldTest, ReturnSendsThePrimaryActionAndEndsEditingOnlyWhenAskedTo)
{
    field->becomeFirstResponder();
    int primary = 0;
    field->addAction(ControlEvent::PrimaryActionTriggered, [&] { ++primary; });
    // With only a primary action registered, Return fires it and editing goes on; once
    // EditingDidEndOnExit has an action, Return ends editing.
    screen->press(Qt::Key_Return);
    EXPECT_EQ(primary, 1);
    EXPECT_TRUE(field->isEditing());
    field->addAction(ControlEvent::EditingDidEndOnExit, [] {});
    screen->press(Qt::Key_Return);
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(field->text(), QString());
}

TEST_F(TextFieldTest, InputMethodCompositionIsShownThenCommitted)
{
    field->becomeFirstResponder();
    events->clear();
    QInputMethodEvent preedit(QStringLiteral("ka"), {});
    KeyboardFocus::deliverInputMethodEvent(preedit);
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(field->editingModel().displayText(), QStringLiteral("ka"));
    // Preedit text shows in displayText but sends no change event until it is committed.
    EXPECT_TRUE(events->empty());
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("か"));
    KeyboardFocus::deliverInputMethodEvent(commit);
    EXPECT_EQ(field->text(), QStringLiteral("か"));
    EXPECT_EQ(*events, std::vector<QString> { QStringLiteral("changed") });
    // The input-method queries are answered by the field that has focus.
    EXPECT_TRUE(KeyboardFocus::inputMethodQuery(Qt::ImEnabled).toBool());
    EXPECT_EQ(KeyboardFocus::inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("か"));
}

TEST(TextFieldGeometry, OverriddenEditingRectPlacesTheTextAndAClearTintHidesTheCaret)
{
    auto screen = Screen::create();
    auto field = PaddedField::create();
    field->setFrame({ 0, 0, 200, 40 });
    field->setTintColor(Color(1, 0, 0, 1));
    field->setSemanticContentAttribute(SemanticContentAttribute::ForceLeftToRight);
    screen->root->addSubview(field);
    screen->root->layoutIfNeeded();
    field->becomeFirstResponder();
    const Rect caret = *field->caretRect();
    // The caret starts at the override's 18-point inset, not at the bounds' edge.
    EXPECT_NEAR(caret.x(), 18, 0.5);

    const QImage shown = screen->render();
    // The rendered image is sampled at twice the point coordinates; the caret takes the tint
    // colour, and a clear tint leaves no red there.
    EXPECT_EQ(QColor(shown.pixel(int(caret.midX() * 2), int(caret.midY() * 2))), QColor(Qt::red));
    field->setTintColor(Color::clear());
    const QImage hidden = screen->render();
    EXPECT_NE(QColor(hidden.pixel(int(caret.midX() * 2), int(caret.midY() * 2))), QColor(Qt::red));
    KeyboardFocus::endEditing(*screen->root);
}

TEST(TextFieldGeometry, PlaceholderAndLongTextScrollKeepTheCaretVisible)
{
    auto screen = Screen::create();
    auto field = TextField::create();
    field->setFrame({ 0, 0, 120, 40 });
    TextAttributes blue;
    blue.foregroundColor = Color(0, 0, 1, 1);
    field->setAttributedPlaceholder(AttributedText(QStringLiteral("Phone number"), blue));
    EXPECT_EQ(field->placeholder(), QStringLiteral("Phone number"));
    screen->root->addSubview(field);
    screen->root->layoutIfNeeded();
    field->becomeFirstResponder();
    screen->type(QStringLiteral("0123456789012345678901234567890"));
    const Rect caret = *field->caretRect();
    // After 31 digits in a 120-wide field the text has scrolled, so the caret sits past the middle
    // yet inside the field.
    EXPECT_GT(caret.x(), 60);
    EXPECT_LE(caret.maxX(), 120.5);
    screen->press(Qt::Key_Home);
    // Home scrolls back so the caret returns to the left edge.
    EXPECT_NEAR(field->caretRect()->x(), 0, 0.5);
    KeyboardFocus::endEditing(*screen->root);
}
