/*
 * Keeps the process-wide first responder in one function-local static as a weak pointer to the
 * focused view plus a raw pointer to its KeyboardResponder side, taken by dynamic_cast when focus
 * moves. makeFirstResponder resigns the current holder before storing the new one. Each successful
 * move or resignation updates the state, runs the responder's did-callback, then notifies the
 * change observers. The host entry points reach the responder through firstResponderInput, which
 * yields null once the view has expired.
 */
#include "platform/ui/KeyboardFocus.h"

#include "platform/foundation/Observers.h"
#include "platform/ui/KeyboardResponder.h"
#include "platform/ui/View.h"

namespace velomi {

namespace {

struct FocusState {
    std::weak_ptr<View> view;
    KeyboardResponder* input = nullptr; // valid while `view` is alive
    Observers<> changed;
    Observers<> inputStateChanged;
};

// Built on first use, so the focus state exists whenever a caller first reaches it, whatever the
// static initialisation order.
FocusState& state()
{
    static FocusState focus;
    return focus;
}

void notifyChanged()
{
    state().changed.notify();
}

} // namespace

std::shared_ptr<View> KeyboardFocus::firstResponder()
{
    return state().view.lock();
}

KeyboardResponder* KeyboardFocus::firstResponderInput()
{
    // The raw pointer is only used while the weak view is alive; once the view is destroyed it
    // would point at freed memory, so expiry is checked first.
    return state().view.expired() ? nullptr : state().input;
}

bool KeyboardFocus::isFirstResponder(const View* view)
{
    return view && firstResponder().get() == view;
}

bool KeyboardFocus::makeFirstResponder(const std::shared_ptr<View>& view)
{
    auto* input = dynamic_cast<KeyboardResponder*>(view.get());
    Q_ASSERT(input); // only responders can take focus
    if (!input)
        return false;
    // Already focused: returns true without calling didBecomeFirstResponder or notifying observers
    // again.
    if (isFirstResponder(view.get()))
        return true;
    if (!input->canBecomeFirstResponder())
        return false;
    // If the current holder refuses to resign, focus stays where it was and the new view gets no
    // callback.
    if (auto current = firstResponder()) {
        if (!resignFirstResponder(current.get()))
            return false;
    }
    // The state is set before didBecomeFirstResponder runs, so inside that callback
    // isFirstResponder(view) already answers true.
    state().view = view;
    state().input = input;
    input->didBecomeFirstResponder();
    notifyChanged();
    return true;
}

bool KeyboardFocus::resignFirstResponder(const View* view)
{
    auto current = firstResponder();
    // A view that is not the first responder, or no focus at all, counts as success, so callers
    // can resign without checking first.
    if (!current || current.get() != view)
        return true;
    KeyboardResponder* input = state().input;
    if (!input->canResignFirstResponder())
        return false;
    // Cleared before didResignFirstResponder runs, so the callback already sees the view as
    // unfocused.
    state().view.reset();
    state().input = nullptr;
    input->didResignFirstResponder();
    notifyChanged();
    return true;
}

bool KeyboardFocus::endEditing(const View& view)
{
    auto current = firstResponder();
    // Succeeds without resigning when focus is outside `view`; a focused descendant resigns like
    // `view` itself.
    if (!current || (current.get() != &view && !current->isDescendant(&view)))
        return true;
    return resignFirstResponder(current.get());
}

void KeyboardFocus::dismissKeyboard()
{
    if (auto current = firstResponder())
        resignFirstResponder(current.get());
}

void KeyboardFocus::inputStateChanged(const View& view)
{
    if (isFirstResponder(&view))
        state().inputStateChanged.notify();
}

KeyboardFocus::Token KeyboardFocus::observeInputState(std::function<void()> callback)
{
    return state().inputStateChanged.add(std::move(callback));
}

bool KeyboardFocus::deliverKeyPress(const QKeyEvent& event)
{
    // The strong reference keeps the focused view alive while its handler runs, even if the
    // handler drops every other owner.
    auto keepAlive = firstResponder();
    KeyboardResponder* input = firstResponderInput();
    return input && input->keyPressed(event);
}

void KeyboardFocus::deliverInputMethodEvent(const QInputMethodEvent& event)
{
    auto keepAlive = firstResponder();
    if (KeyboardResponder* input = firstResponderInput())
        input->inputMethodEvent(event);
}

QVariant KeyboardFocus::inputMethodQuery(Qt::InputMethodQuery query)
{
    auto keepAlive = firstResponder();
    KeyboardResponder* input = firstResponderInput();
    return input ? input->inputMethodQuery(query) : QVariant();
}

KeyboardFocus::Token KeyboardFocus::observeChanges(std::function<void()> callback)
{
    return state().changed.add(std::move(callback));
}

} // namespace velomi
