/*
 * Tests for TextEditingModel, the editing buffer. They cover insertion and deletion, how grapheme
 * and word boundaries keep the caret between whole characters, and undo grouping. They also cover
 * line-break handling by line mode, input-method composition and commit, and the maximum length.
 * The helpers below feed keystrokes or QInputMethodEvents into the model, so each test drives it
 * the same way a field would. In the tests' setup, setText() leaves the caret at the end of the
 * text and clears the undo history.
 */
#include "platform/ui/TextEditingModel.h"
#include "tests/support/QtPrinters.h"

#include <QInputMethodEvent>
#include <gtest/gtest.h>
#include <limits>

using namespace velomi;

namespace {

// Inserts one UTF-16 unit at a time, so consecutive calls look like separate keystrokes to undo
// coalescing; it would split a surrogate pair.
void type(TextEditingModel& model, const QString& text)
{
    for (QChar c : text)
        model.insert(QString(c));
}

// Sends preedit text with its cursor at the given offset inside it; the return value says whether
// the committed text changed.
bool preedit(TextEditingModel& model, const QString& text, int cursor)
{
    QInputMethodEvent event(text, { { QInputMethodEvent::Cursor, cursor, 1, {} } });
    return model.applyInputMethodEvent(event);
}

// Commits text, optionally replacing replaceLength units starting replaceFrom units from the
// caret.
bool commit(TextEditingModel& model, const QString& text, int replaceFrom = 0, int replaceLength = 0)
{
    QInputMethodEvent event;
    event.setCommitString(text, replaceFrom, replaceLength);
    return model.applyInputMethodEvent(event);
}

} // namespace

TEST(TextEditingModel, TypingReplacesTheSelectionAndLeavesTheCaretAfterTheNewText)
{
    TextEditingModel model;
    type(model, QStringLiteral("hello world"));
    model.setSelection(6, 11);
    EXPECT_EQ(model.selectedText(), QStringLiteral("world"));
    EXPECT_TRUE(model.insert(QStringLiteral("there")));
    EXPECT_EQ(model.text(), QStringLiteral("hello there"));
    EXPECT_EQ(model.cursorPosition(), 11);
    EXPECT_FALSE(model.hasSelection());
}

TEST(TextEditingModel, CaretAndDeletionNeverSplitAGrapheme)
{
    // A flag is two surrogate pairs; "e" plus a combining accent is one grapheme of two units.
    const QString flag = QStringLiteral("\U0001F1E9\U0001F1EA");
    TextEditingModel model;
    model.setText(QStringLiteral("a") + flag + QStringLiteral("e\u0301"));
    // The text is 1 + 4 + 2 = 7 units; the boundary before index 7 is 5, the start of "e" plus
    // accent.
    EXPECT_EQ(model.previousGraphemeBoundary(model.text().size()), 5);
    EXPECT_TRUE(model.deleteBackward());
    EXPECT_EQ(model.text(), QStringLiteral("a") + flag);
    EXPECT_TRUE(model.deleteBackward());
    EXPECT_EQ(model.text(), QStringLiteral("a"));

    model.setText(QStringLiteral("a") + flag);
    // Index 3 falls between the flag's two surrogate pairs, inside the grapheme that spans 1 to 5.
    model.setCursorPosition(3); // inside the flag: snapped back to its start
    EXPECT_EQ(model.cursorPosition(), 1);
    EXPECT_TRUE(model.deleteForward());
    EXPECT_EQ(model.text(), QStringLiteral("a"));
}

TEST(TextEditingModel, NothingToDeleteReportsNoChange)
{
    TextEditingModel model;
    EXPECT_FALSE(model.deleteBackward());
    EXPECT_FALSE(model.deleteForward());
    model.setText(QStringLiteral("ab"));
    // After setText the caret is at the end, so there is nothing forward to delete.
    EXPECT_FALSE(model.deleteForward());
    EXPECT_FALSE(model.canUndo());
}

