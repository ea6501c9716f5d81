#include "platform/accessibility/AccessibilityBridge.h"

#include "platform/accessibility/AccessibleTextEvents.h"
#include "platform/accessibility/AccessibleTree.h"
#include "platform/accessibility/AnnouncementAccessible.h"
#include "platform/accessibility/ClearButtonAccessible.h"
#include "platform/accessibility/ViewAccessible.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/Observers.h"
#include "platform/host/Application.h"
#include "platform/host/HostWindow.h"
#include "platform/host/Scene.h"
#include "platform/host/Window.h"
#include "platform/ui/AccessibilityNotifications.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextInput.h"

#include <QAccessibleEvent>
#include <unordered_map>

namespace velomi {

namespace {

struct BridgeState {
    bool installed = false;
    // Keeps the notification observer registered for the life of the process.
    std::shared_ptr<int> observerOwner = std::make_shared<int>(0);
    // Views whose interface was made, by address; an entry whose view died is replaced or swept.
    std::unordered_map<const View*, QAccessible::Id> ids;
    // The clear buttons made for text fields, by the field's address.
    std::unordered_map<const TextField*, QAccessible::Id> clearIds;
    std::size_t sweepAt = 256;
    QAccessible::Id announcementId = 0;
    std::weak_ptr<View> announcementWindow;
    Observers<QAccessibleEvent*> eventObservers;
};

BridgeState& state()
{
    static BridgeState s;
    return s;
}

ViewAccessible* registered(QAccessible::Id id, const View* view)
{
    auto* iface = dynamic_cast<ViewAccessible*>(QAccessible::accessibleInterface(id));
    return iface && iface->viewAddress() == view && iface->isValid() ? iface : nullptr;
}

// Deletes the interface made for the view at `view` under `id`, unless Qt has dropped it already
// (and perhaps given the id to another interface).
void forget(QAccessible::Id id, const View* view)
{
    auto* made = dynamic_cast<ViewAccessible*>(QAccessible::accessibleInterface(id));
    if (made && made->viewAddress() == view)
        QAccessible::deleteAccessibleInterface(id);
}

// Drops the interfaces of views that are gone, once the table has doubled since the last sweep,
// so it never holds more than about twice the live views.
void sweepIfGrown()
{
    auto& ids = state().ids;
    if (ids.size() < state().sweepAt)
        return;
    for (auto it = ids.begin(); it != ids.end();) {
        if (registered(it->second, it->first)) {
            ++it;
            continue;
        }
        forget(it->second, it->first);
        it = ids.erase(it);
    }
    state().sweepAt = std::max<std::size_t>(256, ids.size() * 2);
}

HostWindow* hostOf(const View& view)
{
    auto* window = dynamic_cast<const Window*>(&view);
    return window ? window->hostWindow() : nullptr;
}

QAccessibleInterface* windowInterfaceFactory(const QString&, QObject* object)
{
    for (const auto& scene : Application::shared().connectedScenes())
        for (const auto& window : scene->windows())
            if (window->hostWindow() && window->hostWindow() == object)
                return new ViewAccessible(window, object);
    return nullptr;
}

void send(QAccessibleEvent& event)
{
    if (!state().eventObservers.empty())
        state().eventObservers.notify(&event);
    else
        QAccessible::updateAccessibility(&event);
}

// The interface of a view that is on a window now; nullptr for a view being built or off screen.
QAccessibleInterface* shownInterface(View* view)
{
    auto shared = view ? view->weak_from_this().lock() : nullptr;
    if (!shared || !dynamic_cast<Window*>(shared->rootView().get()) || !AccessibleTree::isShown(*shared))
        return nullptr;
    return AccessibilityBridge::interfaceFor(shared);
}

void sendFor(View* view, QAccessible::Event type)
{
    if (auto* iface = shownInterface(view)) {
        QAccessibleEvent event(iface, type);
        send(event);
    }
}

void sendState(View* view, void (*mark)(QAccessible::State&))
{
    if (auto* iface = shownInterface(view)) {
        QAccessible::State changed;
        mark(changed);
        QAccessibleStateChangeEvent event(iface, changed);
        send(event);
    }
}

// How long an announcement's object stays showing: long enough for a busy screen reader to read
// its name, after which nothing of it is left on the screen.
constexpr double kAnnouncementShownSeconds = 4;

void hideAnnouncement(int generation)
{
    auto& s = state();
    auto* iface = dynamic_cast<AnnouncementAccessible*>(QAccessible::accessibleInterface(s.announcementId));
    if (!iface || generation != iface->generation() || !iface->isShowing())
        return;
    iface->setShowing(false);
    QAccessibleEvent hidden(iface, QAccessible::ObjectHide);
    send(hidden);
    if (auto window = s.announcementWindow.lock())
        sendFor(window.get(), QAccessible::ObjectReorder);
}

void announce(const QString& text)
{
    auto window = Application::shared().keyWindow();
    if (!window)
        return;
    auto& s = state();
    auto* iface = dynamic_cast<AnnouncementAccessible*>(QAccessible::accessibleInterface(s.announcementId));
    if (!iface) {
        iface = new AnnouncementAccessible;
        s.announcementId = QAccessible::registerAccessibleInterface(iface);
    }
    const bool moved = s.announcementWindow.lock() != window;
    s.announcementWindow = window;
    iface->setText(text);
    iface->setShowing(true);
    if (moved)
        sendFor(window.get(), QAccessible::ObjectReorder);
    QAccessibleEvent shown(iface, QAccessible::ObjectShow);
    send(shown);
    QAccessibleEvent named(iface, QAccessible::NameChanged);
    send(named);
    QAccessibleEvent alert(iface, QAccessible::Alert);
    send(alert);
    MainQueue::main().asyncAfter(
        kAnnouncementShownSeconds, [generation = iface->generation()] { hideAnnouncement(generation); });
}

void screenChanged(View* content)
{
    if (auto window = Application::shared().keyWindow())
        sendFor(window.get(), QAccessible::ObjectReorder);
    if (!content)
        return;
    // The presentation's container is the sheet or the alert itself.
    auto shared = content->weak_from_this().lock();
    if (!shared)
        return;
    std::shared_ptr<View> container = shared;
    for (auto v = shared; v; v = AccessibleTree::parent(*v))
        if (AccessibleTree::isModal(*v))
            container = v;
    auto* iface = AccessibilityBridge::interfaceFor(container);
    if (!iface)
        return;
    QAccessibleEvent started(
        iface, iface->role() == QAccessible::AlertMessage ? QAccessible::Alert : QAccessible::DialogStart);
    send(started);
}

// Where assistive technology's focus is when `view` has the keyboard: a table's current row.
std::shared_ptr<View> accessibleFocusOf(const std::shared_ptr<View>& view)
{
    if (const auto table = std::dynamic_pointer_cast<TableView>(view))
        if (const auto path = table->keyboardRow())
            if (auto cell = table->cellForRow(*path); cell && AccessibleTree::isShown(*cell))
                return cell;
    return view;
}

std::shared_ptr<View> keyboardFocusedView()
{
    if (const auto window = Application::shared().keyWindow())
        if (auto focused = window->focusedView())
            return focused;
    return KeyboardFocus::firstResponder();
}

// A table also reports its current row's moves as its own focus change: each is told as the
// focus arriving on that row.
void focusChanged(View* view)
{
    const auto focused = keyboardFocusedView();
    if (view && focused.get() != view)
        return;
    const auto target = accessibleFocusOf(focused);
    if (auto* input = dynamic_cast<TextInput*>(target.get()))
        AccessibleTextEvents::remember(*input, *target);
    sendFor(target.get(), QAccessible::Focus);
}

// Whether a notification is about one view, and so worth nothing while the view is not on a window.
bool isAboutOneView(AccessibilityNotification notification)
{
    switch (notification) {
    case AccessibilityNotification::FocusChanged:
    case AccessibilityNotification::ValueChanged:
    case AccessibilityNotification::TextChanged:
    case AccessibilityNotification::SelectionChanged:
    case AccessibilityNotification::StateChanged:
        return true;
    case AccessibilityNotification::ScreenChanged:
    case AccessibilityNotification::Announcement:
        break;
    }
    return false;
}

// Walks superviews only: a view still in its constructor has no shared owner to ask for its root.
bool isOnWindow(const View* view)
{
    if (!view)
        return false;
    std::shared_ptr<View> top;
    for (auto parent = view->superview(); parent; parent = parent->superview())
        top = parent;
    return dynamic_cast<const Window*>(top ? top.get() : view) != nullptr;
}

void observe(AccessibilityNotification notification, View* view, const QString& text)
{
    // Screens being built post changes before they reach a window; asking whether anybody listens
    // would start the platform's bridge (a session bus connection, waited for) before the window
    // is even shown.
    if (isAboutOneView(notification) && !isOnWindow(view))
        return;
    // Nothing listens: make no interfaces for nobody.
    if (!QAccessible::isActive() && state().eventObservers.empty())
        return;
    switch (notification) {
    case AccessibilityNotification::FocusChanged:
        focusChanged(view);
        break;
    case AccessibilityNotification::TextChanged:
        if (auto* input = dynamic_cast<TextInput*>(view))
            if (auto* iface = shownInterface(view))
                AccessibleTextEvents::textChanged(*input, *view, iface, [](QAccessibleEvent& e) { send(e); });
        break;
    case AccessibilityNotification::ValueChanged:
        // A text's changes go as text events; a value change of editable text is refused.
        if (dynamic_cast<TextInput*>(view))
            break;
        if (dynamic_cast<Switch*>(view))
            sendState(view, [](QAccessible::State& s) { s.checked = true; });
        if (auto* iface = shownInterface(view)) {
            QAccessibleValueChangeEvent event(iface, iface->text(QAccessible::Value));
            send(event);
        }
        break;
    case AccessibilityNotification::SelectionChanged:
        sendState(view, [](QAccessible::State& s) { s.selected = true; });
        break;
    case AccessibilityNotification::StateChanged:
        sendState(view, [](QAccessible::State& s) { s.disabled = true; });
        break;
    case AccessibilityNotification::ScreenChanged:
        screenChanged(view);
        break;
    case AccessibilityNotification::Announcement:
        announce(text);
        break;
    }
}

} // namespace

void AccessibilityBridge::install()
{
    auto& s = state();
    if (s.installed)
        return;
    s.installed = true;
    QAccessible::installFactory(windowInterfaceFactory);
    AccessibilityNotifications::addObserver(s.observerOwner, observe);
}

QAccessibleInterface* AccessibilityBridge::interfaceFor(const std::shared_ptr<View>& view)
{
    if (!view)
        return nullptr;
    if (auto* host = hostOf(*view))
        return QAccessible::queryAccessibleInterface(host);
    auto& ids = state().ids;
    if (const auto it = ids.find(view.get()); it != ids.end()) {
        if (auto* iface = registered(it->second, view.get()))
            return iface;
        // The address belongs to a newer view than the one this entry was made for.
        forget(it->second, view.get());
        ids.erase(it);
    }
    sweepIfGrown();
    auto* iface = new ViewAccessible(view);
    ids.emplace(view.get(), QAccessible::registerAccessibleInterface(iface));
    return iface;
}

QAccessibleInterface* AccessibilityBridge::clearButtonFor(const std::shared_ptr<TextField>& field)
{
    if (!field)
        return nullptr;
    auto& ids = state().clearIds;
    std::erase_if(ids, [](const auto& entry) {
        auto* made = dynamic_cast<ClearButtonAccessible*>(QAccessible::accessibleInterface(entry.second));
        if (made && made->isValid())
            return false;
        if (made && made->fieldAddress() == entry.first)
            QAccessible::deleteAccessibleInterface(entry.second);
        return true;
    });
    if (const auto it = ids.find(field.get()); it != ids.end())
        return QAccessible::accessibleInterface(it->second);
    auto* iface = new ClearButtonAccessible(field);
    ids.emplace(field.get(), QAccessible::registerAccessibleInterface(iface));
    return iface;
}

std::shared_ptr<View> AccessibilityBridge::focusedView()
{
    return accessibleFocusOf(keyboardFocusedView());
}

QAccessibleInterface* AccessibilityBridge::announcementInterface()
{
    if (state().announcementWindow.expired())
        return nullptr;
    auto* iface
        = dynamic_cast<AnnouncementAccessible*>(QAccessible::accessibleInterface(state().announcementId));
    return iface && iface->isShowing() ? iface : nullptr;
}

std::shared_ptr<void> AccessibilityBridge::observeEvents(std::function<void(QAccessibleEvent*)> callback)
{
    return state().eventObservers.add(std::move(callback));
}

std::shared_ptr<View> AccessibilityBridge::announcementWindow()
{
    return state().announcementWindow.lock();
}

} // namespace velomi
