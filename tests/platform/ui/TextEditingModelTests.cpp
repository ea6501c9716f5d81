#include "platform/ui/TextEditingModel.h"
#include "tests/support/QtPrinters.h"

#include <QInputMethodEvent>
#include <gtest/gtest.h>

using namespace velomi;

namespace {

void type(TextEditingModel& model, const QString& text)
{
    for (QChar c : text)
        model.insert(QString(c));
}

bool preedit(TextEditingModel& model, const QString& text, int cursor)
{
    QInputMethodEvent event(text, { { QInputMethodEvent::Cursor, cursor, 1, {} } });
    return model.applyInputMethodEvent(event);
}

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
    EXPECT_EQ(model.previousGraphemeBoundary(model.text().size()), 5);
    EXPECT_TRUE(model.deleteBackward());
    EXPECT_EQ(model.text(), QStringLiteral("a") + flag);
    EXPECT_TRUE(model.deleteBackward());
    EXPECT_EQ(model.text(), QStringLiteral("a"));

    model.setText(QStringLiteral("a") + flag);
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
    EXPECT_TRUE(model.deleteWordBackward());
    EXPECT_EQ(model.text(), QStringLiteral("send a "));
    model.setCursorPosition(0);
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
    EXPECT_EQ(model.cursorPosition(), 9);
}

TEST(TextEditingModel, UndoRestoresTheSelectionThatWasReplaced)
{
    TextEditingModel model;
    type(model, QStringLiteral("hello"));
    model.setSelection(1, 4);
    model.insert(QStringLiteral("X"));
    EXPECT_EQ(model.text(), QStringLiteral("hXo"));
    model.undo();
    EXPECT_EQ(model.text(), QStringLiteral("hello"));
    EXPECT_EQ(model.anchor(), 1);
    EXPECT_EQ(model.cursorPosition(), 4);
}

TEST(TextEditingModel, ACaretMoveStartsANewUndoStepAndANewEditClearsRedo)
{
    TextEditingModel model;
    type(model, QStringLiteral("ab"));
    model.setCursorPosition(0);
    type(model, QStringLiteral("xy"));
    EXPECT_EQ(model.text(), QStringLiteral("xyab"));
    model.undo();
    EXPECT_EQ(model.text(), QStringLiteral("ab"));
    type(model, QStringLiteral("z"));
    EXPECT_FALSE(model.canRedo());
}

TEST(TextEditingModel, BackspacesAreUndoneTogether)
{
    TextEditingModel model;
    type(model, QStringLiteral("abcd"));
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
    EXPECT_EQ(model.cursorPosition(), 3);
}

TEST(TextEditingModel, SingleLineModeTurnsLineBreaksIntoSpaces)
{
    TextEditingModel field(TextLineMode::SingleLine);
    field.insert(QStringLiteral("one\r\ntwo\nthree\u2029"));
    EXPECT_EQ(field.text(), QStringLiteral("one two three "));

    TextEditingModel view(TextLineMode::MultiLine);
    view.insert(QStringLiteral("one\r\ntwo\rthree"));
    EXPECT_EQ(view.text(), QStringLiteral("one\ntwo\nthree"));
    EXPECT_EQ(view.paragraphStart(5), 4);
    EXPECT_EQ(view.paragraphEnd(5), 7);
}

TEST(TextEditingModel, CompositionIsShownAtTheCaretAndCommittedAsTyping)
{
    TextEditingModel model;
    type(model, QStringLiteral("ab"));
    model.setCursorPosition(1);

    EXPECT_FALSE(preedit(model, QStringLiteral("ni"), 2));
    EXPECT_EQ(model.text(), QStringLiteral("ab"));
    EXPECT_EQ(model.displayText(), QStringLiteral("anib"));
    EXPECT_EQ(model.markedCursor(), 2);
    EXPECT_EQ(model.displayIndex(2), 4);
    EXPECT_EQ(model.modelPosition(2), 1);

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
    EXPECT_TRUE(commit(model, QStringLiteral("the"), -3, 3));
    EXPECT_EQ(model.text(), QStringLiteral("the"));
    EXPECT_EQ(model.cursorPosition(), 3);
}

TEST(TextEditingModel, CompositionReplacesTheSelection)
{
    TextEditingModel model;
    model.setText(QStringLiteral("hello"));
    model.selectAll();
    EXPECT_TRUE(preedit(model, QStringLiteral("k"), 1));
    EXPECT_EQ(model.text(), QString());
    EXPECT_EQ(model.displayText(), QStringLiteral("k"));
    model.discardMarkedText();
    EXPECT_EQ(model.displayText(), QString());
}
