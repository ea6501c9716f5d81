/*
 * Answers Qt's accessibility queries for one view by locking the weakly held view on each call and
 * answering as a gone view when the lock fails. Nesting comes from AccessibleTree and the
 * interfaces from the bridge. The window's object also lists the announcement, and a field's
 * object lists its clear button while that shows. Names, state and actions are chosen by the
 * view's concrete type (control, switch, text input, table cell) and its traits. Row actions go to
 * the table that owns the cell.
 */
#include "platform/accessibility/ViewAccessible.h"

#include "platform/accessibility/AccessibilityBridge.h"
#include "platform/accessibility/AccessibleRole.h"
#include "platform/accessibility/AccessibleTree.h"
#include "platform/host/HostWindow.h"
#include "platform/host/Window.h"
#include "platform/ui/Control.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/TextView.h"

#include <QGuiApplication>

namespace velomi {

namespace {

std::shared_ptr<Window> windowOf(View& view)
{
    // Null when the view's root is not a Window, meaning the view is not in a window.
    return std::dynamic_pointer_cast<Window>(view.rootView());
}

// Controls and table rows are pressable by their type; any other view only through a Button or
// Link trait.
bool hasPressAction(const View& view)
{
    const AccessibilityTraits traits = view.accessibilityTraits();
    return dynamic_cast<const Control*>(&view) || dynamic_cast<const TableViewCell*>(&view)
        || traits.contains(AccessibilityTrait::Button) || traits.contains(AccessibilityTrait::Link);
}

bool isPresentation(QAccessible::Role role)
{
    return role == QAccessible::Dialog || role == QAccessible::AlertMessage;
}

} // namespace

ViewAccessible::ViewAccessible(const std::shared_ptr<View>& view, QObject* host)
    : m_view(view)
    , m_address(view.get())
    , m_host(host)
{
}

bool ViewAccessible::isValid() const
{
    return !m_view.expired();
}

QObject* ViewAccessible::object() const
{
    return m_host;
}

QWindow* ViewAccessible::window() const
{
    auto v = view();
    auto w = v ? windowOf(*v) : nullptr;
    return w ? w->hostWindow() : nullptr;
}

QAccessibleInterface* ViewAccessible::parent() const
{
    auto v = view();
    if (!v)
        return nullptr;
    // Only the window has no exposed ancestor, and its parent is the application's interface.
    if (auto parent = AccessibleTree::parent(*v))
        return AccessibilityBridge::interfaceFor(parent);
    return QAccessible::queryAccessibleInterface(qApp);
}

std::vector<QAccessibleInterface*> ViewAccessible::childInterfaces() const
{
    std::vector<QAccessibleInterface*> out;
    auto v = view();
    if (!v)
        return out;
    // Rebuilt on every call: the exposed children first, then the visible clear button, then the
    // announcement for its window. Index-based queries therefore agree only while the tree does
    // not change between calls.
    for (const auto& child : AccessibleTree::children(*v))
        if (auto* iface = AccessibilityBridge::interfaceFor(child))
            out.push_back(iface);
    if (auto field = std::dynamic_pointer_cast<TextField>(v); field && field->isClearButtonVisible())
        out.push_back(AccessibilityBridge::clearButtonFor(field));
    if (auto* announcement = AccessibilityBridge::announcementInterface();
        announcement && AccessibilityBridge::announcementWindow() == v)
        out.push_back(announcement);
    return out;
}

QAccessibleInterface* ViewAccessible::child(int index) const
{
    // Out-of-range and negative indexes give null rather than failing.
    const auto children = childInterfaces();
    return index >= 0 && index < int(children.size()) ? children[std::size_t(index)] : nullptr;
}

int ViewAccessible::childCount() const
{
    return int(childInterfaces().size());
}

int ViewAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const auto children = childInterfaces();
    const auto it = std::find(children.begin(), children.end(), child);
    return it == children.end() ? -1 : int(it - children.begin());
}

QAccessibleInterface* ViewAccessible::childAt(int x, int y) const
{
    // Front-most first, as a touch would find it.
    const auto children = childInterfaces();
    // Child rectangles are in screen coordinates, as Qt passes x and y.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if ((*it)->rect().contains(x, y))
            return *it;
    return nullptr;
}

QAccessibleInterface* ViewAccessible::focusChild() const
{
    auto v = view();
    auto focused = AccessibilityBridge::focusedView();
    // Only a shown view strictly inside this one counts. A view reports no focused child when it
    // holds the focus itself.
    if (!v || !focused || focused == v || !focused->isDescendant(v.get())
        || !AccessibleTree::isShown(*focused))
        return nullptr;
    return AccessibilityBridge::interfaceFor(focused);
}