TEST(TextEditingModel, WordBoundaries)
{
    TextEditingModel model;
    model.setText(QStringLiteral("one, two  three"));
    struct Case {
        int from;
        int previousStart;
        int nextStart;
        int nextEnd;
    };
    // In "one, two  three", "one" spans 0 to 3, "two" 5 to 8 and "three" 10 to 15. From 5, the
    // next start skips "two" to 10, and from 9 (between the two spaces) the previous start is 5.
    // At 15 all three results stay at the end.
    const Case cases[] = {
        { 0, 0, 5, 3 },
        { 2, 0, 5, 3 },
        { 5, 0, 10, 8 },
        { 9, 5, 10, 15 },
        { 15, 10, 15, 15 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        EXPECT_EQ(model.previousWordStart(c.from), c.previousStart);
        EXPECT_EQ(model.nextWordStart(c.from), c.nextStart);
        EXPECT_EQ(model.nextWordEnd(c.from), c.nextEnd);
    }
}

TEST(TextEditingModel, SelectWordPrefersTheWordThatEndsAtThePosition)
{
    TextEditingModel model;
    model.setText(QStringLiteral("hello big world"));
    // Index 7 is inside "big"; 5 is both the end of "hello" and just before the space, and "hello"
    // wins.
    model.selectWordAt(7);
    EXPECT_EQ(model.selectedText(), QStringLiteral("big"));
    model.selectWordAt(5);
    EXPECT_EQ(model.selectedText(), QStringLiteral("hello"));
    model.selectWordAt(15);
    EXPECT_EQ(model.selectedText(), QStringLiteral("world"));
    model.selectWordAt(0);
    EXPECT_EQ(model.selectedText(), QStringLiteral("hello"));
}

TEST(TextEditingModel, DeletingWordsBackwardAndForward)
{
    TextEditingModel model;
    model.setText(QStringLiteral("send a message"));
    // The caret is at the end, so only "message" goes and the space before it stays.
    EXPECT_TRUE(model.deleteWordBackward());
    EXPECT_EQ(model.text(), QStringLiteral("send a "));
    model.setCursorPosition(0);
    // From 0 the forward delete removes "send" but not the space after it.
    EXPECT_TRUE(model.deleteWordForward());
    EXPECT_EQ(model.text(), QStringLiteral(" a "));
}

TEST(TextEditingModel, TypingIsUndoneAsOneStepAndAPasteAsAnother)
{
    TextEditingModel model;
    type(model, QStringLiteral("abc"));
    model.insert(QStringLiteral("PASTED"));
    type(model, QStringLiteral("de"));
    EXPECT_EQ(model.text(), QStringLiteral("abcPASTEDde"));

    // Three steps: the typed "abc", the pasted "PASTED" and the typed "de"; typing right after a
    // paste is not merged into it.
    EXPECT_TRUE(model.undo());
    EXPECT_EQ(model.text(), QStringLiteral("abcPASTED"));
    EXPECT_TRUE(model.undo());
    EXPECT_EQ(model.text(), QStringLiteral("abc"));
    EXPECT_EQ(model.cursorPosition(), 3);
    EXPECT_TRUE(model.undo());
    EXPECT_EQ(model.text(), QString());
    EXPECT_FALSE(model.undo());

    EXPECT_TRUE(model.redo());
    EXPECT_TRUE(model.redo());
    EXPECT_EQ(model.text(), QStringLiteral("abcPASTED"));
    // Redo puts back both the text and the caret at the end of the paste, index 9.
    EXPECT_EQ(model.cursorPosition(), 9);
}

TEST(TextEditingModel, UndoRestoresTheSelectionThatWasReplaced)
{
    TextEditingModel model;
    type(model, QStringLiteral("hello"));
    // The range 1 to 4 selects "ell", which the insert replaces.
    model.setSelection(1, 4);
    model.insert(QStringLiteral("X"));
    EXPECT_EQ(model.text(), QStringLiteral("hXo"));
    model.undo();
    EXPECT_EQ(model.text(), QStringLiteral("hello"));
    // Undo restores anchor and caret as they were before the replacement, not just the text.
    EXPECT_EQ(model.anchor(), 1);
    EXPECT_EQ(model.cursorPosition(), 4);
}

TEST(TextEditingModel, ACaretMoveStartsANewUndoStepAndANewEditClearsRedo)
{
    TextEditingModel model;
    type(model, QStringLiteral("ab"));
    // Moving the caret ends the current typing group, so "xy" becomes its own step.
    model.setCursorPosition(0);
    type(model, QStringLiteral("xy"));
    EXPECT_EQ(model.text(), QStringLiteral("xyab"));
    model.undo();
    EXPECT_EQ(model.text(), QStringLiteral("ab"));
    type(model, QStringLiteral("z"));
    // Any new edit after an undo drops the redo history.
    EXPECT_FALSE(model.canRedo());
}

TEST(TextEditingModel, BackspacesAreUndoneTogether)
{
    TextEditingModel model;
    type(model, QStringLiteral("abcd"));
    // Separates the typing from the backspaces so the test sees only the deletions undone as one
    // step.
    model.breakUndoCoalescing();
    model.deleteBackward();
    model.deleteBackward();
    EXPECT_EQ(model.text(), QStringLiteral("ab"));
    model.undo();
    EXPECT_EQ(model.text(), QStringLiteral("abcd"));
}

TEST(TextEditingModel, WritesByCodeClearTheHistory)
{
    TextEditingModel model;
    type(model, QStringLiteral("abc"));
    model.setText(QStringLiteral("new"));
    EXPECT_FALSE(model.canUndo());
    // setText also puts the caret at the end of the new text, index 3.
    EXPECT_EQ(model.cursorPosition(), 3);
}

TEST(TextEditingModel, SingleLineModeTurnsLineBreaksIntoSpaces)
{
    TextEditingModel field(TextLineMode::SingleLine);
    // CRLF becomes one space, and LF and the paragraph separator become a space each.
    field.insert(QStringLiteral("one\r\ntwo\nthree\u2029"));
    EXPECT_EQ(field.text(), QStringLiteral("one two three "));

    TextEditingModel view(TextLineMode::MultiLine);
    view.insert(QStringLiteral("one\r\ntwo\rthree"));
    // In multi-line mode CRLF and a bare CR both become one LF.
    EXPECT_EQ(view.text(), QStringLiteral("one\ntwo\nthree"));
    // In "one\ntwo\nthree", index 5 is in "two", which spans 4 to 7.
    EXPECT_EQ(view.paragraphStart(5), 4);
    EXPECT_EQ(view.paragraphEnd(5), 7);
}

TEST(TextEditingModel, CompositionIsShownAtTheCaretAndCommittedAsTyping)
{
    TextEditingModel model;
    type(model, QStringLiteral("ab"));
    model.setCursorPosition(1);

    // Preedit returns false because the stored text is unchanged; the marked "ni" shows only in
    // displayText at the caret.
    EXPECT_FALSE(preedit(model, QStringLiteral("ni"), 2));
    EXPECT_EQ(model.text(), QStringLiteral("ab"));
    EXPECT_EQ(model.displayText(), QStringLiteral("anib"));
    EXPECT_EQ(model.markedCursor(), 2);
    // Model index 2, the end of "ab", maps to display index 4 because two marked units come before
    // it; display index 2, inside the marked text, maps back to the caret at 1.
    EXPECT_EQ(model.displayIndex(2), 4);
    EXPECT_EQ(model.modelPosition(2), 1);

    // The commit replaces the marked text, is undone as one step and leaves the caret after the
    // committed character.
    EXPECT_TRUE(commit(model, QStringLiteral("你")));
    EXPECT_FALSE(model.hasMarkedText());
    EXPECT_EQ(model.text(), QStringLiteral("a你b"));
    EXPECT_EQ(model.cursorPosition(), 2);
    model.undo();
    EXPECT_EQ(model.text(), QStringLiteral("ab"));
}

TEST(TextEditingModel, InputMethodReplacementRangeIsRelativeToTheCaret)
{
    TextEditingModel model;
    type(model, QStringLiteral("teh"));
    // With the caret at 3, a replacement from -3 of length 3 covers 0 to 3, the whole of "teh".
    EXPECT_TRUE(commit(model, QStringLiteral("the"), -3, 3));
    EXPECT_EQ(model.text(), QStringLiteral("the"));
    EXPECT_EQ(model.cursorPosition(), 3);
}

TEST(TextEditingModel, CompositionReplacesTheSelection)
{
    TextEditingModel model;
    model.setText(QStringLiteral("hello"));
    model.selectAll();
    // Here preedit returns true because starting the composition deletes the selected text.
    EXPECT_TRUE(preedit(model, QStringLiteral("k"), 1));
    EXPECT_EQ(model.text(), QString());
    EXPECT_EQ(model.displayText(), QStringLiteral("k"));
    // Discarding removes only the marked text; the deleted selection does not come back.
    model.discardMarkedText();
    EXPECT_EQ(model.displayText(), QString());
}

TEST(TextEditingModel, InputMethodRangesAtTheEndsOfTheIntegersStayInTheText)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        int from;
        int length;
        QString text;
        int cursor;
    };
    // "abc" with the caret after "b": a range far to either side is cut at that end of the text.
    const Case cases[] = {
        { kMax, 0, QStringLiteral("abcX"), 4 },
        { kMax, kMax, QStringLiteral("abcX"), 4 },
        { kMin, 0, QStringLiteral("Xabc"), 1 },
        { kMin, kMax, QStringLiteral("X"), 1 },
        { -2, kMax, QStringLiteral("X"), 1 },
        { 0, kMax, QStringLiteral("abX"), 3 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << ", " << c.length);
        TextEditingModel model;
        model.setText(QStringLiteral("abc"));
        model.setCursorPosition(2);
        EXPECT_TRUE(commit(model, QStringLiteral("X"), c.from, c.length));
        EXPECT_EQ(model.text(), c.text);
        EXPECT_EQ(model.cursorPosition(), c.cursor);
    }

    struct Selection {
        int start;
        int length;
        int anchor;
        int position;
    };
    // A Selection attribute gives the anchor as start and the caret as start plus length, each
    // clamped to 0..3; {kMax, kMin} therefore gives anchor 3 and caret 0.
    const Selection selections[] = { { kMax, kMax, 3, 3 }, { kMin, kMin, 0, 0 }, { kMax, kMin, 3, 0 },
        { 1, kMax, 1, 3 }, { 2, -kMax, 2, 0 } };
    for (const auto& s : selections) {
        SCOPED_TRACE(testing::Message() << s.start << ", " << s.length);
        TextEditingModel model;
        model.setText(QStringLiteral("abc"));
        QInputMethodEvent event({}, { { QInputMethodEvent::Selection, s.start, s.length, {} } });
        model.applyInputMethodEvent(event);
        EXPECT_EQ(model.anchor(), s.anchor);
        EXPECT_EQ(model.cursorPosition(), s.position);
    }
}

