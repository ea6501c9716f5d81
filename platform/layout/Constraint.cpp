/*
 * Each constructor allocates fresh shared data, clamps the priority into range and takes a new
 * process-wide serial. The comparison operators move both sides to the left, so every constraint
 * reads as lhs - rhs compared with 0. operator| builds a new constraint at another priority, and
 * debugDescription renders one for logs.
 */
#include "platform/layout/Constraint.h"

#include <algorithm>
#include <atomic>

namespace velomi {

namespace {

std::uint64_t nextSerial()
{
    // The counter is atomic, so constructions on different threads get distinct serials.
    // Pre-increment makes the first serial 1, leaving 0 as the default in Data.
    static std::atomic<std::uint64_t> serial { 0 };
    return ++serial;
}

double clampedPriority(double priority)
{
    // For example, a priority of 0 becomes 1 and 5000 becomes kLayoutPriorityRequired.
    return std::clamp(priority, 1.0, static_cast<double>(kLayoutPriorityRequired));
}

const char* relationText(LayoutRelation relation)
{
    switch (relation) {
    case LayoutRelation::LessOrEqual:
        return "<=";
    case LayoutRelation::Equal:
        return "==";
    case LayoutRelation::GreaterOrEqual:
        return ">=";
    }
    // This is reached only for a value outside the three enumerators, since the switch has no
    // default.
    return "?";
}

} // namespace

Constraint::Constraint(const Expression& expression, LayoutRelation relation, double priority)
    : m_data(std::make_shared<Data>())
{
    m_data->expression = expression;
    m_data->relation = relation;
    m_data->priority = clampedPriority(priority);
    m_data->serial = nextSerial();
}

Constraint::Constraint(Expression&& expression, LayoutRelation relation, double priority)
    : m_data(std::make_shared<Data>())
{
    m_data->expression = std::move(expression);
    m_data->relation = relation;
    m_data->priority = clampedPriority(priority);
    m_data->serial = nextSerial();
}

// Delegating gives fresh data and a new serial, so the result has its own identity. The debug name
// and owner are then carried over.
Constraint::Constraint(const Constraint& other, double priority)
    : Constraint(other.expression(), other.relation(), priority)
{
    m_data->debugName = other.debugName();
    m_data->owner = other.owner();
}

QString Constraint::debugDescription() const
{
    // Every other accessor dereferences m_data, so a null handle is handled here first.
    if (!m_data)
        return QStringLiteral("<null constraint>");
    if (!m_data->debugName.isEmpty())
        return m_data->debugName;
    QString text;
    for (const Term& term : m_data->expression.terms()) {
        if (!text.isEmpty())
            text += QStringLiteral(" + ");
        // An unnamed variable prints as v followed by its identity address in hex.
        const QString name = term.variable.name().isEmpty()
            ? QStringLiteral("v%1").arg(reinterpret_cast<quintptr>(term.variable.identity()), 0, 16)
            : term.variable.name();
        text += QStringLiteral("%1*%2").arg(term.coefficient).arg(name);
    }
    // For example, terms x and -1*y with constant 10, Equal, at priority 250 give "1*x + -1*y + 10
    // == 0 @250".
    text += QStringLiteral(" + %1 %2 0")
                .arg(m_data->expression.constant())
                .arg(relationText(m_data->relation));
    if (!isRequired())
        text += QStringLiteral(" @%1").arg(m_data->priority);
    return text;
}

Constraint operator==(const Expression& lhs, const Expression& rhs)
{
    // For example, x == y + 10 stores x - y - 10 with relation Equal against 0.
    return Constraint(lhs - rhs, LayoutRelation::Equal);
}

Constraint operator<=(const Expression& lhs, const Expression& rhs)
{
    return Constraint(lhs - rhs, LayoutRelation::LessOrEqual);
}

Constraint operator>=(const Expression& lhs, const Expression& rhs)
{
    return Constraint(lhs - rhs, LayoutRelation::GreaterOrEqual);
}

Constraint operator|(const Constraint& constraint, double priority)
{
    return Constraint(constraint, priority);
}

} // namespace velomi
