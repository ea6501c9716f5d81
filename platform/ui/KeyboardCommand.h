#pragma once

#include "platform/ui/TextEditingModel.h"

#include <QString>

class QKeyEvent;

namespace velomi {

// What a key press asks of an editable text.
enum class KeyboardCommandKind {
    None,
    InsertText,
    InsertNewline,
    DeleteBackward,
    DeleteForward,
    DeleteWordBackward,
    DeleteWordForward,
    MoveLeft,
    MoveRight,
    MoveWordLeft,
    MoveWordRight,
    MoveUp,
    MoveDown,
    MoveLineStart,
    MoveLineEnd,
    MoveDocumentStart,
    MoveDocumentEnd,
    SelectAll,
    Copy,
    Cut,
    Paste,
    Undo,
    Redo,
    Cancel,
};

// A key press translated with the platform's standard key bindings (Ctrl+C, Shift+Ctrl+Right...).
struct KeyboardCommand {
    KeyboardCommandKind kind = KeyboardCommandKind::None;
    // For moves: Extend when Shift is held.
    SelectionChange selection = SelectionChange::Move;
    // For InsertText: the typed text.
    QString text;

    [[nodiscard]] static KeyboardCommand from(const QKeyEvent& event);
};

} // namespace velomi