TEST(TextEditingModel, AfterAnInputMethodTheCaretSitsBetweenWholeCharacters)
{
    const QString grin = QStringLiteral("\U0001F600");
    const QString flag = QStringLiteral("\U0001F1E6\U0001F1F9");
    // A range that starts or ends inside a character takes the whole character; an insertion
    // point inside one goes before it.
    struct Case {
        QString before;
        int from;
        int length;
        QString commit;
        QString after;
        int cursor;
    };
    // "a" plus the emoji is 3 units with the caret at 3. Offset -1 with length 0 points inside the
    // emoji, so x goes before it at 1. With length 1 the range 2..3 widens to the whole emoji at
    // 1..3. The flag's 4 units form one character, so -2 with length 1 replaces all of it.
    const Case cases[] = {
        { QStringLiteral("a") + grin, -1, 0, QStringLiteral("x"), QStringLiteral("ax") + grin, 2 },
        { QStringLiteral("a") + grin, -1, 1, QStringLiteral("x"), QStringLiteral("ax"), 2 },
        { grin + u'b', -3, 1, QStringLiteral("x"), QStringLiteral("xb"), 1 },
        { flag, -2, 1, QStringLiteral("x"), QStringLiteral("x"), 1 },
        // A letter committed before a lone accent joins it; the caret goes after both.
        { QStringLiteral("\u0301"), -1, 0, QStringLiteral("e"), QStringLiteral("e\u0301"), 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after.toStdString());
        TextEditingModel model;
        model.setText(c.before);
        EXPECT_TRUE(commit(model, c.commit, c.from, c.length));
        EXPECT_EQ(model.text(), c.after);
        EXPECT_EQ(model.cursorPosition(), c.cursor);
    }

    TextEditingModel model;
    model.setText(QStringLiteral("a") + grin + QStringLiteral("e\u0301"));
    // In "a", emoji, "e" and accent, the emoji spans 1..3 and "e" plus accent 3..5. The selection
    // 2..4 starts inside the emoji and ends inside the accented "e", so both ends move back to 1
    // and 3.
    QInputMethodEvent selection({}, { { QInputMethodEvent::Selection, 2, 2, {} } });
    model.applyInputMethodEvent(selection);
    EXPECT_EQ(model.anchor(), 1);
    EXPECT_EQ(model.cursorPosition(), 3);
    model.setCursorPosition(0);
    // The marked cursor 2 lands inside the emoji that spans 1..3 of the marked text and is moved
    // back to 1.
    preedit(model, QStringLiteral("k") + grin, 2);
    EXPECT_EQ(model.markedCursor(), 1);
}