QString ViewAccessible::text(QAccessible::Text type) const
{
    auto v = view();
    if (!v)
        return {};
    switch (type) {
    case QAccessible::Name: {
        // The window's object is named by its Qt window's title, ahead of any label.
        if (m_host)
            if (auto* host = qobject_cast<QWindow*>(m_host.data()))
                return host->title();
        if (isPresentation(role()))
            return AccessibleTree::title(*v).first;
        QString name = v->accessibilityLabel();
        // A row or a control made of texts is read by them; other containers have no name of
        // their own.
        if (name.isEmpty() && (role() == QAccessible::Row || dynamic_cast<const Control*>(v.get())))
            name = AccessibleTree::composedName(*v);
        return name;
    }
    case QAccessible::Value:
        // An accessibility value set on a field takes precedence over its typed text.
        if (const auto* input = dynamic_cast<const TextInput*>(v.get());
            input && v->accessibilityValue().isEmpty())
            return input->text();
        return v->accessibilityValue();
    case QAccessible::Description:
        // A presentation's description is the message from its title group, not a hint.
        return isPresentation(role()) ? AccessibleTree::title(*v).second : v->accessibilityHint();
    default:
        return {};
    }
}

QRect ViewAccessible::rect() const
{
    auto v = view();
    if (!v)
        return {};
    // The bounds are converted to root coordinates and then mapped to the screen. Without a host
    // window the root-relative rectangle is returned as it stands.
    const QRect local = v->convert(v->bounds(), nullptr).toQRectF().toAlignedRect();
    const QWindow* host = window();
    return host ? QRect(host->mapToGlobal(local.topLeft()), local.size()) : local;
}

QAccessible::Role ViewAccessible::role() const
{
    auto v = view();
    return v ? accessibleRole(*v) : QAccessible::NoRole;
}

QAccessible::State ViewAccessible::state() const
{
    QAccessible::State state;
    auto v = view();
    if (!v) {
        state.invalid = true;
        return state;
    }
    const AccessibilityTraits traits = v->accessibilityTraits();
    state.invisible = !AccessibleTree::isShown(*v);
    state.disabled = traits.contains(AccessibilityTrait::NotEnabled);
    state.modal = AccessibleTree::isModal(*v);
    if (auto w = windowOf(*v)) {
        // Offscreen means the view's rectangle lies entirely outside the window's bounds, for
        // example a row scrolled past the edge.
        state.offscreen = !w->bounds().intersects(v->convert(v->bounds(), nullptr));
        if (w == v)
            state.active = w->isKeyWindow();
    }
    if (dynamic_cast<const TextInput*>(v.get())) {
        state.focusable = true;
        state.editable = true;
        state.multiLine = dynamic_cast<const TextView*>(v.get()) != nullptr;
        state.searchEdit = traits.contains(AccessibilityTrait::SearchField);
    }
    state.focused = AccessibilityBridge::focusedView() == v;
    // A text input stays focusable whatever canBecomeFocused says.
    state.focusable = state.focusable || v->canBecomeFocused();
    if (const auto* cell = dynamic_cast<const TableViewCell*>(v.get())) {
        state.selectable = true;
        state.selected = cell->isSelected();
        const auto table = AccessibleTree::tableOf(*cell);
        // This replaces whatever the earlier steps decided: a row is focusable exactly when its
        // table is, and a row without a table is not.
        state.focusable = table && table->canBecomeFocused();
    }
    if (traits.contains(AccessibilityTrait::Selected)) {
        state.selectable = true;
        state.selected = true;
    } else if (role() == QAccessible::PageTab) {
        state.selectable = true;
    }
    if (const auto* toggle = dynamic_cast<const Switch*>(v.get())) {
        state.checkable = true;
        state.checked = toggle->isOn();
    }
    return state;
}

void* ViewAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    // The action interface is always offered, even with no actions; the others only when the view
    // has that kind.
    if (type == QAccessible::TextInterface && textInput())
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::TableInterface && tableView())
        return static_cast<QAccessibleTableInterface*>(this);
    if (type == QAccessible::TableCellInterface && cell() && table())
        return static_cast<QAccessibleTableCellInterface*>(this);
    return nullptr;
}

QStringList ViewAccessible::actionNames() const
{
    auto v = view();
    // Disabled views offer no action at all, and doAction checks against this list, so they also
    // cannot be activated.
    if (!v || v->accessibilityTraits().contains(AccessibilityTrait::NotEnabled))
        return {};
    if (dynamic_cast<const Switch*>(v.get()))
        return { toggleAction() };
    // A field is entered by moving focus to it, not pressed.
    if (dynamic_cast<const TextInput*>(v.get()))
        return {};
    if (const auto* cell = dynamic_cast<const TableViewCell*>(v.get())) {
        // A row's swipe actions (Edit, Delete) are there for whoever cannot swipe.
        const auto table = AccessibleTree::tableOf(*cell);
        // For example, a row with Edit and Delete swipe actions lists press, then Edit, then
        // Delete.
        return QStringList { pressAction() } + (table ? table->rowActionTitles(*cell) : QStringList());
    }
    if (hasPressAction(*v))
        return { pressAction() };
    return {};
}

void ViewAccessible::doAction(const QString& actionName)
{
    auto v = view();
    // Any name the view does not list now is ignored, including a row action that has since
    // disappeared.
    if (!v || !actionNames().contains(actionName))
        return;
    if (actionName == pressAction() || actionName == toggleAction()) {
        // Pressing and toggling both go through the view's own activation, the same path a tap
        // takes.
        v->accessibilityActivate();
        return;
    }
    // Every other listed name is a row action title and is handed to the owning table.
    if (const auto* cell = dynamic_cast<const TableViewCell*>(v.get()))
        if (const auto table = AccessibleTree::tableOf(*cell))
            table->performRowAction(*cell, actionName);
}

} // namespace velomi
