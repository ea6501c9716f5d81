#pragma once

#include "platform/layout/LayoutItemRef.h"
#include "platform/layout/LayoutTypes.h"

#include <memory>

namespace velomi {

class LayoutConstraint;
class LayoutItem;

// One attribute of one item. The typed anchors (x axis, y axis, dimension) only let
// like be tied to like. Constraints they build start inactive; an anchor outliving its
// item builds constraints that never take effect.
class LayoutAnchor {
public:
    LayoutAnchor() = default;
    LayoutAnchor(std::shared_ptr<detail::LayoutItemRef> item, LayoutAttribute attribute)
        : m_item(std::move(item))
        , m_attribute(attribute)
    {
    }

    // nullptr once the item is gone.
    LayoutItem* item() const { return m_item ? m_item->item : nullptr; }
    LayoutAttribute attribute() const { return m_attribute; }
    bool isNull() const { return m_attribute == LayoutAttribute::NotAnAttribute; }

protected:
    friend class LayoutConstraint;
    LayoutConstraint constraint(
        LayoutRelation relation, const LayoutAnchor& other, double multiplier, double constant) const;

    std::shared_ptr<detail::LayoutItemRef> m_item;
    LayoutAttribute m_attribute = LayoutAttribute::NotAnAttribute;
};

} // namespace velomi
