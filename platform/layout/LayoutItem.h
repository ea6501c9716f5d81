#pragma once

#include "platform/layout/Expression.h"
#include "platform/layout/LayoutConstraint.h"
#include "platform/layout/LayoutDimension.h"
#include "platform/layout/LayoutItemRef.h"
#include "platform/layout/LayoutTypes.h"
#include "platform/layout/LayoutXAxisAnchor.h"
#include "platform/layout/LayoutYAxisAnchor.h"
#include "platform/layout/Variable.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace velomi {

class LayoutEngine;
class LayoutGuide;

// Anything constraints can place: a view (through the object it keeps for layout) or a
// layout guide. An item has four variables (minX, minY, width, height) in the space of
// its engine (the root's); maxX, maxY, centerX and centerY are expressions over them.
//
// Items may be owned in any way (a member, a unique_ptr, a shared_ptr): anchors and
// constraints hold a small reference that reads null once the item is destroyed, and
// the destructor leaves the engine and deactivates every constraint that mentions it.
// Destroy items before their engine's owner or after it; the engine lets go of them.
class LayoutItem {
public:
    virtual ~LayoutItem();
    LayoutItem(const LayoutItem&) = delete;
    LayoutItem& operator=(const LayoutItem&) = delete;

    std::uint64_t layoutItemId() const { return m_id; }

    // --- Hooks the owner provides

    // The item this one's frame is relative to: a view's superview, a guide's owning
    // view; nullptr for a root. Also decides whose layout direction a constraint uses
    // and what fittingSize() counts as the item's own subtree.
    virtual LayoutItem* layoutParent() const = 0;
    // kNoIntrinsicMetric (any negative value) on an axis without a natural size.
    virtual LayoutSize intrinsicContentSize() const;
    // Resolves leading and trailing. Call invalidateLayoutDirection() when it changes.
    virtual LayoutDirection layoutDirection() const { return m_layoutDirection; }
    virtual QString layoutDebugName() const;

    // --- Anchors and variables

    LayoutXAxisAnchor leadingAnchor() const;
    LayoutXAxisAnchor trailingAnchor() const;
    LayoutXAxisAnchor leftAnchor() const;
    LayoutXAxisAnchor rightAnchor() const;
    LayoutXAxisAnchor centerXAnchor() const;
    LayoutYAxisAnchor topAnchor() const;
    LayoutYAxisAnchor bottomAnchor() const;
    LayoutYAxisAnchor centerYAnchor() const;
    LayoutDimension widthAnchor() const;
    LayoutDimension heightAnchor() const;
    LayoutAnchor anchor(LayoutAttribute attribute) const;

    const Variable& minXVariable() const { return m_minX; }
    const Variable& minYVariable() const { return m_minY; }
    const Variable& widthVariable() const { return m_width; }
    const Variable& heightVariable() const { return m_height; }
    // The attribute as an expression over the variables; leading and trailing resolve
    // as plain edges for the given direction.
    Expression expression(LayoutAttribute attribute, LayoutDirection direction) const;

    // --- Results of the engine's last solve

    // In the engine's space.
    LayoutRect layoutRect() const;
    // Relative to layoutParent()'s layoutRect(); the same as layoutRect() for a root.
    LayoutRect layoutFrameInParent() const;

    // --- Intrinsic size

    // Asks the engine to read intrinsicContentSize() again at its next solve.
    virtual void invalidateIntrinsicContentSize();
    // Defaults 250 (hugging) and 750 (compression resistance). At 1000 they are required.
    LayoutPriority contentHuggingPriority(LayoutAxis axis) const;
    void setContentHuggingPriority(LayoutPriority priority, LayoutAxis axis);
    LayoutPriority compressionResistancePriority(LayoutAxis axis) const;
    void setCompressionResistancePriority(LayoutPriority priority, LayoutAxis axis);

    // --- Layout direction

    // For items that keep their own direction (the default layoutDirection()).
    void setLayoutDirection(LayoutDirection direction);
    // Re-resolves leading and trailing of the constraints that mention this item.
    void invalidateLayoutDirection();

    // --- Automatic frame (an item placed by code rather than by constraints)

    // Pins the item to `frame`, relative to layoutParent() (absolute for a root), with
    // required constraints. Calling it again updates their constants in place; call it
    // again as well after layoutParent() changes, and the pins follow the new parent.
    void setAutomaticFrame(const LayoutRect& frame);
    void clearAutomaticFrame();
    bool hasAutomaticFrame() const { return m_automaticFrame.has_value(); }
    std::optional<LayoutRect> automaticFrame() const { return m_automaticFrame; }

    // --- Guides

    // Guides are owned by their item and join and leave engines with it.
    void addLayoutGuide(const std::shared_ptr<LayoutGuide>& guide);
    void removeLayoutGuide(const LayoutGuide& guide);
    const std::vector<std::shared_ptr<LayoutGuide>>& layoutGuides() const { return m_guides; }

    // --- Engine

    // The engine this item was added to, if any (not owned).
    LayoutEngine* layoutEngine() const { return m_engine; }
    // The active constraints that mention this item, automatic-frame ones included
    // (LayoutConstraint::isAutomatic()), in activation order.
    const std::vector<LayoutConstraint>& activeConstraints() const { return m_constraints; }

    // The reference anchors and constraints hold.
    const std::shared_ptr<detail::LayoutItemRef>& layoutItemRef() const { return m_ref; }

protected:
    LayoutItem();

private:
    friend class LayoutConstraint;
    friend class LayoutEngine;
    using DataPtr = std::shared_ptr<LayoutConstraint::Data>;

    void attachConstraint(const LayoutConstraint& constraint);
    void detachConstraint(const LayoutConstraint::Data* data);
    // Appends coefficient × attribute; `mirrored` negates leading and trailing.
    void appendTerms(std::vector<Term>& terms, LayoutAttribute attribute, LayoutDirection direction,
        bool mirrored, double coefficient) const;
    void intrinsicPrioritiesChanged();

    std::uint64_t m_id = 0;
    std::shared_ptr<detail::LayoutItemRef> m_ref;
    Variable m_minX;
    Variable m_minY;
    Variable m_width;
    Variable m_height;
    std::array<LayoutPriority, 2> m_hugging { kLayoutPriorityDefaultLow, kLayoutPriorityDefaultLow };
    std::array<LayoutPriority, 2> m_compression { kLayoutPriorityDefaultHigh, kLayoutPriorityDefaultHigh };
    LayoutDirection m_layoutDirection = LayoutDirection::LeftToRight;
    std::optional<LayoutRect> m_automaticFrame;
    std::array<LayoutConstraint, 4> m_automaticConstraints; // left, top, width, height
    std::shared_ptr<detail::LayoutItemRef> m_automaticParent;
    std::vector<LayoutConstraint> m_constraints;
    std::vector<std::shared_ptr<LayoutGuide>> m_guides;
    // Engine bookkeeping.
    LayoutEngine* m_engine = nullptr;
    std::size_t m_engineIndex = 0;
    bool m_intrinsicDirty = false;
    // Per axis: hugging, compression resistance.
    std::array<std::array<DataPtr, 2>, 2> m_intrinsicConstraints;
};

} // namespace velomi
