#pragma once

#include "platform/layout/LayoutTypes.h"

#include <QString>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>

namespace velomi {

class LayoutAnchor;
class LayoutEngine;
class LayoutItem;

// `first.attribute relation multiplier × second.attribute + constant` at a priority.
// A cheap handle with identity; copies refer to the same constraint, a default one is
// null (every call on a null handle does nothing and reads defaults). Items are not
// kept alive: an item's destruction deactivates every constraint that mentions it.
//
// An active constraint takes effect once every item it mentions is in the same
// LayoutEngine; until then it waits. Activation only queues it: the engine adds the
// queued constraints in one batch at its next solve.
//
// Leading and trailing follow the layout direction of the items' nearest common
// ancestor (through LayoutItem::layoutParent). When both attributes are leading or
// trailing, right-to-left also mirrors the constant: `a.leading = b.leading + 8` keeps
// a 8 points inside b's leading (right) edge.
class LayoutConstraint {
public:
    LayoutConstraint() = default;
    // `second` may be a null anchor for `first relation constant`. The constraint
    // starts inactive. Priorities are clamped to 1…1000.
    static LayoutConstraint create(const LayoutAnchor& first, LayoutRelation relation,
        const LayoutAnchor& second, double multiplier, double constant,
        LayoutPriority priority = kLayoutPriorityRequired);

    static void activate(std::span<const LayoutConstraint> constraints);
    static void activate(std::initializer_list<LayoutConstraint> constraints);
    static void deactivate(std::span<const LayoutConstraint> constraints);
    static void deactivate(std::initializer_list<LayoutConstraint> constraints);

    bool isNull() const { return !m_data; }
    bool isActive() const;
    void setActive(bool active) const;
    // Active, in an engine, and not dropped as unsatisfiable.
    bool isInEffect() const;

    double constant() const;
    // Updates the engine in place (an incremental edit, no remove and re-add). A
    // constraint that was dropped as unsatisfiable is tried again.
    void setConstant(double constant) const;

    LayoutPriority priority() const;
    // Clamped to 1…1000; an active constraint is re-added with the new priority.
    void setPriority(LayoutPriority priority) const;
    // Chaining helpers for building: `a.equalTo(b).withPriority(250)`.
    LayoutConstraint withPriority(LayoutPriority priority) const;
    LayoutConstraint withIdentifier(const QString& identifier) const;

    // nullptr when there is none or it is gone.
    LayoutItem* firstItem() const;
    LayoutItem* secondItem() const;
    LayoutAttribute firstAttribute() const;
    LayoutAttribute secondAttribute() const;
    LayoutRelation relation() const;
    double multiplier() const;
    // Made by LayoutItem::setAutomaticFrame rather than by the app.
    bool isAutomatic() const;

    const QString& identifier() const;
    void setIdentifier(const QString& identifier) const;
    // `title.leading == chip.trailing + 15 @750 [id]`, for logs and test failures.
    QString debugDescription() const;

    std::uint64_t id() const;
    bool operator==(const LayoutConstraint& other) const { return m_data == other.m_data; }

    struct Data;

private:
    friend class LayoutEngine;
    friend class LayoutItem;

    explicit LayoutConstraint(std::shared_ptr<Data> data)
        : m_data(std::move(data))
    {
    }

    std::shared_ptr<Data> m_data;
};

} // namespace velomi

template <> struct std::hash<velomi::LayoutConstraint> {
    std::size_t operator()(const velomi::LayoutConstraint& c) const noexcept
    {
        return std::hash<std::uint64_t>()(c.id());
    }
};