TEST(TextEditingModel, TextStopsAtTheMaximumLengthOnAWholeCharacter)
{
    const QString grin = QStringLiteral("\U0001F600");
    TextEditingModel model;
    model.setMaximumLength(6);
    // Text beyond six units is cut, and a full model refuses further inserts.
    model.setText(QStringLiteral("abcdefgh"));
    EXPECT_EQ(model.text(), QStringLiteral("abcdef"));
    EXPECT_FALSE(model.insert(QStringLiteral("x")));

    // Replacing "cd" leaves two units of room, so "12" fits and the two-unit emoji is dropped
    // whole, leaving the caret at 4.
    model.setSelection(2, 4);
    EXPECT_TRUE(model.insert(QStringLiteral("12") + grin));
    EXPECT_EQ(model.text(), QStringLiteral("ab12ef"));
    EXPECT_EQ(model.cursorPosition(), 4);
    model.setCursorPosition(1);
    // Deleting "a" leaves "b12ef", five units, so there is one unit of room.
    EXPECT_TRUE(model.deleteBackward());
    // One unit of room is half an emoji: nothing goes in.
    EXPECT_FALSE(model.insert(grin));
    // Only "x" of the committed "xyz" fits; undo removes that one unit.
    EXPECT_TRUE(commit(model, QStringLiteral("xyz")));
    EXPECT_EQ(model.text(), QStringLiteral("xb12ef"));
    EXPECT_TRUE(model.undo());
    EXPECT_EQ(model.text(), QStringLiteral("b12ef"));

    EXPECT_EQ(TextEditingModel().maximumLength(), TextEditingModel::kDefaultMaximumLength);
}
