#pragma once

#include <QAccessible>
#include <functional>
#include <memory>

class QAccessibleInterface;

namespace velomi {

class TextField;
class View;

// Connects the view trees to Qt's accessibility, which speaks AT-SPI on Linux: every window's
// tree is offered as accessible objects (see ViewAccessible and AccessibleTree), the toolkit's
// notifications become accessibility events (focus, value, selection, state, a sheet or an
// alert arriving) and announcements reach the screen reader through a notification object
// beside the window's content. Interfaces are made on demand and dropped once their view is gone.
// GUI thread only; install once a QGuiApplication exists.
class AccessibilityBridge {
public:
    // Idempotent.
    static void install();

    // The interface of a view of a window's tree (the window's own for a window); nullptr for
    // nothing. A view's interface stays the same while the view lives.
    [[nodiscard]] static QAccessibleInterface* interfaceFor(const std::shared_ptr<View>& view);

    // The clear button of a text field (shown or not); the same while the field lives.
    [[nodiscard]] static QAccessibleInterface* clearButtonFor(const std::shared_ptr<TextField>& field);

    // Where assistive technology's focus is: the view with keyboard focus or, for a table, its
    // current row. The one place the bridge reads it.
    [[nodiscard]] static std::shared_ptr<View> focusedView();

    // The notification object that carries announcements while it shows one (nullptr before the
    // first and once it is hidden), and its window's view.
    [[nodiscard]] static QAccessibleInterface* announcementInterface();
    [[nodiscard]] static std::shared_ptr<View> announcementWindow();

    // While a token is kept, events go to its callback instead of Qt's platform accessibility,
    // which only takes them while a screen reader is attached (tests, which have none).
    [[nodiscard]] static std::shared_ptr<void> observeEvents(std::function<void(QAccessibleEvent*)> callback);
};

} // namespace velomi
