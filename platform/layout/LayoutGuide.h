#pragma once

#include "platform/layout/LayoutItem.h"

#include <QString>
#include <memory>

namespace velomi {

// A rectangle that takes part in layout without drawing: a safe area, a scroll view's
// content or frame. Its owning item (LayoutItem::addLayoutGuide) keeps it and takes it
// into and out of engines; it is its layout parent and gives it its direction.
class LayoutGuide : public LayoutItem {
public:
    static std::shared_ptr<LayoutGuide> create(const QString& identifier = {});

    // nullptr until added to an item, or once the item is gone.
    LayoutItem* owningItem() const { return m_owner ? m_owner->item : nullptr; }
    const QString& identifier() const { return m_identifier; }
    void setIdentifier(const QString& identifier) { m_identifier = identifier; }

    LayoutItem* layoutParent() const override { return owningItem(); }
    LayoutDirection layoutDirection() const override;
    QString layoutDebugName() const override;

protected:
    explicit LayoutGuide(const QString& identifier);

private:
    friend class LayoutItem;

    std::shared_ptr<detail::LayoutItemRef> m_owner;
    QString m_identifier;
};

} // namespace velomi
