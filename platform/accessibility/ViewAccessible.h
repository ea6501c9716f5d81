#pragma once

#include <QAccessibleInterface>
#include <QPointer>
#include <memory>

namespace velomi {

class View;

// One view as assistive technology sees it: role, name, value, state, rectangle on the screen,
// its place in the accessible tree and its default action. Holds the view weakly and is invalid
// once the view is gone. Made by the bridge; Qt's accessibility cache owns it.
class ViewAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // `host` is the Qt window of a window's view (Qt keys that interface by it), else nullptr.
    explicit ViewAccessible(const std::shared_ptr<View>& view, QObject* host = nullptr);

    [[nodiscard]] std::shared_ptr<View> view() const { return m_view.lock(); }
    [[nodiscard]] const View* viewAddress() const { return m_address; }

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    [[nodiscard]] std::vector<QAccessibleInterface*> childInterfaces() const;

    std::weak_ptr<View> m_view;
    const View* m_address = nullptr; // identity only, never dereferenced
    QPointer<QObject> m_host;
};

} // namespace velomi
