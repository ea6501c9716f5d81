#pragma once

#include "services/ReactiveDisposable.h"

#include <QString>
#include <functional>
#include <optional>

namespace velomi {

// What a text stream needs of a text control; a text field provides it (through a
// TextInputRelay when it has no observer list of its own).
class TextInputSource {
public:
    virtual ~TextInputSource() = default;

    // The control's text; absent when it has none.
    virtual std::optional<QString> currentText() const = 0;
    // handler runs after each editing-changed and each value-changed event of the control,
    // never after a write of the text by code, until the returned handle is disposed.
    virtual Disposable observeTextEvents(std::function<void()> handler) = 0;
};

} // namespace velomi
