#pragma once

#include "platform/layout/Expression.h"
#include "platform/layout/LayoutTypes.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace velomi {

namespace detail {
class Tableau;
}

// A cheap handle with identity to `expression relation 0` at a priority from 1 to 1000
// (1000 is required). Copies refer to the same constraint; a default-constructed
// handle is null. Only the constant changes after creation, through Solver::setConstant.
class Constraint {
public:
    Constraint() = default;
    Constraint(
        const Expression& expression, LayoutRelation relation, double priority = kLayoutPriorityRequired);
    Constraint(Expression&& expression, LayoutRelation relation, double priority = kLayoutPriorityRequired);
    // The same expression and relation at another priority: a new constraint.
    Constraint(const Constraint& other, double priority);

    bool isNull() const { return !m_data; }
    const Expression& expression() const { return m_data->expression; }
    LayoutRelation relation() const { return m_data->relation; }
    double priority() const { return m_data->priority; }
    bool isRequired() const { return m_data->priority >= kLayoutPriorityRequired; }
    double constant() const { return m_data->expression.constant(); }

    // A name for logs; conflicts name both constraints by it.
    const QString& debugName() const { return m_data->debugName; }
    void setDebugName(const QString& name) const { m_data->debugName = name; }
    QString debugDescription() const;

    // Whatever the creator wants to find again from a conflict report.
    const void* owner() const { return m_data->owner; }
    void setOwner(const void* owner) const { m_data->owner = owner; }

    // Unique for the process's lifetime, unlike the address behind identity().
    std::uint64_t serial() const { return m_data->serial; }
    const void* identity() const { return m_data.get(); }
    bool operator==(const Constraint& other) const { return m_data == other.m_data; }

private:
    friend class detail::Tableau;
    struct Data {
        Expression expression;
        LayoutRelation relation = LayoutRelation::Equal;
        double priority = kLayoutPriorityRequired;
        std::uint64_t serial = 0;
        const void* owner = nullptr;
        QString debugName;
    };
    void setConstant(double constant) const { m_data->expression.setConstant(constant); }

    std::shared_ptr<Data> m_data;
};

Constraint operator==(const Expression& lhs, const Expression& rhs);
Constraint operator<=(const Expression& lhs, const Expression& rhs);
Constraint operator>=(const Expression& lhs, const Expression& rhs);
// `x == 10 | 250.0`: the same constraint at priority 250.
Constraint operator|(const Constraint& constraint, double priority);

} // namespace velomi

template <> struct std::hash<velomi::Constraint> {
    std::size_t operator()(const velomi::Constraint& c) const noexcept
    {
        return std::hash<const void*>()(c.identity());
    }
};
