/*
 * Turns a key event into a KeyboardCommand. The table of platform standard key sequences is tried
 * first, then Backspace, then a typed line break, then printable text typed without Control or
 * Meta. Anything else becomes a None command.
 */
#include "platform/ui/KeyboardCommand.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace velomi {

namespace {

// Each row pairs a standard key sequence with the command it maps to and with whether that command
// moves or extends the selection.
struct Binding {
    QKeySequence::StandardKey key;
    KeyboardCommandKind kind;
    SelectionChange selection;
};

constexpr auto Move = SelectionChange::Move;
constexpr auto Extend = SelectionChange::Extend;
using K = KeyboardCommandKind;

// Checked in order; editing shortcuts come before plain text, so Ctrl+A never types an "a".
constexpr Binding kBindings[] = {
    { QKeySequence::Undo, K::Undo, Move },
    { QKeySequence::Redo, K::Redo, Move },
    { QKeySequence::Copy, K::Copy, Move },
    { QKeySequence::Cut, K::Cut, Move },
    { QKeySequence::Paste, K::Paste, Move },
    { QKeySequence::SelectAll, K::SelectAll, Move },
    { QKeySequence::DeleteStartOfWord, K::DeleteWordBackward, Move },
    { QKeySequence::DeleteEndOfWord, K::DeleteWordForward, Move },
    { QKeySequence::Delete, K::DeleteForward, Move },
    { QKeySequence::MoveToNextChar, K::MoveRight, Move },
    { QKeySequence::MoveToPreviousChar, K::MoveLeft, Move },
    { QKeySequence::MoveToNextWord, K::MoveWordRight, Move },
    { QKeySequence::MoveToPreviousWord, K::MoveWordLeft, Move },
    { QKeySequence::MoveToNextLine, K::MoveDown, Move },
    { QKeySequence::MoveToPreviousLine, K::MoveUp, Move },
    { QKeySequence::MoveToStartOfLine, K::MoveLineStart, Move },
    { QKeySequence::MoveToEndOfLine, K::MoveLineEnd, Move },
    { QKeySequence::MoveToStartOfDocument, K::MoveDocumentStart, Move },
    { QKeySequence::MoveToEndOfDocument, K::MoveDocumentEnd, Move },
    { QKeySequence::SelectNextChar, K::MoveRight, Extend },
    { QKeySequence::SelectPreviousChar, K::MoveLeft, Extend },
    { QKeySequence::SelectNextWord, K::MoveWordRight, Extend },
    { QKeySequence::SelectPreviousWord, K::MoveWordLeft, Extend },
    { QKeySequence::SelectNextLine, K::MoveDown, Extend },
    { QKeySequence::SelectPreviousLine, K::MoveUp, Extend },
    { QKeySequence::SelectStartOfLine, K::MoveLineStart, Extend },
    { QKeySequence::SelectEndOfLine, K::MoveLineEnd, Extend },
    { QKeySequence::SelectStartOfDocument, K::MoveDocumentStart, Extend },
    { QKeySequence::SelectEndOfDocument, K::MoveDocumentEnd, Extend },
    { QKeySequence::InsertParagraphSeparator, K::InsertNewline, Move },
    { QKeySequence::InsertLineSeparator, K::InsertNewline, Move },
    { QKeySequence::Cancel, K::Cancel, Move },
};

// Text counts as typed only when it is non-empty and every character is printable or a surrogate
// half; control characters such as tab or escape fail the test.
bool isTypedText(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        // Surrogate halves pass, so characters outside the basic plane, which QString stores as
        // two halves, are accepted.
        if (!c.isPrint() && !c.isSurrogate())
            return false;
    }
    return true;
}

} // namespace

KeyboardCommand KeyboardCommand::from(const QKeyEvent& event)
{
    for (const auto& binding : kBindings) {
        // The first matching binding wins, so a sequence that matches two rows takes the earlier
        // row.
        if (event.matches(binding.key))
            return { binding.kind, binding.selection, {} };
    }
    // Backspace has no standard binding of its own on every platform; Shift+Backspace deletes too.
    if (event.key() == Qt::Key_Backspace)
        return { K::DeleteBackward, Move, {} };
    // A line break typed as text (synthesised input carries no key code).
    if (event.text() == QStringLiteral("\n") || event.text() == QStringLiteral("\r"))
        return { K::InsertNewline, Move, {} };
    // Only Control and Meta rule text out; with Shift held, for example Shift+A typing "A", the
    // text is still inserted.
    const auto shortcutModifiers = Qt::ControlModifier | Qt::MetaModifier;
    if (!(event.modifiers() & shortcutModifiers) && isTypedText(event.text()))
        return { K::InsertText, Move, event.text() };
    // A default command: kind None, a Move selection change and empty text.
    return {};
}

} // namespace velomi
