/*
 * Answers Qt's accessibility queries for the announcement object. Its window and parent come from
 * the bridge's announcement window, its only text is the name holding the latest announcement, and
 * its state reads as hidden whenever it is not showing.
 */
#include "platform/accessibility/AnnouncementAccessible.h"

#include "platform/accessibility/AccessibilityBridge.h"
#include "platform/host/HostWindow.h"
#include "platform/host/Window.h"

namespace velomi {

QWindow* AnnouncementAccessible::window() const
{
    // Null when the bridge has no announcement window or that view is not a Window, which leaves
    // rect() empty.
    auto w = std::dynamic_pointer_cast<Window>(AccessibilityBridge::announcementWindow());
    return w ? w->hostWindow() : nullptr;
}

QAccessibleInterface* AnnouncementAccessible::parent() const
{
    return AccessibilityBridge::interfaceFor(AccessibilityBridge::announcementWindow());
}

QString AnnouncementAccessible::text(QAccessible::Text type) const
{
    // Every other text kind is empty, so the screen reader has only the name to read.
    return type == QAccessible::Name ? m_text : QString();
}

QRect AnnouncementAccessible::rect() const
{
    // A point at the window's bottom edge: present, but covering nothing a pointer could hit.
    const QWindow* host = window();
    return host ? QRect(host->mapToGlobal(QPoint(0, host->height())), QSize(0, 0)) : QRect();
}

QAccessible::State AnnouncementAccessible::state() const
{
    QAccessible::State state;
    state.readOnly = true;
    state.invisible = !m_showing;
    return state;
}

} // namespace velomi
