/*
 * Exposes a text input's contents, caret and selection through the accessibility text calls. Every
 * method fetches the input through textInput() and does nothing, or returns zero, empty or an
 * empty rect, when the view is not one. Only one selection, index 0, is modelled. It is read from
 * the input's editing model and written through setSelectedRange; addSelection and
 * setCursorPosition both reach that call through setSelection with clamped offsets.
 */
#include "platform/accessibility/ViewAccessible.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/View.h"

#include <QWindow>
#include <algorithm>

namespace velomi {

TextInput* ViewAccessible::textInput() const
{
    // Alive while the tree holds the view; nothing below runs code that could drop it.
    auto v = view();
    return v ? dynamic_cast<TextInput*>(v.get()) : nullptr;
}

void ViewAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    const TextInput* input = textInput();
    if (!input || selectionIndex != 0 || !input->editingModel().hasSelection())
        return;
    *startOffset = input->editingModel().selectionStart();
    *endOffset = input->editingModel().selectionEnd();
}

int ViewAccessible::selectionCount() const
{
    const TextInput* input = textInput();
    return input && input->editingModel().hasSelection() ? 1 : 0;
}

void ViewAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void ViewAccessible::removeSelection(int selectionIndex)
{
    // Collapses the selection onto the cursor position instead of moving the cursor.
    if (TextInput* input = textInput(); input && selectionIndex == 0)
        input->setSelectedRange(
            input->editingModel().cursorPosition(), input->editingModel().cursorPosition());
}

void ViewAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    TextInput* input = textInput();
    if (!input || selectionIndex != 0)
        return;
    // Offsets are clamped to the text length: with 5 characters, -2 and 9 become 0 and 5. Any
    // index other than 0 is ignored.
    const int length = int(input->text().size());
    input->setSelectedRange(std::clamp(startOffset, 0, length), std::clamp(endOffset, 0, length));
}

int ViewAccessible::cursorPosition() const
{
    const TextInput* input = textInput();
    return input ? input->editingModel().cursorPosition() : 0;
}

void ViewAccessible::setCursorPosition(int position)
{
    setSelection(0, position, position);
}

QString ViewAccessible::text(int startOffset, int endOffset) const
{
    const TextInput* input = textInput();
    if (!input)
        return {};
    const QString& all = input->text();
    const int start = std::clamp(startOffset, 0, int(all.size()));
    // A negative end means the end of the text, and an end before start is raised to start. For
    // "hello", 1 and -1 give "ello", while 3 and 1 give an empty string.
    const int end = endOffset < 0 ? int(all.size()) : std::clamp(endOffset, start, int(all.size()));
    return all.mid(start, end - start);
}

int ViewAccessible::characterCount() const
{
    const TextInput* input = textInput();
    return input ? int(input->text().size()) : 0;
}

QRect ViewAccessible::characterRect(int) const
{
    // Where the caret is, else the field: enough for a magnifier to follow the typing.
    auto v = view();
    const TextInput* input = textInput();
    if (!v || !input)
        return {};
    const auto caret = input->caretRect();
    // Without a caret rect the field's bounds are used. The rect is converted with no target view
    // and rounded out to whole pixels by toAlignedRect. It is then moved to screen coordinates
    // through the host window when there is one.
    const QRect local = v->convert(caret ? *caret : v->bounds(), nullptr).toQRectF().toAlignedRect();
    const QWindow* host = window();
    return host ? QRect(host->mapToGlobal(local.topLeft()), local.size()) : local;
}

QString ViewAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = std::max(offset, characterCount());
    return {};
}

} // namespace velomi
