#pragma once

#include <QVariant>
#include <Qt>

class QInputMethodEvent;
class QKeyEvent;

namespace velomi {

class View;

// A view that takes keys and input-method text while it is the first responder (text fields,
// text views). KeyboardFocus routes the host's input to it.
class KeyboardResponder {
public:
    virtual ~KeyboardResponder() = default;

    // The view this responder is (for focus bookkeeping and end-editing in a subtree).
    [[nodiscard]] virtual View& responderView() = 0;
    // Asked before focus moves here; a disabled or hidden field says no.
    [[nodiscard]] virtual bool canBecomeFirstResponder() const { return true; }
    // Asked before focus leaves; a delegate may keep it.
    [[nodiscard]] virtual bool canResignFirstResponder() const { return true; }

    // Returns whether the key was used; an unused key goes back to the host.
    virtual bool keyPressed(const QKeyEvent& event) = 0;
    virtual void inputMethodEvent(const QInputMethodEvent& event) = 0;
    [[nodiscard]] virtual QVariant inputMethodQuery(Qt::InputMethodQuery query) const = 0;

protected:
    friend class KeyboardFocus;
    // Focus bookkeeping is done when these run.
    virtual void didBecomeFirstResponder() { }
    virtual void didResignFirstResponder() { }
};

} // namespace velomi
