/*
 * Implements the editing plumbing shared by text fields and text views on top of a
 * TextEditingModel, a cached TextEditingModelLayout and the owning View. Setters return early when
 * nothing changes, and otherwise report through the owner's hooks. Keys, input-method events,
 * touches and pasteboard commands edit the model, then call textDidChangeByUser or
 * selectionDidChange. The layout is rebuilt lazily in editingLayout. m_editing is set by
 * beginEditingSession and cleared by endEditingSession, and it gates the caret, key handling and
 * the input method.
 */
#include "platform/ui/TextInput.h"

#include "platform/foundation/Pasteboard.h"
#include "platform/ui/KeyboardCommand.h"
#include "platform/ui/KeyboardEditing.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <cmath>

namespace velomi {

namespace {

// Widths closer than this lay out the same.
constexpr double kWidthTolerance = 0.01;

} // namespace

TextInput::TextInput(View& view, TextLineMode mode, const Font& font, const Color& textColor,
    double caretWidth, double selectionAlpha)
    : m_view(view)
    , m_model(mode)
    , m_font(font)
    , m_textColor(textColor)
    , m_caretWidth(caretWidth)
    , m_selectionAlpha(selectionAlpha)
{
}

// --- Content

void TextInput::setText(const QString& text)
{
    // Equal text still goes through while marked text exists, so setText also drops a
    // half-composed input-method string.
    if (text == m_model.text() && !m_model.hasMarkedText())
        return;
    m_model.setText(text);
    // The layout is not invalidated here; the owner's contentDidChange does that.
    contentDidChange();
}

void TextInput::setFont(const Font& font)
{
    if (m_font == font)
        return;
    m_font = font;
    contentDidChange();
}

void TextInput::setTextColor(const Color& color)
{
    if (m_textColor == color)
        return;
    m_textColor = color;
    // Colour does not affect layout, so only a redraw is asked for.
    textNeedsDisplay();
}

void TextInput::setTextAlignment(TextAlignment alignment)
{
    if (m_alignment == alignment)
        return;
    m_alignment = alignment;
    // Alignment is part of the layout request, so the cached layout is invalidated here before the
    // owner is told.
    invalidateTextLayout();
    textAlignmentDidChange();
}

// --- Editing

bool TextInput::becomeFirstResponder()
{
    return KeyboardFocus::makeFirstResponder(m_view.shared_from_this());
}

bool TextInput::resignFirstResponder()
{
    return KeyboardFocus::resignFirstResponder(&m_view);
}

bool TextInput::isFirstResponder() const
{
    return KeyboardFocus::isFirstResponder(&m_view);
}

void TextInput::setSelectedRange(int start, int end)
{
    m_model.setSelection(start, end);
    selectionDidChange();
}

void TextInput::selectAll()
{
    m_model.selectAll();
    selectionDidChange();
}

void TextInput::copy()
{
    KeyboardEditing::copy(m_model);
}

void TextInput::cut()
{
    if (KeyboardEditing::cut(m_model))
        textDidChangeByUser();
}

void TextInput::paste()
{
    if (KeyboardEditing::paste(m_model))
        textDidChangeByUser();
}

bool TextInput::beginEditingForKey(const QKeyEvent& event)
{
    // Keys with Control, Alt or Meta are left to shortcuts. While already editing, keyPressed is
    // the path instead.
    if (m_editing || (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const bool returnKey = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    const bool typed = !event.text().isEmpty() && event.text().at(0).isPrint();
    if (!returnKey && !typed)
        return false;
    // Holds a strong reference so the view stays alive while focus moves and the key is typed,
    // both of which call back into the owner.
    auto self = m_view.shared_from_this();
    if (!becomeFirstResponder())
        return false;
    // Return only begins editing and counts as used. A printable character is then fed to
    // keyPressed, which types it only if taking focus set m_editing.
    return returnKey || keyPressed(event);
}

std::vector<ContextMenuItem> TextInput::editingMenuItems()
{
    // The menu outlives nothing: each choice finds the text again through its view.
    const auto run = [weak = m_view.weak_from_this()](void (TextInput::*command)()) {
        // Each item holds only a weak pointer. If the view is gone, or is not a TextInput,
        // choosing it does nothing.
        return [weak, command] {
            auto view = weak.lock();
            if (auto* input = dynamic_cast<TextInput*>(view.get()))
                (input->*command)();
        };
    };
    const bool editable = isInputEnabled();
    const bool selected = m_model.hasSelection();
    // For text "abc", a selection from 0 to 3 counts as everything, which disables Select All.
    const bool everythingSelected
        = m_model.selectionStart() == 0 && m_model.selectionEnd() == m_model.text().size();
    return {
        { QCoreApplication::translate("TextEditing", "Cut"), run(&TextInput::cut), editable && selected },
        { QCoreApplication::translate("TextEditing", "Copy"), run(&TextInput::copy), selected },
        { QCoreApplication::translate("TextEditing", "Paste"), run(&TextInput::paste),
            editable && Pasteboard::general().hasStrings() },
        { QCoreApplication::translate("TextEditing", "Select All"), run(&TextInput::selectAll),
            hasText() && !everythingSelected },
    };
}

void TextInput::beginEditingSession()
{
    m_editing = true;
    // Keeps the first keystroke of this session from merging into the previous undo step.
    m_model.breakUndoCoalescing();
    // For text "hello", the caret goes to position 5.
    m_model.setCursorPosition(int(m_model.text().size()));
}

bool TextInput::endEditingSession()
{
    m_editing = false;
    const bool hadMarkedText = m_model.hasMarkedText();
    m_model.discardMarkedText();
    // Setting the caret at its own position collapses any selection onto it.
    m_model.setCursorPosition(m_model.cursorPosition());
    return hadMarkedText;
}

// --- Layout and drawing

TextEditingLayoutRequest TextInput::layoutRequest(double width) const
{
    TextEditingLayoutRequest request { m_font };
    request.width = width;
    // Single-line text never wraps.
    request.wrapping
        = m_model.lineMode() == TextLineMode::SingleLine ? TextWrapping::None : TextWrapping::WordWrap;
    request.alignment = m_alignment;
    // Only ForceLeftToRight forces a direction; every other attribute leaves it natural.
    request.direction = m_view.semanticContentAttribute() == SemanticContentAttribute::ForceLeftToRight
        ? TextDirection::LeftToRight
        : TextDirection::Natural;
    return request;
}

const TextEditingModelLayout& TextInput::editingLayout() const
{
    const double width = textLayoutWidth();
    // Widths of 100 and 100.004 reuse the layout, while 100 and 100.02 rebuild it. A false
    // m_layoutValid always forces a rebuild.
    if (!m_layoutValid || std::abs(width - m_layoutWidth) > kWidthTolerance) {
        m_layout.layout(m_model, layoutRequest(width));
        m_layoutValid = true;
        m_layoutWidth = width;
    }
    return m_layout;
}

int TextInput::caretDisplayIndex() const
{
    // If displayIndex maps position 3 to 3 and the caret is 2 characters into marked text, the
    // result is 5.
    return m_model.displayIndex(m_model.cursorPosition()) + m_model.markedCursor();
}

std::optional<Rect> TextInput::caretRect() const
{
    if (!m_editing)
        return std::nullopt;
    const Point origin = textOrigin();
    return editingLayout().caretRect(caretDisplayIndex(), m_caretWidth).translated(origin.x, origin.y);
}

void TextInput::drawEditingText(QPainter& painter) const
{
    TextEditingPaint paint;
    paint.textColor = m_textColor;
    if (m_editing) {
        const Color tint = m_view.tintColor();
        // The tint's own alpha is scaled. A tint at alpha 0.5 with selectionAlpha 0.25 gives
        // 0.125.
        paint.selectionColor = tint.withAlpha(tint.alpha() * m_selectionAlpha);
        // The caret is only given a colour when nothing is selected.
        if (!m_model.hasSelection())
            paint.caretColor = tint;
        paint.caretWidth = m_caretWidth;
    }
    const std::optional<int> caret = m_editing ? std::optional<int>(caretDisplayIndex()) : std::nullopt;
    editingLayout().draw(painter, textOrigin(), paint, m_model.displayIndex(m_model.selectionStart()),
        m_model.displayIndex(m_model.selectionEnd()), caret);
}

// --- Touches

int TextInput::modelPositionAt(Point point) const
{
    const Point origin = textOrigin();
    // Moves the point into layout coordinates, then maps the display index back to a model
    // position.
    return m_model.modelPosition(editingLayout().indexAt({ point.x - origin.x, point.y - origin.y }));
}

void TextInput::selectAtTouch(const Touch& touch)
{
    const int position = modelPositionAt(touch.location(m_view));
    if (touch.tapCount == 2)
        m_model.selectWordAt(position);
    else if (touch.tapCount >= 3)
        m_model.selectAll();
    else
        m_model.setCursorPosition(position);
    // The next up or down press then aims from the new caret's column, not an old one.
    m_goalX.reset();
    selectionDidChange();
}

void TextInput::extendSelectionWithTouch(const Touch& touch)
{
    // After a double or triple tap, dragging keeps the word or whole-text selection.
    if (touch.tapCount > 1)
        return;
    m_model.setCursorPosition(modelPositionAt(touch.location(m_view)), SelectionChange::Extend);
    selectionDidChange();
}

void TextInput::placeCaretAt(Point point)
{
    m_model.setCursorPosition(modelPositionAt(point));
    selectionDidChange();
}

// --- Keys and input method

bool TextInput::keyPressed(const QKeyEvent& event)
{
    if (!m_editing)
        return false;
    // Owner hooks and resigning focus run below, so the view is kept alive until the method
    // returns.
    auto self = m_view.shared_from_this();
    const KeyboardCommand command = KeyboardCommand::from(event);
    // The owner sees the command first; a field, for example, takes Return here.
    if (performOwnCommand(command))
        return true;
    // Escape ends editing; the key is used, so it does not also close what the text is in.
    if (command.kind == KeyboardCommandKind::Cancel)
        return resignFirstResponder();
    // m_goalX is passed so repeated vertical moves keep aiming for the same column.
    const KeyboardEditResult result = KeyboardEditing::perform(command, m_model, editingLayout(), m_goalX);
    if (result.textChanged)
        textDidChangeByUser();
    else if (result.selectionChanged)
        selectionDidChange();
    return result.handled;
}

void TextInput::inputMethodEvent(const QInputMethodEvent& event)
{
    if (!m_editing)
        return;
    // When nothing is committed but the display text changed, only marked text changed. That needs
    // a relayout but is not reported as a user edit. Otherwise only the selection moved.
    const QString before = m_model.displayText();
    if (m_model.applyInputMethodEvent(event))
        textDidChangeByUser();
    else if (m_model.displayText() != before)
        contentDidChange();
    else
        selectionDidChange();
}

QVariant TextInput::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        return isInputEnabled();
    case Qt::ImHints:
        return int(inputHints());
    case Qt::ImCursorRectangle:
        // The caret is converted out of the view's coordinates. When not editing, an empty
        // rectangle is returned.
        if (const auto caret = caretRect())
            return m_view.convert(*caret, nullptr).toQRectF();
        return QRectF();
    case Qt::ImFont:
        return m_font.toQFont();
    case Qt::ImCursorPosition:
        return m_model.cursorPosition();
    case Qt::ImAnchorPosition:
        return m_model.anchor();
    case Qt::ImSurroundingText:
        return m_model.text();
    case Qt::ImCurrentSelection:
        return m_model.selectedText();
    default:
        return {};
    }
}

} // namespace velomi
