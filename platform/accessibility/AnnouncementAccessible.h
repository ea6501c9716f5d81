#pragma once

#include "platform/accessibility/LeafAccessible.h"

#include <QAccessibleInterface>

namespace velomi {

// The object that carries announcements to the screen reader: Qt 6.4 has no announcement event,
// so the text becomes the name of a notification object placed after the window's content and a
// name change tells the screen reader to read it. Only the latest text is kept; once read it is
// hidden and leaves the window's children.
class AnnouncementAccessible : public LeafAccessible {
public:
    using LeafAccessible::setText;
    void setText(const QString& text) { m_text = text; }
    [[nodiscard]] bool isShowing() const { return m_showing; }
    // Showing again starts a new generation, so a hide meant for the previous text is ignored.
    void setShowing(bool showing)
    {
        m_showing = showing;
        if (showing)
            ++m_generation;
    }
    [[nodiscard]] int generation() const { return m_generation; }

    bool isValid() const override { return true; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text type) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override;

private:
    QString m_text;
    bool m_showing = false;
    int m_generation = 0;
};

} // namespace velomi
