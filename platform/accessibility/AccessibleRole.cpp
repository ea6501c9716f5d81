/*
 * Chooses the role a view is announced with. Concrete view classes are checked first, in a fixed
 * order, so a switch or text input keeps its role whatever traits it carries. Only other views
 * fall through to the trait table, which is read in table order. A button or control anywhere
 * under a tab bar becomes a page tab. A presentation container is an alert message when an alert
 * view lies within a few levels of it, and a dialog otherwise.
 */
#include "platform/accessibility/AccessibleRole.h"

#include "platform/controllers/AlertView.h"
#include "platform/controllers/PresentationContainerView.h"
#include "platform/host/Window.h"
#include "platform/ui/Control.h"
#include "platform/ui/PopupMenuView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextInput.h"

namespace velomi {

namespace {

// Depth-limited search: with depth 3 it checks the view itself and three levels below it, so an
// alert placed deeper is not found.
bool containsAlert(const View& view, int depth)
{
    if (dynamic_cast<const AlertView*>(&view))
        return true;
    if (depth == 0)
        return false;
    for (const auto& sub : view.subviews())
        if (containsAlert(*sub, depth - 1))
            return true;
    return false;
}

// Starts at the superview, so a view that is itself the tab bar does not count as inside one.
bool isInTabBar(const View& view)
{
    auto parent = view.superview();
    for (; parent; parent = parent->superview())
        if (parent->accessibilityTraits().contains(AccessibilityTrait::TabBar))
            return true;
    return false;
}

// First match wins: a search field is a button-less text field, a header may also be a button.
struct TraitRole {
    AccessibilityTrait trait;
    QAccessible::Role role;
};
// Order matters because a view may carry several traits, and only the first listed trait it has
// decides its role.
constexpr TraitRole kTraitRoles[] = {
    { AccessibilityTrait::SearchField, QAccessible::EditableText },
    { AccessibilityTrait::Header, QAccessible::Heading },
    { AccessibilityTrait::Link, QAccessible::Link },
    { AccessibilityTrait::Adjustable, QAccessible::Slider },
    { AccessibilityTrait::Button, QAccessible::Button },
    { AccessibilityTrait::Image, QAccessible::Graphic },
    { AccessibilityTrait::StaticText, QAccessible::StaticText },
    { AccessibilityTrait::TabBar, QAccessible::PageTabList },
};

// An alert's content sits a few levels inside its presentation's container.
constexpr int kAlertDepth = 3;

} // namespace

QAccessible::Role accessibleRole(const View& view)
{
    if (dynamic_cast<const Window*>(&view))
        return QAccessible::Window;
    if (dynamic_cast<const PresentationContainerView*>(&view))
        return containsAlert(view, kAlertDepth) ? QAccessible::AlertMessage : QAccessible::Dialog;
    if (dynamic_cast<const PopupMenuView*>(&view))
        return QAccessible::PopupMenu;
    if (dynamic_cast<const PopupMenuItemView*>(&view))
        return QAccessible::MenuItem;
    if (dynamic_cast<const Switch*>(&view))
        return QAccessible::CheckBox;
    if (dynamic_cast<const TextInput*>(&view))
        return QAccessible::EditableText;
    if (dynamic_cast<const TableView*>(&view))
        return QAccessible::Table;
    if (dynamic_cast<const TableViewCell*>(&view))
        return QAccessible::Row;
    const AccessibilityTraits traits = view.accessibilityTraits();
    for (const auto& entry : kTraitRoles) {
        if (!traits.contains(entry.trait))
            continue;
        // Only the button role turns into a page tab under a tab bar; every other trait keeps its
        // role there.
        if (entry.role == QAccessible::Button && isInTabBar(view))
            return QAccessible::PageTab;
        return entry.role;
    }
    // A control with none of the listed traits is still read as a button.
    if (dynamic_cast<const Control*>(&view))
        return isInTabBar(view) ? QAccessible::PageTab : QAccessible::Button;
    // Last fallback: a plain element is read as text, and anything else only groups its children.
    return view.isAccessibilityElement() ? QAccessible::StaticText : QAccessible::Grouping;
}

} // namespace velomi
