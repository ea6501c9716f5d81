#pragma once

#include "platform/graphics/Font.h"
#include "platform/ui/ContextMenuItem.h"
#include "platform/ui/KeyboardResponder.h"
#include "platform/ui/KeyboardType.h"
#include "platform/ui/TextBlock.h"
#include "platform/ui/TextEditingModel.h"
#include "platform/ui/TextEditingModelLayout.h"

#include <optional>

class QPainter;

namespace velomi {

struct KeyboardCommand;
struct Touch;

// The editing plumbing text fields and text views share: the editing model and its laid-out text,
// the content setters, the first-responder calls, the pasteboard commands, keys, the input method,
// and placing the caret or a selection from touches. The owning view says where the text sits and
// how wide it runs, and hears of every change through the hooks below.
class TextInput : public KeyboardResponder {
public:
    // --- Content
    [[nodiscard]] const QString& text() const { return m_model.text(); }
    [[nodiscard]] bool hasText() const { return !m_model.text().isEmpty(); }
    // A write by code: the caret goes to the end, undo history is dropped, nobody is told.
    void setText(const QString& text);
    [[nodiscard]] const Font& font() const { return m_font; }
    void setFont(const Font& font);
    [[nodiscard]] Color textColor() const { return m_textColor; }
    void setTextColor(const Color& color);
    [[nodiscard]] TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment alignment);
    [[nodiscard]] KeyboardType keyboardType() const { return m_keyboardType; }
    void setKeyboardType(KeyboardType type) { m_keyboardType = type; }

    // --- Editing
    [[nodiscard]] bool isEditing() const { return m_editing; }
    bool becomeFirstResponder();
    bool resignFirstResponder();
    [[nodiscard]] bool isFirstResponder() const;
    // The editing state (selection, marked text, undo) for inspection.
    [[nodiscard]] const TextEditingModel& editingModel() const { return m_model; }
    void setSelectedRange(int start, int end);
    void selectAll();
    void copy();
    void cut();
    void paste();
    // A key for focused text that is not being edited: Return, Enter or a typed character begins
    // editing (the character is then typed). Returns whether the key was used.
    bool beginEditingForKey(const QKeyEvent& event);
    // Cut, Copy, Paste and Select All, each enabled when it would do something now.
    [[nodiscard]] std::vector<ContextMenuItem> editingMenuItems();

    // Where the caret is drawn (bounds coordinates); nothing when not editing.
    [[nodiscard]] std::optional<Rect> caretRect() const;

    // --- KeyboardResponder
    View& responderView() override { return m_view; }
    bool keyPressed(const QKeyEvent& event) override;
    void inputMethodEvent(const QInputMethodEvent& event) override;
    [[nodiscard]] QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    // `view` is the owning view: the object this is a base of.
    TextInput(View& view, TextLineMode mode, const Font& font, const Color& textColor, double caretWidth,
        double selectionAlpha);

    // --- Hooks
    // The text, or anything it is laid out with, changed; the owner invalidates the text layout.
    virtual void contentDidChange() = 0;
    // The user changed the text (typing, the pasteboard, the input method).
    virtual void textDidChangeByUser() = 0;
    virtual void selectionDidChange() = 0;
    virtual void textAlignmentDidChange() = 0;
    // Only the text's drawing changed.
    virtual void textNeedsDisplay() = 0;
    // The width the text is laid out in.
    [[nodiscard]] virtual double textLayoutWidth() const = 0;
    // Where the text's first line starts (bounds coordinates).
    [[nodiscard]] virtual Point textOrigin() const = 0;
    // Whether the input method may edit the text at all.
    [[nodiscard]] virtual bool isInputEnabled() const = 0;
    [[nodiscard]] virtual Qt::InputMethodHints inputHints() const = 0;
    // Runs before a key's command is performed; returns whether the owner handled it itself.
    virtual bool performOwnCommand(const KeyboardCommand&) { return false; }

    // --- For the owner
    [[nodiscard]] TextEditingModel& model() { return m_model; }
    [[nodiscard]] TextEditingLayoutRequest layoutRequest(double width) const;
    // Lays the display text out again when it or its width changed; a cache, so callable from const paths.
    const TextEditingModelLayout& editingLayout() const;
    void invalidateTextLayout() { m_layoutValid = false; }
    // The caret's index in the display text, inside any marked text.
    [[nodiscard]] int caretDisplayIndex() const;
    // Text, selection and caret at textOrigin(); the caller guards the painter's state.
    void drawEditingText(QPainter& painter) const;
    // Focus arrived: the caret goes to the end and the next keystroke starts a new undo step.
    void beginEditingSession();
    // Focus left: drops any half-composed text and collapses the selection. Returns whether
    // marked text was dropped.
    bool endEditingSession();
    // A press while editing: one tap places the caret, two select a word, three everything.
    void selectAtTouch(const Touch& touch);
    // A drag after a single press extends the selection; after a double or triple tap it keeps it.
    void extendSelectionWithTouch(const Touch& touch);
    void placeCaretAt(Point point);

private:
    [[nodiscard]] int modelPositionAt(Point point) const;

    View& m_view;
    TextEditingModel m_model;
    mutable TextEditingModelLayout m_layout;
    mutable bool m_layoutValid = false;
    mutable double m_layoutWidth = -1;
    Font m_font;
    Color m_textColor;
    TextAlignment m_alignment = TextAlignment::Natural;
    KeyboardType m_keyboardType = KeyboardType::Default;
    double m_caretWidth = 0;
    double m_selectionAlpha = 0;
    bool m_editing = false;
    // The column vertical moves aim for, kept across consecutive up and down presses.
    std::optional<double> m_goalX;
};

} // namespace velomi
