#pragma once

#include <QAccessibleInterface>

namespace velomi {

// An accessible object with no Qt object and no children of its own (the announcement, a
// field's clear button): what every such leaf answers alike.
class LeafAccessible : public QAccessibleInterface {
public:
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override { }
};

} // namespace velomi
