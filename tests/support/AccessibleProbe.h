#pragma once

#include "platform/accessibility/AccessibilityBridge.h"

#include <QAccessible>
#include <QAccessibleEvent>
#include <QAccessibleInterface>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace velomi::test {

// What a screen reader would be told: the events Qt's accessibility sends, recorded by role and
// name while an instance lives (the bridge is installed and sends its events here).
class AccessibleEventLog {
public:
    struct Entry {
        QAccessible::Event type;
        QAccessible::Role role;
        QString name;
        // A text event's inserted or removed text, and the caret it leaves.
        QString text;
        int cursor = -1;
    };

    AccessibleEventLog()
    {
        AccessibilityBridge::install();
        m_observation
            = AccessibilityBridge::observeEvents([this](QAccessibleEvent* event) { record(event); });
    }
    AccessibleEventLog(const AccessibleEventLog&) = delete;
    AccessibleEventLog& operator=(const AccessibleEventLog&) = delete;

    [[nodiscard]] bool contains(
        QAccessible::Event type, QAccessible::Role role, const QString& name = {}) const
    {
        for (const Entry& e : entries())
            if (e.type == type && e.role == role && (name.isEmpty() || e.name == name))
                return true;
        return false;
    }
    void clear() { entries().clear(); }
    // The text events so far, each as "+text@cursor", "-text@cursor", "caret@cursor" or
    // "selection@cursor", in order.
    [[nodiscard]] QStringList textEvents() const
    {
        QStringList out;
        for (const Entry& e : entries()) {
            const QString at = QStringLiteral("@") + QString::number(e.cursor);
            if (e.type == QAccessible::TextInserted)
                out.append(QStringLiteral("+") + e.text + at);
            else if (e.type == QAccessible::TextRemoved)
                out.append(QStringLiteral("-") + e.text + at);
            else if (e.type == QAccessible::TextCaretMoved)
                out.append(QStringLiteral("caret") + at);
            else if (e.type == QAccessible::TextSelectionChanged)
                out.append(QStringLiteral("selection") + at);
        }
        return out;
    }
    [[nodiscard]] const std::vector<Entry>& all() const { return entries(); }

private:
    std::vector<Entry>& entries() { return m_entries; }
    const std::vector<Entry>& entries() const { return m_entries; }
    void record(QAccessibleEvent* event)
    {
        QAccessibleInterface* iface = event->accessibleInterface();
        Entry entry { event->type(), iface ? iface->role() : QAccessible::NoRole,
            iface ? iface->text(QAccessible::Name) : QString(), QString(), -1 };
        if (auto* inserted = dynamic_cast<QAccessibleTextInsertEvent*>(event))
            entry.text = inserted->textInserted();
        if (auto* removed = dynamic_cast<QAccessibleTextRemoveEvent*>(event))
            entry.text = removed->textRemoved();
        if (auto* cursor = dynamic_cast<QAccessibleTextCursorEvent*>(event))
            entry.cursor = cursor->cursorPosition();
        entries().push_back(entry);
    }

    std::vector<Entry> m_entries;
    std::shared_ptr<void> m_observation;
};

// Depth first through the accessible tree below `root` (not `root` itself).
inline QAccessibleInterface* findAccessible(
    QAccessibleInterface* root, const std::function<bool(QAccessibleInterface*)>& match)
{
    if (!root)
        return nullptr;
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface* child = root->child(i);
        if (!child)
            continue;
        if (match(child))
            return child;
        if (auto* found = findAccessible(child, match))
            return found;
    }
    return nullptr;
}

inline QAccessibleInterface* findAccessible(
    QAccessibleInterface* root, QAccessible::Role role, const QString& name)
{
    return findAccessible(root,
        [&](QAccessibleInterface* i) { return i->role() == role && i->text(QAccessible::Name) == name; });
}

// Every child's parent is the node it was found under, at the index it was found at, and every
// node is shown on screen; returns the names of the nodes that break this.
inline QStringList inconsistentNodes(QAccessibleInterface* node)
{
    QStringList broken;
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        const QString name = child ? child->text(QAccessible::Name) : QStringLiteral("<null>");
        if (!child || child->parent() != node || node->indexOfChild(child) != i || child->state().invisible
            || !child->isValid()) {
            broken.append(name);
            continue;
        }
        broken.append(inconsistentNodes(child));
    }
    return broken;
}

} // namespace velomi::test
