#pragma once

#include "platform/accessibility/AccessibilityBridge.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QString>
#include <QStringList>
#include <functional>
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
    };

    AccessibleEventLog()
    {
        AccessibilityBridge::install();
        entries().clear();
        AccessibilityBridge::setEventSink(&record);
    }
    ~AccessibleEventLog()
    {
        AccessibilityBridge::setEventSink(nullptr);
        entries().clear();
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

private:
    static std::vector<Entry>& entries()
    {
        static std::vector<Entry> log;
        return log;
    }
    static void record(QAccessibleEvent* event)
    {
        QAccessibleInterface* iface = event->accessibleInterface();
        entries().push_back({ event->type(), iface ? iface->role() : QAccessible::NoRole,
            iface ? iface->text(QAccessible::Name) : QString() });
    }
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
