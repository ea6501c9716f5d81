#pragma once

#include "platform/layout/Constraint.h"
#include "platform/layout/LayoutConstraint.h"
#include "platform/layout/LayoutItemRef.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace velomi {

// Shared state behind LayoutConstraint handles; the engine's side tables point here.
struct LayoutConstraint::Data {
    enum class Kind : std::uint8_t { Normal, AutomaticFrame, ContentHugging, CompressionResistance };
    // Waiting: active, but its items are not all in one engine. Pending: queued for the
    // engine's next solve. Dropped: found unsatisfiable, kept out until it changes.
    enum class State : std::uint8_t { Inactive, Waiting, Pending, Installed, Dropped };

    std::uint64_t id = 0;
    std::shared_ptr<detail::LayoutItemRef> first;
    std::shared_ptr<detail::LayoutItemRef> second;
    LayoutAttribute firstAttribute = LayoutAttribute::NotAnAttribute;
    LayoutAttribute secondAttribute = LayoutAttribute::NotAnAttribute;
    LayoutRelation relation = LayoutRelation::Equal;
    double multiplier = 1.0;
    double constant = 0.0;
    LayoutPriority priority = kLayoutPriorityRequired;
    Kind kind = Kind::Normal;
    State state = State::Inactive;
    LayoutDirection direction = LayoutDirection::LeftToRight; // as installed
    LayoutEngine* engine = nullptr; // while Pending, Installed or Dropped
    std::size_t installedIndex = 0;
    Constraint solverConstraint; // while Installed
    QString identifier;

    LayoutItem* firstItem() const { return first ? first->item : nullptr; }
    LayoutItem* secondItem() const { return second ? second->item : nullptr; }
    bool usesDirection() const;
    bool isActive() const { return state != State::Inactive; }
};

// `title.leading == 1*chip.trailing + 15 @750 [id]`.
QString describeConstraint(const LayoutConstraint::Data& data);
bool isDirectionalAttribute(LayoutAttribute attribute);

} // namespace velomi
