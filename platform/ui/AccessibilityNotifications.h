#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace velomi {

class View;

// What changed for assistive technology.
enum class AccessibilityNotification {
    // Keyboard focus moved; the view is the newly focused one (nullptr: nothing is focused).
    FocusChanged,
    // The view's value changed (a switch flipped).
    ValueChanged,
    // A text field's or text view's text, caret or selection changed.
    TextChanged,
    // The view became selected or stopped being selected.
    SelectionChanged,
    // The view's state changed otherwise (enabled, checked).
    StateChanged,
    // Most of the screen changed: an alert or a sheet appeared (the view is its content) or went
    // away (nullptr).
    ScreenChanged,
    // Text to be spoken without moving focus; no view.
    Announcement,
};

// Posts notifications from the toolkit to whoever speaks to assistive technology (the bridge),
// so controls need not know it exists. Nothing is stored: with no observer a post does nothing.
// GUI thread only.
class AccessibilityNotifications {
public:
    using Observer = std::function<void(AccessibilityNotification, View* view, const QString& text)>;

    static void post(AccessibilityNotification notification, View* view, const QString& text = {});
    static void announce(const QString& text)
    {
        post(AccessibilityNotification::Announcement, nullptr, text);
    }

    // The observer is dropped once `owner` is gone. Observers run in the order they were added.
    static void addObserver(std::weak_ptr<const void> owner, Observer observer);
};

} // namespace velomi
