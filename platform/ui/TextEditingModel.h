#pragma once

#include <QString>
#include <algorithm>
#include <vector>

class QInputMethodEvent;

namespace velomi {

enum class TextLineMode { SingleLine, MultiLine };
enum class SelectionChange { Move, Extend };

// The editable state behind a text field or a text view, without any geometry: the text, the
// selection, the input method's composition and the undo history. Positions are UTF-16 indexes
// into `text()`; every position the model keeps lies on a grapheme boundary, so a caret never
// splits a flag, an emoji sequence or a base letter from its accents.
//
// The text never grows past `maximumLength()` UTF-16 units: what would overflow it is cut at the
// last whole character that fits. The default keeps any text a person can reach laid out within a
// frame (see bench/TypingBench), so a pasted book or a giant stored message cannot freeze the
// window.
//
// Edits come in two kinds. User edits (insert, delete, paste, input method commits) return
// whether the text changed and are recorded for undo. `setText` is a write by code: it clears the
// history and the composition, as the owner's program and not the user changed the text.
class TextEditingModel {
public:
    static constexpr int kDefaultMaximumLength = 10000;

    explicit TextEditingModel(TextLineMode mode = TextLineMode::MultiLine);

    [[nodiscard]] int maximumLength() const { return m_maximumLength; }
    // Applies to later edits and writes; the text already there is kept.
    void setMaximumLength(int length) { m_maximumLength = std::max(0, length); }

    [[nodiscard]] TextLineMode lineMode() const { return m_lineMode; }
    [[nodiscard]] const QString& text() const { return m_text; }
    // A write by code: the caret goes to the end, the history and any composition are dropped.
    // In single-line mode line breaks become spaces.
    void setText(const QString& text);

    // --- Selection
    [[nodiscard]] int cursorPosition() const { return m_position; }
    [[nodiscard]] int anchor() const { return m_anchor; }
    [[nodiscard]] int selectionStart() const { return std::min(m_anchor, m_position); }
    [[nodiscard]] int selectionEnd() const { return std::max(m_anchor, m_position); }
    [[nodiscard]] bool hasSelection() const { return m_anchor != m_position; }
    [[nodiscard]] QString selectedText() const;
    // Positions are clamped to the text and moved back to the nearest grapheme boundary.
    void setCursorPosition(int position, SelectionChange change = SelectionChange::Move);
    void setSelection(int anchor, int position);
    void selectAll();
    // Selects the word (or the run of spaces or punctuation) that contains `position`.
    void selectWordAt(int position);

    // --- Logical positions (grapheme and word boundaries), clamped to the text
    [[nodiscard]] int previousGraphemeBoundary(int position) const;
    [[nodiscard]] int nextGraphemeBoundary(int position) const;
    // Start of the word before `position` (skipping spaces and punctuation in between).
    [[nodiscard]] int previousWordStart(int position) const;
    // Start of the next word after `position`, or the end of the text.
    [[nodiscard]] int nextWordStart(int position) const;
    // End of the word at or after `position`.
    [[nodiscard]] int nextWordEnd(int position) const;
    // Start and end of the paragraph (text between line feeds) holding `position`.
    [[nodiscard]] int paragraphStart(int position) const;
    [[nodiscard]] int paragraphEnd(int position) const;

    // --- User edits; each returns true when the text changed
    // Replaces the selection (or inserts at the caret); the caret ends after the new text.
    bool insert(const QString& text);
    bool deleteBackward();
    bool deleteForward();
    bool deleteWordBackward();
    bool deleteWordForward();
    // Deletes between the caret and `position` (or the selection, when there is one).
    bool deleteTo(int position);
    // Replaces [start, end) with `text` and selects nothing; for the clear button and pasting.
    bool replace(int start, int end, const QString& text);

    // --- Undo
    [[nodiscard]] bool canUndo() const { return !m_undo.empty(); }
    [[nodiscard]] bool canRedo() const { return !m_redo.empty(); }
    bool undo();
    bool redo();
    // Ends the current typing group, so the next keystroke starts a new undo step (after a caret
    // move, a paste or a focus change).
    void breakUndoCoalescing() { m_coalesce = false; }

    // --- Input method composition
    // Text being composed by the input method, shown at the caret but not part of `text()`.
    [[nodiscard]] const QString& markedText() const { return m_marked; }
    [[nodiscard]] bool hasMarkedText() const { return !m_marked.isEmpty(); }
    // Caret inside the marked text, in its own indexes.
    [[nodiscard]] int markedCursor() const { return m_markedCursor; }
    // Applies an input method event: commit string with its replacement range, then the new
    // preedit and caret or selection. Returns true when `text()` changed.
    bool applyInputMethodEvent(const QInputMethodEvent& event);
    // Drops the composition without committing it (focus loss keeps nothing half-typed).
    void discardMarkedText();

    // What is shown: the text with the marked text spliced in at the caret.
    [[nodiscard]] QString displayText() const;
    // Index in `displayText()` of a model position.
    [[nodiscard]] int displayIndex(int position) const;
    // Model position of a display index (inside the marked text: the caret position).
    [[nodiscard]] int modelPosition(int displayIndex) const;
    // Display range of the marked text (empty when there is none).
    [[nodiscard]] int markedDisplayStart() const { return m_position; }
    [[nodiscard]] int markedDisplayEnd() const { return m_position + int(m_marked.size()); }

private:
    struct Edit {
        int start = 0;
        QString removed;
        QString inserted;
        int anchorBefore = 0;
        int positionBefore = 0;
        enum class Kind { Typing, Deleting, Other } kind = Kind::Other;
    };

    [[nodiscard]] int clamp(qint64 position) const;
    // Back to the start of the character holding `position` (or forward to its end).
    [[nodiscard]] int snap(qint64 position) const;
    [[nodiscard]] int snapForward(qint64 position) const;
    // What of `inserted` fits when [start, end) is replaced: whole characters only.
    [[nodiscard]] QString fitting(const QString& inserted, int start, int end) const;
    [[nodiscard]] QString normalized(const QString& text) const;
    bool applyEdit(int start, int end, const QString& inserted, Edit::Kind kind);
    void apply(const Edit& edit, bool forward);

    TextLineMode m_lineMode = TextLineMode::MultiLine;
    QString m_text;
    int m_anchor = 0;
    int m_position = 0;
    QString m_marked;
    int m_markedCursor = 0;
    int m_maximumLength = kDefaultMaximumLength;
    std::vector<Edit> m_undo;
    std::vector<Edit> m_redo;
    bool m_coalesce = false;
};

} // namespace velomi
