#pragma once

#include "platform/ui/KeyboardCommand.h"

#include <optional>

namespace velomi {

class TextEditingModel;
class TextEditingModelLayout;

// What performing a keyboard command did.
struct KeyboardEditResult {
    bool handled = false;
    bool textChanged = false;
    bool selectionChanged = false;
};

// Runs keyboard commands on a text editing model, the shared behaviour of text fields and text
// views: visual left and right moves (right-to-left text included), word, line and document moves,
// deletions, undo, select-all and the pasteboard commands. Vertical moves keep a goal column in
// `goalX` (layout coordinates) across consecutive up and down presses; other commands reset it.
// Newlines are inserted only in multi-line models; a single-line owner handles Return itself.
class KeyboardEditing {
public:
    static KeyboardEditResult perform(const KeyboardCommand& command, TextEditingModel& model,
        const TextEditingModelLayout& layout, std::optional<double>& goalX);

    // The pasteboard commands, for menus and tests as well as keys. Copy and cut do nothing
    // without a selection; paste does nothing when the pasteboard holds no text.
    static bool copy(const TextEditingModel& model);
    static bool cut(TextEditingModel& model);
    static bool paste(TextEditingModel& model);
};

} // namespace velomi
