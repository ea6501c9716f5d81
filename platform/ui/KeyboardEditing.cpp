/*
 * Carries out a KeyboardCommand on a TextEditingModel and uses the layout for on-screen
 * directions, lines and caret rectangles. Positions are mapped to display indices for the layout
 * and back with modelPosition. Each result holds three flags: handled, text changed, and text or
 * selection changed. goalX carries the caret's horizontal goal across consecutive up and down
 * moves. Copy, cut and paste use the general pasteboard.
 */
#include "platform/ui/KeyboardEditing.h"

#include "platform/foundation/Pasteboard.h"
#include "platform/ui/TextEditingModel.h"
#include "platform/ui/TextEditingModelLayout.h"

namespace velomi {

namespace {

using K = KeyboardCommandKind;

// Moves the caret to `position`; a plain move with a selection only collapses it.
KeyboardEditResult moveTo(TextEditingModel& model, int position, SelectionChange change)
{
    // Anchor and caret are read before the move, so the last flag is true only when one of them
    // actually moved; a move at the end of the text reports false.
    const int anchor = model.anchor();
    const int before = model.cursorPosition();
    model.setCursorPosition(position, change);
    return { true, false, model.cursorPosition() != before || model.anchor() != anchor };
}

// The caret one step left or right on screen.
KeyboardEditResult moveHorizontally(
    TextEditingModel& model, const TextEditingModelLayout& layout, bool left, SelectionChange change)
{
    if (change == SelectionChange::Move && model.hasSelection()) {
        // Collapse to the selection's edge on that side of the screen.
        const bool startIsLeft = !layout.isRightToLeft();
        return moveTo(model, left == startIsLeft ? model.selectionStart() : model.selectionEnd(), change);
    }
    // A collapsed caret steps on display indices, and the result is mapped back to a model
    // position.
    const int from = model.displayIndex(model.cursorPosition());
    const int to = left ? layout.indexLeftOf(from) : layout.indexRightOf(from);
    return moveTo(model, model.modelPosition(to), change);
}

KeyboardEditResult moveByWord(
    TextEditingModel& model, const TextEditingModelLayout& layout, bool left, SelectionChange change)
{
    // Left moves forward through the text in right-to-left layout and backward otherwise.
    const bool forward = left == layout.isRightToLeft();
    const int position = model.cursorPosition();
    return moveTo(model, forward ? model.nextWordStart(position) : model.previousWordStart(position), change);
}

KeyboardEditResult moveVertically(TextEditingModel& model, const TextEditingModelLayout& layout, bool up,
    SelectionChange change, std::optional<double>& goalX)
{
    const int from = model.displayIndex(model.cursorPosition());
    // The goal is taken from the caret only on the first vertical move. Later moves reuse it, so
    // passing through a short line keeps the original column.
    if (!goalX)
        goalX = layout.caretRect(from).x();
    const std::optional<int> to = up ? layout.indexAbove(from, *goalX) : layout.indexBelow(from, *goalX);
    // Past the first or last line the caret goes to the start or end of the text.
    const int target = to ? model.modelPosition(*to) : (up ? 0 : int(model.text().size()));
    return moveTo(model, target, change);
}

KeyboardEditResult edited(bool changed)
{
    return { true, changed, changed };
}

} // namespace

KeyboardEditResult KeyboardEditing::perform(const KeyboardCommand& command, TextEditingModel& model,
    const TextEditingModelLayout& layout, std::optional<double>& goalX)
{
    // Any other command clears the goal, so the next vertical move measures from wherever the
    // caret is then.
    if (command.kind != K::MoveUp && command.kind != K::MoveDown)
        goalX.reset();
    const auto change = command.selection;
    switch (command.kind) {
    case K::None:
    case K::Cancel:
        return {};
    case K::InsertText:
        return edited(model.insert(command.text));
    case K::InsertNewline:
        // A single-line model leaves a newline unhandled, with all flags false.
        if (model.lineMode() == TextLineMode::SingleLine)
            return {};
        return edited(model.insert(QStringLiteral("\n")));
    case K::DeleteBackward:
        return edited(model.deleteBackward());
    case K::DeleteForward:
        return edited(model.deleteForward());
    case K::DeleteWordBackward:
        return edited(model.deleteWordBackward());
    case K::DeleteWordForward:
        return edited(model.deleteWordForward());
    case K::MoveLeft:
    case K::MoveRight:
        return moveHorizontally(model, layout, command.kind == K::MoveLeft, change);
    case K::MoveWordLeft:
    case K::MoveWordRight:
        return moveByWord(model, layout, command.kind == K::MoveWordLeft, change);
    case K::MoveUp:
    case K::MoveDown:
        if (model.lineMode() == TextLineMode::SingleLine)
            return {};
        return moveVertically(model, layout, command.kind == K::MoveUp, change, goalX);
    case K::MoveLineStart:
        return moveTo(
            model, model.modelPosition(layout.lineStart(model.displayIndex(model.cursorPosition()))), change);
    case K::MoveLineEnd:
        return moveTo(
            model, model.modelPosition(layout.lineEnd(model.displayIndex(model.cursorPosition()))), change);
    case K::MoveDocumentStart:
        return moveTo(model, 0, change);
    case K::MoveDocumentEnd:
        return moveTo(model, int(model.text().size()), change);
    case K::SelectAll: {
        // The change is measured before selectAll, so a selection that already spans 0 to the
        // text's length reports no change.
        const bool changed = model.selectionStart() != 0 || model.selectionEnd() != model.text().size();
        model.selectAll();
        return { true, false, changed };
    }
    case K::Copy:
        copy(model);
        return { true, false, false };
    case K::Cut:
        return edited(cut(model));
    case K::Paste:
        return edited(paste(model));
    case K::Undo:
        return edited(model.undo());
    case K::Redo:
        return edited(model.redo());
    }
    return {};
}

bool KeyboardEditing::copy(const TextEditingModel& model)
{
    if (!model.hasSelection())
        return false;
    Pasteboard::general().setString(model.selectedText());
    return true;
}

bool KeyboardEditing::cut(TextEditingModel& model)
{
    if (!copy(model))
        return false;
    // Deletion happens only after the selection was copied; with no selection nothing is copied
    // and cut returns false.
    return model.deleteTo(model.cursorPosition());
}

bool KeyboardEditing::paste(TextEditingModel& model)
{
    const auto text = Pasteboard::general().string();
    // An empty pasteboard string still replaces a selection, deleting it; with no selection the
    // paste does nothing.
    if (!text || (text->isEmpty() && !model.hasSelection()))
        return false;
    // Undo coalescing is broken on both sides of the replace, so the paste undoes as one step,
    // apart from the typing around it.
    model.breakUndoCoalescing();
    const bool changed = model.replace(model.selectionStart(), model.selectionEnd(), *text);
    model.breakUndoCoalescing();
    return changed;
}

} // namespace velomi
