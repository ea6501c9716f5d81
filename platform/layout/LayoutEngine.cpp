/*
 * Owns a Solver and the items added to it, and turns activated layout constraints into solver
 * rows. A constraint arrives through place and enqueue, waits in m_pending, and is added with the
 * rest of the queue as one batch during solve. Removals gather in m_removals and are flushed
 * before any addition or edit. Intrinsic content sizes become hugging and compression-resistance
 * constraints, rebuilt or edited for dirty items. The solver's conflict callback marks the losing
 * constraint Dropped.
 */
#include "platform/layout/LayoutEngine.h"

#include "platform/layout/LayoutConstraintData.h"
#include "platform/layout/LayoutGuide.h"
#include "platform/layout/LayoutItem.h"
#include "platform/layout/LayoutLog.h"

#include <algorithm>
#include <cmath>

namespace velomi {

namespace {

using State = LayoutConstraint::Data::State;
using Kind = LayoutConstraint::Data::Kind;

} // namespace

std::shared_ptr<LayoutEngine> LayoutEngine::create(const QString& debugName)
{
    return std::shared_ptr<LayoutEngine>(new LayoutEngine(debugName));
}

LayoutEngine::LayoutEngine(const QString& debugName)
    : m_debugName(debugName)
{
    m_solver.setDebugName(debugName);
    m_solver.setConflictHandler(
        [this](const Constraint& dropped, const Constraint& conflicting) { conflict(dropped, conflicting); });
}

// Constraints installed here are detached without touching the solver, and active ones return to
// Waiting, so adding their items to another engine places them again. Intrinsic constraints are
// discarded; addItem marks the item dirty there, so they are rebuilt.
LayoutEngine::~LayoutEngine()
{
    // Let go without editing the solver, which goes with us.
    auto release = [this](Data& data) {
        if (data.engine != this)
            return;
        data.engine = nullptr;
        data.solverConstraint = {};
        if (data.isActive())
            data.state = State::Waiting;
    };
    for (LayoutItem* item : m_items) {
        for (const LayoutConstraint& constraint : item->m_constraints)
            release(*constraint.m_data);
        for (auto& axis : item->m_intrinsicConstraints) {
            for (auto& data : axis)
                data.reset();
        }
        item->m_engine = nullptr;
        item->m_intrinsicDirty = false;
    }
}

// --- Items

void LayoutEngine::addItem(LayoutItem& item)
{
    // Adding an item that is already here does nothing; an item in another engine is taken out of
    // it first, so each item belongs to at most one engine.
    if (item.m_engine == this)
        return;
    if (item.m_engine)
        item.m_engine->removeItem(item);
    item.m_engine = this;
    item.m_engineIndex = m_items.size();
    m_items.push_back(&item);
    markIntrinsicDirty(item);
    // Each waiting constraint is offered to place. One whose other item is not here yet stays
    // Waiting until that item is added, since the constraint is attached to both items.
    for (const LayoutConstraint& constraint : item.m_constraints) {
        if (constraint.m_data->state == State::Waiting)
            place(constraint.m_data);
    }
    for (const auto& guide : item.m_guides)
        addItem(*guide);
    markNeedsSolve();
}

// Guides go first. Then every constraint of the item installed here is uninstalled back to
// Waiting, so it stays active and is placed again if the item later joins an engine.
void LayoutEngine::removeItem(LayoutItem& item)
{
    if (item.m_engine != this)
        return;
    for (const auto& guide : item.m_guides)
        removeItem(*guide);
    for (const LayoutConstraint& constraint : item.m_constraints) {
        if (constraint.m_data->engine == this)
            uninstall(*constraint.m_data);
    }
    for (auto& axis : item.m_intrinsicConstraints) {
        for (auto& data : axis) {
            if (data && data->engine == this)
                uninstall(*data);
            data.reset();
        }
    }
    if (item.m_intrinsicDirty) {
        std::erase(m_dirtyIntrinsic, &item);
        item.m_intrinsicDirty = false;
    }
    // Swap-remove: with items [A, B, C], removing A moves C into slot 0 and sets its index to 0.
    const std::size_t index = item.m_engineIndex;
    m_items[index] = m_items.back();
    m_items[index]->m_engineIndex = index;
    m_items.pop_back();
    item.m_engine = nullptr;
    markNeedsSolve();
}

bool LayoutEngine::containsItem(const LayoutItem& item) const
{
    return item.m_engine == this;
}

// --- Constraints

void LayoutEngine::markNeedsSolve()
{
    // Only the first request after a solve calls the handler; solve clears the flag. The handler
    // is copied so the call stays valid even if the handler replaces m_onNeedsSolve.
    if (m_needsSolve)
        return;
    m_needsSolve = true;
    if (m_onNeedsSolve) {
        const auto handler = m_onNeedsSolve;
        handler();
    }
}

// Always resets the record to Waiting with no engine. It then queues the record in the first
// item's engine only when the first item, and the second if one was given, sit in that same
// engine.
void LayoutEngine::place(const std::shared_ptr<Data>& data)
{
    data->state = State::Waiting;
    data->engine = nullptr;
    LayoutItem* first = data->firstItem();
    if (!first || !first->m_engine)
        return;
    if (data->second) {
        LayoutItem* second = data->secondItem();
        if (!second || second->m_engine != first->m_engine)
            return;
    }
    first->m_engine->enqueue(data);
}

void LayoutEngine::enqueue(const std::shared_ptr<Data>& data)
{
    data->state = State::Pending;
    data->engine = this;
    m_pending.push_back(data);
    markNeedsSolve();
}

// Ignores records owned by another engine. An installed record gets its solver removal queued. A
// pending one stays in m_pending but is skipped by flushPending, since it is no longer owned here.
// A dropped one has no solver row to remove.
void LayoutEngine::uninstall(Data& data)
{
    if (data.engine != this)
        return;
    // A pending one stays in the queue and is skipped there.
    if (data.state == State::Installed)
        removeInstalled(data);
    data.solverConstraint = {};
    data.engine = nullptr;
    data.state = State::Waiting;
    markNeedsSolve();
}

void LayoutEngine::flushRemovals()
{
    if (m_removals.empty())
        return;
    m_solver.removeConstraints(m_removals);
    m_removals.clear();
}

void LayoutEngine::removeInstalled(Data& data)
{
    // The data may die before the removal is flushed.
    data.solverConstraint.setOwner(nullptr);
    m_removals.push_back(data.solverConstraint);
    const std::size_t index = data.installedIndex;
    // The index check makes a stale installedIndex a no-op rather than removing another record.
    if (index < m_installed.size() && m_installed[index].get() == &data) {
        m_installed[index] = std::move(m_installed.back());
        m_installed[index]->installedIndex = index;
        m_installed.pop_back();
    }
}

// Builds the row from the record's current constant, priority and direction, so changes made while
// it waited take effect here. The owner pointer lets conflict find the record.
Constraint LayoutEngine::prepareInstall(const std::shared_ptr<Data>& data)
{
    data->solverConstraint = solverConstraint(*data);
    data->solverConstraint.setOwner(data.get());
    data->engine = this;
    data->state = State::Installed;
    data->installedIndex = m_installed.size();
    m_installed.push_back(data);
    return data->solverConstraint;
}

void LayoutEngine::updateConstant(Data& data)
{
    if (data.engine != this || data.state != State::Installed)
        return;
    flushRemovals();
    // The row is first − multiplier × second − constant compared with 0, so the solver holds the
    // negated constant; e.g. a.x == b.x + 8 becomes a.x − b.x − 8 == 0.
    m_solver.setConstant(data.solverConstraint, -data.constant);
    markNeedsSolve();
}

// Cheap parent and sibling checks come before the walk over both ancestor chains. With no common
// ancestor, the first item's direction is used.
LayoutDirection LayoutEngine::resolveDirection(const Data& data)
{
    LayoutItem* first = data.firstItem();
    LayoutItem* second = data.secondItem();
    if (!first)
        return LayoutDirection::LeftToRight;
    if (!second || second == first)
        return first->layoutDirection();
    // Nearly every constraint ties an item to its parent or to a sibling.
    LayoutItem* firstParent = first->layoutParent();
    if (firstParent == second)
        return second->layoutDirection();
    LayoutItem* secondParent = second->layoutParent();
    if (secondParent == first)
        return first->layoutDirection();
    if (firstParent && firstParent == secondParent)
        return firstParent->layoutDirection();
    for (LayoutItem* a = first; a; a = a->layoutParent()) {
        for (LayoutItem* b = second; b; b = b->layoutParent()) {
            if (a == b)
                return a->layoutDirection();
        }
    }
    return first->layoutDirection();
}

Constraint LayoutEngine::solverConstraint(Data& data) const
{
    LayoutItem* first = data.firstItem();
    LayoutItem* second = data.secondItem();
    data.direction = data.usesDirection() ? resolveDirection(data) : LayoutDirection::LeftToRight;
    // Mirroring needs right-to-left and both sides directional; a leading or trailing side paired
    // with another attribute keeps its constant as is.
    const bool mirrored = data.direction == LayoutDirection::RightToLeft
        && isDirectionalAttribute(data.firstAttribute) && isDirectionalAttribute(data.secondAttribute);
    std::vector<Term> terms;
    terms.reserve(4);
    first->appendTerms(terms, data.firstAttribute, data.direction, mirrored, 1.0);
    if (second)
        second->appendTerms(terms, data.secondAttribute, data.direction, mirrored, -data.multiplier);
    // Example: a.width == 2 × b.width + 10 becomes a's terms at 1, b's terms at −2 and a constant
    // of −10.
    return Constraint(Expression(std::move(terms), -data.constant), data.relation, data.priority);
}

// --- Solving

void LayoutEngine::markIntrinsicDirty(LayoutItem& item)
{
    if (item.m_engine != this || item.m_intrinsicDirty)
        return;
    item.m_intrinsicDirty = true;
    m_dirtyIntrinsic.push_back(&item);
    markNeedsSolve();
}

// For each dirty item and axis (0 width, 1 height) there are two roles. Role 0 is hugging (size ≤
// value) and role 1 is compression resistance (size ≥ value). A label 80 wide gets width ≤ 80 at
// its hugging priority and width ≥ 80 at its compression priority. A negative value removes both
// and creates neither, and a changed priority replaces the record.
void LayoutEngine::refreshIntrinsicSizes()
{
    if (m_dirtyIntrinsic.empty())
        return;
    // Changed sizes are one edit of the solver, so an item's hugging and compression
    // resistance move together: at the same priority (both required, say) they would
    // disagree between two separate edits. Edits go before additions, which would
    // otherwise make the edit optimise first.
    std::vector<Solver::ConstantEdit> edits;
    std::vector<std::shared_ptr<Data>> additions;
    // The queue is moved out before the loop, so an item marked dirty while it runs waits for the
    // next pass.
    const std::vector<LayoutItem*> items = std::move(m_dirtyIntrinsic);
    m_dirtyIntrinsic.clear();
    for (LayoutItem* item : items) {
        item->m_intrinsicDirty = false;
        const LayoutSize size = item->intrinsicContentSize();
        for (int axis = 0; axis < 2; ++axis) {
            double value = axis == 0 ? size.width : size.height;
            if (!std::isfinite(value))
                value = kNoIntrinsicMetric;
            for (int role = 0; role < 2; ++role) {
                auto& data = item->m_intrinsicConstraints[axis][role];
                const LayoutPriority priority = role == 0 ? item->m_hugging[axis] : item->m_compression[axis];
                if (data && (value < 0.0 || data->priority != priority)) {
                    uninstall(*data);
                    data.reset();
                }
                if (value < 0.0)
                    continue;
                if (!data) {
                    data = std::make_shared<Data>();
                    data->first = item->m_ref;
                    data->firstAttribute = axis == 0 ? LayoutAttribute::Width : LayoutAttribute::Height;
                    data->relation = role == 0 ? LayoutRelation::LessOrEqual : LayoutRelation::GreaterOrEqual;
                    data->multiplier = 0.0;
                    data->constant = value;
                    data->priority = priority;
                    data->kind = role == 0 ? Kind::ContentHugging : Kind::CompressionResistance;
                    additions.push_back(data);
                } else if (data->constant != value) {
                    data->constant = value;
                    if (data->state == State::Installed)
                        edits.push_back(Solver::ConstantEdit { data->solverConstraint, -value });
                    else
                        additions.push_back(data);
                }
            }
        }
    }
    // Constraints replaced above (a new priority) leave first, so they cannot hold up an edit.
    flushRemovals();
    if (!edits.empty())
        m_solver.setConstants(edits);
    // Ahead of the queue, as the first constraints of the batch.
    for (const auto& data : additions) {
        data->state = State::Pending;
        data->engine = this;
    }
    m_pending.insert(m_pending.begin(), additions.begin(), additions.end());
}

// Installs each queued record still pending here. Records deactivated, uninstalled or already
// installed earlier in the same batch are skipped.
void LayoutEngine::flushPending()
{
    if (m_pending.empty())
        return;
    flushRemovals();
    const std::vector<std::shared_ptr<Data>> pending = std::move(m_pending);
    m_pending.clear();
    std::vector<Constraint> batch;
    batch.reserve(pending.size());
    // A constraint queued twice (deactivated and activated again) is installed once.
    for (const auto& data : pending) {
        if (data->state == State::Pending && data->engine == this)
            batch.push_back(prepareInstall(data));
    }
    // One batch, optimised once; a conflict met on the way marks its constraint dropped.
    m_solver.addConstraints(batch);
}

// Removals come first, then intrinsic sizes, then pending additions, so old rows leave before new
// ones arrive; variables are updated last.
void LayoutEngine::solve()
{
    flushRemovals();
    refreshIntrinsicSizes();
    flushPending();
    m_solver.updateVariables();
    m_needsSolve = false;
}

// Measures item in a scratch solver. The engine's queues are flushed first, but the main solver's
// variables are not updated. Every installed row whose items lie in item's subtree (item, or
// anything whose layoutParent chain reaches it) is copied. The item's own automatic-frame rows are
// left out so its current frame does not pin the answer, and width and height are pulled toward
// target at the given priorities. An item of another engine gets an empty size.
LayoutSize LayoutEngine::fittingSize(
    LayoutItem& item, LayoutSize target, LayoutPriority horizontalPriority, LayoutPriority verticalPriority)
{
    if (item.m_engine != this)
        return {};
    flushRemovals();
    refreshIntrinsicSizes();
    flushPending();
    auto inSubtree = [&item](const LayoutItem* candidate) {
        for (; candidate; candidate = candidate->layoutParent()) {
            if (candidate == &item)
                return true;
        }
        return false;
    };
    Solver solver;
    // Conflicts here were reported by the engine's own solver already, or come from the
    // target itself, which is meant to yield.
    solver.setConflictHandler([](const Constraint&, const Constraint&) {});
    std::vector<Constraint> batch;
    for (const auto& data : m_installed) {
        const LayoutItem* first = data->firstItem();
        if (data->kind == Kind::AutomaticFrame && first == &item)
            continue;
        if (!inSubtree(first) || (data->second && !inSubtree(data->secondItem())))
            continue;
        batch.push_back(data->solverConstraint);
    }
    batch.push_back(
        Constraint(Expression(item.m_width) - target.width, LayoutRelation::Equal, horizontalPriority));
    batch.push_back(
        Constraint(Expression(item.m_height) - target.height, LayoutRelation::Equal, verticalPriority));
    solver.addConstraints(batch);
    return LayoutSize { solver.valueOf(item.m_width), solver.valueOf(item.m_height) };
}

std::size_t LayoutEngine::solverConstraintCount() const
{
    // Rows still queued for removal count in the solver until flushed.
    return m_solver.constraintCount() - m_removals.size();
}

// --- Conflicts

void LayoutEngine::conflict(const Constraint& droppedRef, const Constraint& conflictingRef)
{
    // Copies: one of them may be the handle kept in the data cleared below.
    const Constraint dropped = droppedRef;
    const Constraint conflicting = conflictingRef;
    // prepareInstall set the owner to the record. A dropped record leaves m_installed and loses
    // its row but keeps its engine, so setConstant or setPriority can uninstall it and place it
    // again.
    auto* data = static_cast<Data*>(const_cast<void*>(dropped.owner()));
    if (data && data->engine == this) {
        if (data->state == State::Installed) {
            const std::size_t index = data->installedIndex;
            if (index < m_installed.size() && m_installed[index].get() == data) {
                m_installed[index] = std::move(m_installed.back());
                m_installed[index]->installedIndex = index;
                m_installed.pop_back();
            }
        }
        data->state = State::Dropped;
        data->solverConstraint = {};
    }
    // The same conflict comes back on every pass that retries it; once is enough.
    if (!m_reported.insert(data ? data->id : dropped.serial()).second)
        return;
    // Reported once per key: the record id, or the solver's serial for a row that no record owns.
    qCWarning(lcLayout).noquote() << QStringLiteral(
        "%1unable to satisfy the required constraint %2: it conflicts with %3. "
        "Dropped %2.")
                                         .arg(m_debugName.isEmpty() ? QString()
                                                                    : m_debugName + QStringLiteral(": "),
                                             describe(dropped), describe(conflicting));
}

// Names a side of a conflict. A null constraint stands for the remaining required rows, an owned
// one is described from its record, and any other is described by the solver.
QString LayoutEngine::describe(const Constraint& constraint) const
{
    if (constraint.isNull())
        return QStringLiteral("other required constraints");
    if (const auto* data = static_cast<const Data*>(constraint.owner()))
        return describeConstraint(*data);
    return constraint.debugDescription();
}

} // namespace velomi
