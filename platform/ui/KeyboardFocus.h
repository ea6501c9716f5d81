#pragma once

#include <QVariant>
#include <Qt>
#include <functional>
#include <memory>

class QInputMethodEvent;
class QKeyEvent;

namespace velomi {

class KeyboardResponder;
class View;

// The first responder: the one view that takes keys and input-method text. There is one for the
// process (the key window's). It is held weakly, so a destroyed field simply stops being it.
// The host forwards Qt's key and input-method events here and refreshes the platform input
// method when onFocusChanged fires.
class KeyboardFocus {
public:
    [[nodiscard]] static std::shared_ptr<View> firstResponder();
    [[nodiscard]] static KeyboardResponder* firstResponderInput();
    [[nodiscard]] static bool isFirstResponder(const View* view);

    // Moves focus to `view`, which must be a KeyboardResponder. The current first responder
    // resigns first; false when it refuses or `view` refuses to become it.
    static bool makeFirstResponder(const std::shared_ptr<View>& view);
    // Resigns `view` when it is the first responder; false when it refuses.
    static bool resignFirstResponder(const View* view);
    // Resigns the first responder when it is `view` or inside it (the keyboard goes away).
    // Returns whether nothing is left focused inside `view`.
    static bool endEditing(const View& view);
    // Resigns whatever is the first responder (a scroll view dismissing the keyboard on drag).
    static void dismissKeyboard();

    // Host entry points. A key nobody uses returns false.
    static bool deliverKeyPress(const QKeyEvent& event);
    static void deliverInputMethodEvent(const QInputMethodEvent& event);
    // An invalid QVariant when nothing is focused.
    [[nodiscard]] static QVariant inputMethodQuery(Qt::InputMethodQuery query);

    // The callback runs after each change of the first responder for as long as the token is kept
    // (each host window keeps its own).
    using Token = std::shared_ptr<void>;
    [[nodiscard]] static Token observeChanges(std::function<void()> callback);
    // The callback runs when the first responder's text, selection or caret moved, so the host can
    // refresh the platform input method (its candidate window follows the caret).
    [[nodiscard]] static Token observeInputState(std::function<void()> callback);
    // Called by responders after such a change; ignored unless `view` is the first responder.
    static void inputStateChanged(const View& view);
};

} // namespace velomi
