/*
 * Works out which text events a text input's change should produce. textEdit finds the single span
 * where two strings differ. textChanged compares a per-view record of what was last told with a
 * fresh snapshot, sends remove, insert, selection and caret events through the given callback, and
 * then stores the snapshot. Records are keyed by view address and hold a weak pointer, so records
 * of dead views are dropped. remember stores the present state without sending anything, so
 * telling starts from that state.
 */
#include "platform/accessibility/AccessibleTextEvents.h"

#include "platform/ui/TextInput.h"
#include "platform/ui/View.h"

#include <QAccessibleEvent>
#include <algorithm>
#include <unordered_map>

namespace velomi {

std::optional<TextEdit> textEdit(const QString& before, const QString& after)
{
    if (before == after)
        return std::nullopt;
    const auto shorter = std::min(before.size(), after.size());
    qsizetype start = 0;
    while (start < shorter && before[start] == after[start])
        ++start;
    // The suffix scan stops at shorter - start so the prefix and suffix never overlap. For "aa" to
    // "aaa", start is 2 and end is 0, giving an insert of "a" at 2. For "cat" to "cut", start is 1
    // and end is 1, giving "a" removed and "u" inserted at 1.
    qsizetype end = 0;
    while (end < shorter - start && before[before.size() - 1 - end] == after[after.size() - 1 - end])
        ++end;
    return TextEdit { int(start), before.mid(start, before.size() - start - end),
        after.mid(start, after.size() - start - end) };
}

namespace AccessibleTextEvents {

namespace {

struct Told {
    std::weak_ptr<const View> view;
    QString text;
    int cursor = 0;
    int selectionStart = 0;
    int selectionEnd = 0;
};

std::unordered_map<const View*, Told>& told()
{
    static std::unordered_map<const View*, Told> fields;
    return fields;
}

Told snapshot(const TextInput& input, const View& view)
{
    const TextEditingModel& model = input.editingModel();
    // Without a selection both ends are stored as 0, so a selection that disappears reads as a
    // change to 0,0.
    const bool selected = model.hasSelection();
    return { view.weak_from_this(), input.text(), model.cursorPosition(),
        selected ? model.selectionStart() : 0, selected ? model.selectionEnd() : 0 };
}

// The entry for `view`, made from its present state when there is none for it (or for a view
// that had the address before).
Told& entryFor(const TextInput& input, const View& view, bool& fresh)
{
    auto& fields = told();
    // Entries of dead views are swept on every lookup, so the map only ever holds live views.
    std::erase_if(fields, [](const auto& entry) { return entry.second.view.expired(); });
    auto [it, inserted] = fields.try_emplace(&view);
    // An existing entry also counts as fresh when it was made for a different view at this
    // address.
    fresh = inserted || it->second.view.lock().get() != &view;
    if (fresh)
        it->second = snapshot(input, view);
    return it->second;
}

} // namespace

void textChanged(const TextInput& input, const View& view, QAccessibleInterface* iface, const Send& send)
{
    bool fresh = false;
    Told& last = entryFor(input, view, fresh);
    const Told now = snapshot(input, view);
    // Nothing known from before (focus arrival remembers it): this is where telling starts.
    if (fresh)
        return;
    bool caretTold = false;
    if (const auto edit = textEdit(last.text, now.text)) {
        if (!edit->removed.isEmpty()) {
            QAccessibleTextRemoveEvent removed(iface, edit->position, edit->removed);
            // The caret comes from the new state, so each event reports where the caret ended up.
            removed.setCursorPosition(now.cursor);
            send(removed);
        }
        if (!edit->inserted.isEmpty()) {
            QAccessibleTextInsertEvent inserted(iface, edit->position, edit->inserted);
            inserted.setCursorPosition(now.cursor);
            send(inserted);
        }
        // Each text event above carries the caret with it.
        caretTold = true;
    }
    // Selection changes are sent even when text events already went out.
    if (now.selectionStart != last.selectionStart || now.selectionEnd != last.selectionEnd) {
        QAccessibleTextSelectionEvent selection(iface, now.selectionStart, now.selectionEnd);
        selection.setCursorPosition(now.cursor);
        send(selection);
    }
    if (!caretTold && now.cursor != last.cursor) {
        QAccessibleTextCursorEvent moved(iface, now.cursor);
        send(moved);
    }
    // Stored only after all events are sent, as the baseline for the next call.
    last = now;
}

void remember(const TextInput& input, const View& view)
{
    bool fresh = false;
    entryFor(input, view, fresh) = snapshot(input, view);
}

} // namespace AccessibleTextEvents

} // namespace velomi
