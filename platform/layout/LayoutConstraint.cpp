/*
 * Implements the LayoutConstraint handle on top of a shared Data record: create fills a fresh
 * record, and every copy of a handle reads and writes that same record. Activation attaches the
 * record to its items and hands it to LayoutEngine::place, which queues it only once its items
 * share an engine; deactivation undoes both. Changes to constant or priority are pushed to the
 * engine holding the record, according to its state. describeConstraint turns a record into the
 * one-line text used in warnings and debugDescription.
 */
#include "platform/layout/LayoutConstraint.h"

#include "platform/layout/LayoutAnchor.h"
#include "platform/layout/LayoutConstraintData.h"
#include "platform/layout/LayoutEngine.h"
#include "platform/layout/LayoutItem.h"
#include "platform/layout/LayoutLog.h"

#include <algorithm>
#include <cmath>

namespace velomi {

namespace {

// Counts up from 1, so no created constraint gets 0, the id a null handle reports; std::hash of a
// handle uses this id.
std::uint64_t nextConstraintId()
{
    static std::uint64_t id = 0;
    return ++id;
}

// Keeps priorities within 1 and kLayoutPriorityRequired: 0 becomes 1, and anything above required
// becomes required.
LayoutPriority clampedPriority(LayoutPriority priority)
{
    return std::clamp(priority, 1.0f, kLayoutPriorityRequired);
}

QString attributeName(LayoutAttribute attribute)
{
    switch (attribute) {
    case LayoutAttribute::NotAnAttribute:
        return QStringLiteral("none");
    case LayoutAttribute::Left:
        return QStringLiteral("left");
    case LayoutAttribute::Right:
        return QStringLiteral("right");
    case LayoutAttribute::Top:
        return QStringLiteral("top");
    case LayoutAttribute::Bottom:
        return QStringLiteral("bottom");
    case LayoutAttribute::Leading:
        return QStringLiteral("leading");
    case LayoutAttribute::Trailing:
        return QStringLiteral("trailing");
    case LayoutAttribute::Width:
        return QStringLiteral("width");
    case LayoutAttribute::Height:
        return QStringLiteral("height");
    case LayoutAttribute::CenterX:
        return QStringLiteral("centerX");
    case LayoutAttribute::CenterY:
        return QStringLiteral("centerY");
    }
    return {};
}

QString relationName(LayoutRelation relation)
{
    switch (relation) {
    case LayoutRelation::LessOrEqual:
        return QStringLiteral("<=");
    case LayoutRelation::Equal:
        return QStringLiteral("==");
    case LayoutRelation::GreaterOrEqual:
        return QStringLiteral(">=");
    }
    return {};
}

// A destroyed item prints as <gone>, so a constraint can still be described after losing its item.
QString itemName(LayoutItem* item)
{
    return item ? item->layoutDebugName() : QStringLiteral("<gone>");
}

} // namespace

// Only leading and trailing depend on layout direction; the engine resolves a direction, and
// mirrors constants, just for these.
bool isDirectionalAttribute(LayoutAttribute attribute)
{
    return attribute == LayoutAttribute::Leading || attribute == LayoutAttribute::Trailing;
}

bool LayoutConstraint::Data::usesDirection() const
{
    return isDirectionalAttribute(firstAttribute) || isDirectionalAttribute(secondAttribute);
}

// Example: width at least 2 × other width − 4 at priority 750 prints as `a.width >= 2*b.width - 4
// @750`. A multiplier of 1 and a constant of 0 are left out, a negative constant is shown as a
// subtraction, and required priority is not printed. With no second side, only the constant
// follows the relation, as in `a.height == 44`.
QString describeConstraint(const LayoutConstraint::Data& data)
{
    QString text = itemName(data.firstItem()) + QLatin1Char('.') + attributeName(data.firstAttribute)
        + QLatin1Char(' ') + relationName(data.relation) + QLatin1Char(' ');
    // Tests the stored reference, not the item, so a second side whose item is gone still prints
    // as `<gone>.attr`.
    if (data.second) {
        if (data.multiplier != 1.0)
            text += QString::number(data.multiplier) + QLatin1Char('*');
        text += itemName(data.secondItem()) + QLatin1Char('.') + attributeName(data.secondAttribute);
        if (data.constant != 0.0)
            text += (data.constant < 0 ? QStringLiteral(" - ") : QStringLiteral(" + "))
                + QString::number(std::abs(data.constant));
    } else {
        text += QString::number(data.constant);
    }
    if (data.priority < kLayoutPriorityRequired)
        text += QStringLiteral(" @") + QString::number(data.priority);
    switch (data.kind) {
    case LayoutConstraint::Data::Kind::Normal:
        break;
    case LayoutConstraint::Data::Kind::AutomaticFrame:
        text += QStringLiteral(" (automatic frame)");
        break;
    case LayoutConstraint::Data::Kind::ContentHugging:
        text += QStringLiteral(" (content hugging)");
        break;
    case LayoutConstraint::Data::Kind::CompressionResistance:
        text += QStringLiteral(" (compression resistance)");
        break;
    }
    if (!data.identifier.isEmpty())
        text += QStringLiteral(" [") + data.identifier + QLatin1Char(']');
    return text;
}

LayoutConstraint LayoutConstraint::create(const LayoutAnchor& first, LayoutRelation relation,
    const LayoutAnchor& second, double multiplier, double constant, LayoutPriority priority)
{
    // A fresh record per call: two identical create calls give two distinct constraints, since ==
    // compares records.
    auto data = std::make_shared<Data>();
    data->id = nextConstraintId();
    data->first = first.m_item;
    data->firstAttribute = first.attribute();
    if (!second.isNull()) {
        data->second = second.m_item;
        data->secondAttribute = second.attribute();
        data->multiplier = multiplier;
    } else {
        // Without a second side, the multiplier is forced to 0 whatever the caller passed.
        data->multiplier = 0.0;
    }
    data->relation = relation;
    data->constant = constant;
    data->priority = clampedPriority(priority);
    return LayoutConstraint(std::move(data));
}

// Calls setActive on each in order; handles already in the wanted state are left alone.
void LayoutConstraint::activate(std::span<const LayoutConstraint> constraints)
{
    for (const LayoutConstraint& constraint : constraints)
        constraint.setActive(true);
}

void LayoutConstraint::activate(std::initializer_list<LayoutConstraint> constraints)
{
    activate(std::span<const LayoutConstraint>(constraints.begin(), constraints.size()));
}

void LayoutConstraint::deactivate(std::span<const LayoutConstraint> constraints)
{
    for (const LayoutConstraint& constraint : constraints)
        constraint.setActive(false);
}

void LayoutConstraint::deactivate(std::initializer_list<LayoutConstraint> constraints)
{
    deactivate(std::span<const LayoutConstraint>(constraints.begin(), constraints.size()));
}

bool LayoutConstraint::isActive() const
{
    // True in every state but Inactive, including Waiting and Dropped, which are not in effect.
    return m_data && m_data->isActive();
}

bool LayoutConstraint::isInEffect() const
{
    return m_data && (m_data->state == Data::State::Installed || m_data->state == Data::State::Pending);
}

// Activation refuses, with a warning, when the first item is gone, there is no first attribute, or
// a second side was given whose item is gone. Otherwise the record is marked Waiting and attached
// to each distinct item, so LayoutEngine::addItem can find and place it later. It is then handed
// to place, which queues it only if both items are already in the same engine.
void LayoutConstraint::setActive(bool active) const
{
    if (!m_data || active == m_data->isActive())
        return;
    LayoutItem* first = m_data->firstItem();
    LayoutItem* second = m_data->secondItem();
    if (active) {
        if (!first || m_data->firstAttribute == LayoutAttribute::NotAnAttribute
            || (m_data->second && !second)) {
            qCWarning(lcLayout).noquote()
                << "cannot activate a constraint whose item is gone:" << describeConstraint(*m_data);
            return;
        }
        m_data->state = Data::State::Waiting;
        first->attachConstraint(*this);
        // A constraint between two attributes of one item is attached once.
        if (second && second != first)
            second->attachConstraint(*this);
        LayoutEngine::place(m_data);
        return;
    }
    // Takes the record out of the solver or the pending queue. uninstall leaves it Waiting, so
    // Inactive is set afterwards.
    if (m_data->engine)
        m_data->engine->uninstall(*m_data);
    m_data->state = Data::State::Inactive;
    if (first)
        first->detachConstraint(m_data.get());
    if (second && second != first)
        second->detachConstraint(m_data.get());
}

double LayoutConstraint::constant() const
{
    return m_data ? m_data->constant : 0.0;
}

// Installed: the solver constant is edited in place. Dropped: the record is released and placed
// again, so the new value gets another chance to be satisfied. Waiting, Pending and Inactive only
// store the value, which is read when the constraint is next installed.
void LayoutConstraint::setConstant(double constant) const
{
    if (!m_data || m_data->constant == constant)
        return;
    m_data->constant = constant;
    switch (m_data->state) {
    case Data::State::Installed:
        m_data->engine->updateConstant(*m_data);
        break;
    case Data::State::Dropped:
        m_data->engine->uninstall(*m_data);
        LayoutEngine::place(m_data);
        break;
    default:
        break;
    }
}

LayoutPriority LayoutConstraint::priority() const
{
    return m_data ? m_data->priority : kLayoutPriorityRequired;
}

// Clamping comes before the equality test, so setPriority(0) on a constraint already at 1 does
// nothing. Pending and waiting records need no engine call, since the priority is read at install.
void LayoutConstraint::setPriority(LayoutPriority priority) const
{
    if (!m_data)
        return;
    priority = clampedPriority(priority);
    if (m_data->priority == priority)
        return;
    m_data->priority = priority;
    // A weight lives in the objective row: re-adding is the only way to change it.
    if (m_data->state == Data::State::Installed || m_data->state == Data::State::Dropped) {
        m_data->engine->uninstall(*m_data);
        LayoutEngine::place(m_data);
    }
}

// Changes this constraint and returns a handle to it, not a modified copy; the receiver and the
// result are the same constraint.
LayoutConstraint LayoutConstraint::withPriority(LayoutPriority priority) const
{
    setPriority(priority);
    return *this;
}

LayoutConstraint LayoutConstraint::withIdentifier(const QString& identifier) const
{
    setIdentifier(identifier);
    return *this;
}

LayoutItem* LayoutConstraint::firstItem() const
{
    return m_data ? m_data->firstItem() : nullptr;
}

LayoutItem* LayoutConstraint::secondItem() const
{
    return m_data ? m_data->secondItem() : nullptr;
}

LayoutAttribute LayoutConstraint::firstAttribute() const
{
    return m_data ? m_data->firstAttribute : LayoutAttribute::NotAnAttribute;
}

LayoutAttribute LayoutConstraint::secondAttribute() const
{
    return m_data ? m_data->secondAttribute : LayoutAttribute::NotAnAttribute;
}

LayoutRelation LayoutConstraint::relation() const
{
    return m_data ? m_data->relation : LayoutRelation::Equal;
}

double LayoutConstraint::multiplier() const
{
    return m_data ? m_data->multiplier : 0.0;
}

bool LayoutConstraint::isAutomatic() const
{
    return m_data && m_data->kind == Data::Kind::AutomaticFrame;
}

const QString& LayoutConstraint::identifier() const
{
    // A static empty string keeps the returned reference valid for a null handle.
    static const QString empty;
    return m_data ? m_data->identifier : empty;
}

void LayoutConstraint::setIdentifier(const QString& identifier) const
{
    if (m_data)
        m_data->identifier = identifier;
}

QString LayoutConstraint::debugDescription() const
{
    return m_data ? describeConstraint(*m_data) : QStringLiteral("<null constraint>");
}

std::uint64_t LayoutConstraint::id() const
{
    return m_data ? m_data->id : 0;
}

} // namespace velomi
