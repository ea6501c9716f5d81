#pragma once

#include <QString>
#include <functional>
#include <optional>

class QAccessibleEvent;
class QAccessibleInterface;

namespace velomi {

class TextInput;
class View;

// One edit that turns a text into another: at `position`, `removed` went and `inserted` came.
struct TextEdit {
    int position = 0;
    QString removed;
    QString inserted;
    friend bool operator==(const TextEdit&, const TextEdit&) = default;
};

// The smallest single edit from `before` to `after` (the common start and end kept); nothing when
// they are equal.
[[nodiscard]] std::optional<TextEdit> textEdit(const QString& before, const QString& after);

// Turns a text field's or text view's changes into the text events a screen reader speaks from
// (removed, inserted, caret moved, selection changed): what was last told is kept per field and
// compared with what the field holds now, so a change reported twice is told once.
namespace AccessibleTextEvents {

using Send = std::function<void(QAccessibleEvent&)>;

// Tells what changed in `input` (whose interface is `iface`) since it was last told or seen.
void textChanged(const TextInput& input, const View& view, QAccessibleInterface* iface, const Send& send);
// Takes the field's present state as already known, without telling (focus arrived in it).
void remember(const TextInput& input, const View& view);

} // namespace AccessibleTextEvents

} // namespace velomi
