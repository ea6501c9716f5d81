#pragma once

#include "platform/accessibility/LeafAccessible.h"

#include <QAccessibleInterface>
#include <memory>

namespace velomi {

class TextField;

// A text field's clear button (×), which the field draws itself: a button child of the field's
// object while it shows, pressed as a tap on it would be. Holds the field weakly and is invalid
// once it is gone. Made by the bridge.
class ClearButtonAccessible : public LeafAccessible, public QAccessibleActionInterface {
public:
    explicit ClearButtonAccessible(const std::shared_ptr<TextField>& field);

    [[nodiscard]] const TextField* fieldAddress() const { return m_address; }

    bool isValid() const override { return !m_field.expired(); }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text type) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    std::weak_ptr<TextField> m_field;
    const TextField* m_address = nullptr; // identity only, never dereferenced
};

} // namespace velomi
