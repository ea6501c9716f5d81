// Adding, removing and editing constraints, and the two simplex loops.
#include "platform/layout/LayoutLog.h"
#include "platform/layout/Tableau.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velomi::detail {

namespace {

// Bland's rule cannot cycle in exact arithmetic; this only bounds what rounding could do.
constexpr int kMaxPivots = 1'000'000;

// One NaN or infinity would spread through every row it meets.
bool isFinite(const Constraint& constraint)
{
    // Checks the constant, the priority and each term's coefficient.
    if (!std::isfinite(constraint.constant()) || !std::isfinite(constraint.priority()))
        return false;
    for (const Term& term : constraint.expression().terms()) {
        if (!std::isfinite(term.coefficient))
            return false;
    }
    return true;
}

} // namespace

// --- Adding

bool Tableau::contains(const Constraint& constraint) const
{
    return !constraint.isNull() && m_constraints.count(constraint.identity()) > 0;
}

bool Tableau::add(const Constraint& constraint)
{
    // A constraint already present returns false and changes nothing.
    if (constraint.isNull() || contains(constraint))
        return false;
    if (!isFinite(constraint)) {
        qCWarning(lcLayout).noquote()
            << "ignored a constraint with a value that is not a number:" << constraint.debugDescription();
        return false;
    }
    // A copy: the caller's handle may be cleared by a conflict handler meanwhile.
    const Constraint kept = constraint;
    // The sequence is kept in ConstraintInfo so that rebuild re-adds constraints in the order they
    // first came; a constraint dropped here still consumes one.
    return addInternal(kept, kept.constant(), m_nextSequence++);
}

int Tableau::buildRow(ConstraintInfo& info)
{
    const Constraint& constraint = info.constraint;
    const void* owner = constraint.identity();
    const int slot = allocateRow();
    // `a <= b` is built as `-(a - b) >= 0` so that only one inequality form remains.
    info.relationSign = constraint.relation() == LayoutRelation::LessOrEqual ? -1.0 : 1.0;
    // A `<=` constraint enters with constant and every coefficient negated.
    m_rows[slot].constant = info.constant * info.relationSign;
    for (const Term& term : constraint.expression().terms()) {
        const Symbol symbol = symbolFor(term.variable);
        const double coefficient = term.coefficient * info.relationSign;
        if (nearZero(coefficient))
            continue;
        // A variable that is already basic is replaced by its row, so the new row mentions only
        // parametric symbols.
        if (m_basicSlot[symbol] >= 0)
            addRow(slot, m_basicSlot[symbol], coefficient);
        else
            addCell(slot, symbol, coefficient);
    }

    if (constraint.relation() != LayoutRelation::Equal) {
        info.marker = newSymbol(Kind::Slack, owner);
        info.markerCoefficient = -1.0;
        // An inequality reads `expr - s = 0` with slack s kept non-negative; an optional one also
        // adds `+ e`, with e costing weight per unit of violation in the objective.
        addCell(slot, info.marker, -1.0);
        if (info.weight > 0.0) {
            info.other = newSymbol(Kind::Error, owner);
            addCell(slot, info.other, 1.0);
            addCell(kObjective, info.other, info.weight);
        }
    } else if (info.weight == 0.0) {
        // A required equality gets a dummy, which never enters the basis; it only identifies the
        // row for removal and constant shifts.
        info.marker = newSymbol(Kind::Dummy, owner);
        info.markerCoefficient = 1.0;
        addCell(slot, info.marker, 1.0);
    } else {
        // An optional equality reads `expr - marker + other = 0`, both errors weighted: a residual
        // of 3 at weight 500 costs 1500 in the objective.
        info.marker = newSymbol(Kind::Error, owner);
        info.other = newSymbol(Kind::Error, owner);
        info.markerCoefficient = -1.0;
        addCell(slot, info.marker, -1.0);
        addCell(slot, info.other, 1.0);
        addCell(kObjective, info.marker, info.weight);
        addCell(kObjective, info.other, info.weight);
    }
    // A restricted subject must come out non-negative.
    if (m_rows[slot].constant < 0.0)
        negateRow(slot);
    return slot;
}

Tableau::Symbol Tableau::chooseSubject(int slot, const ConstraintInfo& info) const
{
    // Externals can be solved for whatever their sign, since they may go negative.
    const Row& row = m_rows[slot];
    // Any external will do; the one in the fewest rows costs the least to substitute,
    // and a variable seen for the first time costs nothing.
    Symbol best = kNoSymbol;
    std::size_t bestUses = std::numeric_limits<std::size_t>::max();
    for (const Cell& cell : row.cells) {
        if (m_kinds[cell.symbol] != Kind::External)
            continue;
        const std::size_t uses = m_columns[cell.symbol].size();
        // A column holding only this row needs no substitution anywhere else.
        if (uses <= 1)
            return cell.symbol;
        if (uses < bestUses) {
            bestUses = uses;
            best = cell.symbol;
        }
    }
    if (best != kNoSymbol)
        return best;
    const Kind markerKind = m_kinds[info.marker];
    // A restricted symbol qualifies only with a negative coefficient: with the constant
    // non-negative, `0 = 4 - 2s + ...` gives `s = 2 + ...`, which starts non-negative.
    if ((markerKind == Kind::Slack || markerKind == Kind::Error) && coefficient(row, info.marker) < 0.0)
        return info.marker;
    if (info.other != kNoSymbol && coefficient(row, info.other) < 0.0)
        return info.other;
    return kNoSymbol;
}

bool Tableau::allDummies(int slot) const
{
    // True also for an empty row.
    for (const Cell& cell : m_rows[slot].cells) {
        if (m_kinds[cell.symbol] != Kind::Dummy)
            return false;
    }
    return true;
}

bool Tableau::addInternal(const Constraint& constraint, double constant, std::uint64_t sequence)
{
    ConstraintInfo info;
    info.constraint = constraint;
    info.sequence = sequence;
    info.constant = constant;
    // Weight 0 marks a required constraint throughout the tableau.
    info.weight = constraint.isRequired() ? 0.0 : constraint.priority();
    const int slot = buildRow(info);
    Symbol subject = chooseSubject(slot, info);

    if (subject == kNoSymbol && allDummies(slot)) {
        // A row of only dummies is already fixed by required equalities: a zero constant makes it
        // redundant, any other means they disagree with it.
        if (!nearZero(m_rows[slot].constant)) {
            // Only fixed symbols remain: the required equalities already there decide
            // this one, and they disagree with it.
            const Symbol blocker = requiredBlocker(slot, constraint.identity());
            // Undoes what buildRow did: row, marker and variable uses; the constraint never
            // reaches m_constraints.
            freeRow(slot);
            purgeSymbol(info.marker);
            freeSymbol(info.marker);
            for (const Term& term : constraint.expression().terms())
                releaseVariable(term.variable);
            // No rebuild is needed, since nothing of the row remains.
            dropConflicting(constraint, blocker, false);
            return false;
        }
        // The dummy marker becomes basic, so remove can free the row directly.
        subject = info.marker; // redundant, but kept so that removing it stays simple
    }

    if (subject == kNoSymbol) {
        // No symbol can take the row at once, so phase one decides whether it fits.
        Symbol blocker = kNoSymbol;
        if (!addWithArtificialVariable(slot, blocker, constraint.identity())) {
            dropConflicting(constraint, blocker, true);
            return false;
        }
    } else {
        solveFor(slot, subject);
        m_rows[slot].basic = subject;
        m_basicSlot[subject] = slot;
        // The subject is substituted out of every other row so that it appears only as this row's
        // basic.
        substitute(subject, slot);
    }
    // Recorded only once the row is part of the tableau.
    m_constraints.emplace(constraint.identity(), std::move(info));
    return true;
}

bool Tableau::addWithArtificialVariable(int slot, Symbol& blocker, const void* self)
{
    // Phase one: minimise a new variable standing for the row's residual; the row can
    // be added exactly when that reaches zero.
    const Symbol artificial = newSymbol(Kind::Slack, nullptr);
    // The artificial starts as the row's basic, and kArtificial is loaded with a copy of the row,
    // so minimising it drives the row's residual to zero if the row can fit.
    m_rows[slot].basic = artificial;
    m_basicSlot[artificial] = slot;
    Row& objective = m_rows[kArtificial];
    objective.alive = true;
    objective.basic = kNoSymbol;
    objective.constant = m_rows[slot].constant;
    for (std::size_t i = 0; i < m_rows[slot].cells.size(); ++i) {
        const Cell cell = m_rows[slot].cells[i];
        appendCell(kArtificial, cell.symbol, cell.coefficient);
    }

    // Its result is not checked; success is judged from the artificial objective's constant
    // instead.
    optimize(kArtificial);
    const bool success = nearZero(m_rows[kArtificial].constant);
    // Looked up among the cells of the unsatisfied objective, before that row is cleared.
    if (!success)
        blocker = requiredBlocker(kArtificial, self);
    // The artificial objective is emptied and marked dead, not put on the free list, so slot 1
    // stays reserved.
    clearRow(kArtificial);
    m_rows[kArtificial].alive = false;

    const int artificialSlot = m_basicSlot[artificial];
    // If the artificial is still basic, its row must take another basic: an empty row is simply
    // dropped, otherwise a slack or error symbol is pivoted in.
    if (artificialSlot >= 0) {
        const Row& row = m_rows[artificialSlot];
        if (row.cells.empty()) {
            freeRow(artificialSlot);
            freeSymbol(artificial);
            return success;
        }
        Symbol entering = kNoSymbol;
        for (const Cell& cell : row.cells) {
            const Kind kind = m_kinds[cell.symbol];
            if (kind == Kind::Slack || kind == Kind::Error) {
                entering = cell.symbol;
                break;
            }
        }
        if (entering == kNoSymbol) {
            freeRow(artificialSlot);
            freeSymbol(artificial);
            // Without a slack or error symbol to take the row, the add is reported as failing.
            return false;
        }
        pivot(artificialSlot, entering);
    }
    // Purging removes every remaining artificial cell, leaving no trace in the other rows.
    purgeSymbol(artificial);
    freeSymbol(artificial);
    return success;
}

// --- Optimising

bool Tableau::optimize(int objectiveSlot)
{
    for (int pivots = 0; pivots < kMaxPivots; ++pivots) {
        // Bland's rule (lowest symbol in, lowest basic out on ties): layouts are highly
        // degenerate, and it cannot cycle.
        const Symbol entering = enteringSymbol(objectiveSlot);
        if (entering == kNoSymbol)
            return true;

        int leaving = -1;
        double bestRatio = std::numeric_limits<double>::max();
        Symbol bestBasic = kNoSymbol;
        // The ratio test visits only the rows in the entering symbol's column.
        for (const ColumnEntry& entry : m_columns[entering]) {
            const int slot = entry.slot;
            if (slot == kObjective || slot == kArtificial)
                continue;
            const Row& row = m_rows[slot];
            // Rows with an external basic do not limit how far the entering symbol can rise.
            if (!isRestricted(row.basic))
                continue;
            const double c = row.cells[entry.cellIndex].coefficient;
            // Only rows whose basic falls as the entering symbol rises can bound it.
            if (c >= -kEpsilon)
                continue;
            // How far the entering symbol can rise before this basic reaches zero: constant 6 with
            // coefficient -2 gives 3.
            const double ratio = -row.constant / c;
            // Ties go to the lowest basic symbol, as Bland's rule requires.
            if (ratio < bestRatio || (ratio == bestRatio && row.basic < bestBasic)) {
                bestRatio = ratio;
                bestBasic = row.basic;
                leaving = slot;
            }
        }
        // No restricted row bounds the entering symbol.
        if (leaving < 0)
            return false; // unbounded: cannot happen with non-negative weights
        pivot(leaving, entering);
    }
    qCWarning(lcLayout) << "layout optimisation stopped after" << kMaxPivots << "pivots";
    return false;
}

Tableau::Symbol Tableau::enteringSymbol(int objectiveSlot)
{
    Symbol entering = kNoSymbol;
    if (objectiveSlot != kObjective) {
        // The artificial objective is scanned in full, since only the main objective keeps an
        // entering list.
        for (const Cell& cell : m_rows[objectiveSlot].cells) {
            if (cell.coefficient < -kEpsilon && m_kinds[cell.symbol] != Kind::Dummy
                && (entering == kNoSymbol || cell.symbol < entering))
                entering = cell.symbol;
        }
        return entering;
    }
    // Candidates that are no longer negative leave the list as they are met.
    for (std::size_t i = 0; i < m_entering.size();) {
        const Symbol symbol = m_entering[i];
        // Candidates are rechecked, since later pivots may have raised their coefficient.
        if (objectiveCoefficient(symbol) < -kEpsilon && m_kinds[symbol] != Kind::Dummy) {
            if (entering == kNoSymbol || symbol < entering)
                entering = symbol;
            ++i;
            continue;
        }
        // Swap-remove; i is not advanced, so the symbol moved into place is checked next.
        m_isEntering[symbol] = 0;
        m_entering[i] = m_entering.back();
        m_entering.pop_back();
    }
    return entering;
}

bool Tableau::dualOptimize()
{
    for (int pivots = 0; !m_infeasible.empty(); ++pivots) {
        if (pivots == kMaxPivots) {
            qCWarning(lcLayout) << "layout re-solve stopped after" << kMaxPivots << "pivots";
            m_infeasible.clear();
            return false;
        }
        // Dual simplex: each infeasible restricted row gets a new basic while the objective stays
        // optimal.
        const Symbol leaving = m_infeasible.back();
        m_infeasible.pop_back();
        const int slot = m_basicSlot[leaving];
        // Stale or repeated entries, and rows already non-negative within kEpsilon, are skipped.
        if (slot < 0 || m_rows[slot].constant >= -kEpsilon)
            continue;
        const Row& row = m_rows[slot];
        Symbol entering = kNoSymbol;
        double bestRatio = std::numeric_limits<double>::max();
        for (const Cell& cell : row.cells) {
            // Only positive coefficients can raise the row's constant; dummies never enter.
            if (cell.coefficient <= kEpsilon || m_kinds[cell.symbol] == Kind::Dummy)
                continue;
            // The smallest objective coefficient per unit of row coefficient keeps every objective
            // coefficient non-negative after the pivot.
            const double ratio = objectiveCoefficient(cell.symbol) / cell.coefficient;
            if (ratio < bestRatio || (ratio == bestRatio && cell.symbol < entering)) {
                bestRatio = ratio;
                entering = cell.symbol;
            }
        }
        if (entering == kNoSymbol) {
            // No symbol can raise the row to zero, so the edits are infeasible; setConstants then
            // rebuilds.
            m_infeasible.clear();
            return false;
        }
        pivot(slot, entering);
    }
    return true;
}

void Tableau::optimizeIfNeeded()
{
    if (!m_needsOptimize)
        return;
    // Cleared before optimising, so coefficients turned negative by the pivots themselves may set
    // it again.
    m_needsOptimize = false;
    optimize(kObjective);
    // Rows pushed here by rounding on the way are feasible again.
    m_infeasible.clear();
}

// --- Removing and editing

int Tableau::markerLeavingRow(Symbol marker)
{
    // The row that keeps the others feasible when the marker enters: the tightest
    // restricted row, else any external row.
    int first = -1;
    // Three candidates: first is the restricted row with a negative coefficient and the smallest
    // ratio, second the restricted row with a positive one and the smallest ratio, third the last
    // row with an external basic; -1 when only objective rows hold the marker.
    int second = -1;
    int third = -1;
    double firstRatio = std::numeric_limits<double>::max();
    double secondRatio = std::numeric_limits<double>::max();
    for (const ColumnEntry& entry : m_columns[marker]) {
        const int slot = entry.slot;
        if (slot == kObjective || slot == kArtificial)
            continue;
        const Row& row = m_rows[slot];
        const double c = row.cells[entry.cellIndex].coefficient;
        // An exact zero cannot be solved for.
        if (c == 0.0)
            continue;
        if (!isRestricted(row.basic)) {
            third = slot;
        } else if (c < 0.0) {
            const double ratio = -row.constant / c;
            if (ratio < firstRatio) {
                firstRatio = ratio;
                first = slot;
            }
        } else {
            const double ratio = row.constant / c;
            if (ratio < secondRatio) {
                secondRatio = ratio;
                second = slot;
            }
        }
    }
    return first >= 0 ? first : (second >= 0 ? second : third);
}

bool Tableau::remove(const Constraint& removed)
{
    // A copy, as in add, in case the caller's handle is cleared meanwhile.
    const Constraint constraint = removed;
    if (constraint.isNull())
        return false;
    auto it = m_constraints.find(constraint.identity());
    if (it == m_constraints.end())
        return false;
    // Moved out first, since the map entry is erased before the rows are touched.
    const ConstraintInfo info = std::move(it->second);
    m_constraints.erase(it);

    for (Symbol error : { info.marker, info.other }) {
        if (error == kNoSymbol || m_kinds[error] != Kind::Error)
            continue;
        // Takes the error's weighted term back out of the objective: a basic error at weight 500
        // subtracts 500 times its row, a parametric one just its own cell.
        if (m_basicSlot[error] >= 0)
            addRow(kObjective, m_basicSlot[error], -info.weight);
        else
            addCell(kObjective, error, -info.weight);
    }

    if (m_basicSlot[info.marker] >= 0) {
        // A basic marker's row is the constraint's own row, so freeing it removes the constraint.
        freeRow(m_basicSlot[info.marker]);
    } else {
        const int slot = markerLeavingRow(info.marker);
        if (slot >= 0) {
            Row& row = m_rows[slot];
            const Symbol leaving = row.basic;
            // Otherwise the marker enters the chosen row by hand, is substituted out of every
            // other row, and that row is then dropped; its former basic stays parametric.
            appendCell(slot, leaving, -1.0);
            m_basicSlot[leaving] = -1;
            solveFor(slot, info.marker);
            row.basic = info.marker;
            m_basicSlot[info.marker] = slot;
            substitute(info.marker, slot);
            freeRow(slot);
        }
    }
    // Any cells left of the marker, and of the other symbol, are purged before the symbols are
    // recycled.
    purgeSymbol(info.marker);
    freeSymbol(info.marker);
    if (info.other != kNoSymbol) {
        purgeSymbol(info.other);
        freeSymbol(info.other);
    }
    for (const Term& term : info.constraint.expression().terms())
        releaseVariable(term.variable);
    return true;
}

void Tableau::removeMany(std::span<const Constraint> constraints)
{
    // Measured on a column of cards: one removal costs about as much as re-adding five
    // constraints, and far more where the rows are long.
    constexpr std::size_t kRebuildFloor = 64;
    // Removes one by one below 64 removals or when they are under a quarter of the tableau: 70 of
    // 100 rebuilds, 64 of 300 does not, as 256 < 300.
    if (constraints.size() < kRebuildFloor || constraints.size() * 4 < m_constraints.size()) {
        for (const Constraint& constraint : constraints)
            remove(constraint);
        return;
    }
    for (const Constraint& constraint : constraints) {
        if (!constraint.isNull())
            m_constraints.erase(constraint.identity());
    }
    rebuild();
}

bool Tableau::setConstants(std::span<const Solver::ConstantEdit> edits)
{
    // The dual simplex below needs an optimal tableau to start from.
    optimizeIfNeeded();
    bool known = true;
    // Copies: the caller's handles may be cleared by a conflict handler during a rebuild.
    std::vector<Constraint> edited;
    edited.reserve(edits.size());
    for (const Solver::ConstantEdit& edit : edits) {
        if (edit.constraint.isNull()) {
            // Null, non-finite and unknown edits set the result to false, but the other edits
            // still apply.
            known = false;
            continue;
        }
        if (!std::isfinite(edit.constant)) {
            qCWarning(lcLayout).noquote()
                << "ignored a constant that is not a number for" << edit.constraint.debugDescription();
            known = false;
            continue;
        }
        auto it = m_constraints.find(edit.constraint.identity());
        if (it == m_constraints.end()) {
            known = false;
            continue;
        }
        edited.push_back(edit.constraint);
        // shiftConstant also stores the new constant, so a rebuild below re-adds the constraint
        // with it.
        shiftConstant(it->second, edit.constant);
    }
    // Rows of required equalities settled by others are checked once every edit is in:
    // two of them may move together and keep agreeing.
    bool consistent = true;
    for (const Symbol symbol : m_dummyChecks) {
        const int slot = m_basicSlot[symbol];
        // A dummy row with a non-zero constant means required equalities now disagree; dummies
        // never enter, so no dual pivot could repair it.
        if (slot >= 0 && !nearZero(m_rows[slot].constant))
            consistent = false;
    }
    m_dummyChecks.clear();
    // dualOptimize runs only when the dummy rows agree; otherwise, or when it fails, the tableau
    // is rebuilt with the new constants and the constraints that no longer fit are dropped and
    // reported.
    if (consistent && dualOptimize())
        return known;
    m_infeasible.clear();
    rebuild();
    for (const Constraint& constraint : edited)
        known = contains(constraint) && known;
    return known;
}

void Tableau::shiftConstant(ConstraintInfo& info, double constant)
{
    // Signed as the row was built: `a <= b` moving its constant from 10 to 14 gives delta 4 * -1 =
    // -4.
    const double delta = (constant - info.constant) * info.relationSign;
    info.constant = constant;
    info.constraint.setConstant(constant);
    // An exact zero leaves the rows as they are.
    if (delta == 0.0)
        return;

    // The constraint's row is a combination of the current rows; its marker appears in
    // exactly those, so shifting the constant moves each by the marker's coefficient.
    const Symbol marker = info.marker;
    // The marker entered the row with coefficient markerCoefficient, -1 or +1, so dividing by it
    // gives how far the marker's rows must move.
    const double scale = delta / info.markerCoefficient;
    if (m_basicSlot[marker] >= 0) {
        Row& row = m_rows[m_basicSlot[marker]];
        // A basic marker appears only in its own row; that row's constant moves by -scale.
        row.constant -= scale;
        if (m_kinds[marker] == Kind::Dummy)
            m_dummyChecks.push_back(marker);
        else if (row.constant < 0.0)
            m_infeasible.push_back(marker);
        return;
    }
    for (const ColumnEntry& entry : m_columns[marker]) {
        const int slot = entry.slot;
        if (slot == kObjective || slot == kArtificial)
            continue;
        Row& row = m_rows[slot];
        // A parametric marker: each row holding it moves by its coefficient times scale.
        row.constant += row.cells[entry.cellIndex].coefficient * scale;
        const Kind kind = m_kinds[row.basic];
        if (kind == Kind::Dummy)
            m_dummyChecks.push_back(row.basic);
        else if (kind != Kind::External && row.constant < 0.0)
            m_infeasible.push_back(row.basic);
    }
}

Tableau::Symbol Tableau::requiredBlocker(int slot, const void* self) const
{
    // Returns the first slack or dummy owned by another required constraint; error symbols belong
    // to optional constraints and the artificial has no owner, so both are passed over.
    for (const Cell& cell : m_rows[slot].cells) {
        const Kind kind = m_kinds[cell.symbol];
        const void* owner = m_owners[cell.symbol];
        if ((kind != Kind::Slack && kind != Kind::Dummy) || !owner || owner == self)
            continue;
        auto it = m_constraints.find(owner);
        if (it != m_constraints.end() && it->second.weight == 0.0)
            return cell.symbol;
    }
    return kNoSymbol;
}

void Tableau::dropConflicting(const Constraint& dropped, Symbol blocker, bool rebuildAfter)
{
    Constraint conflicting;
    if (blocker != kNoSymbol) {
        // Looked up before rebuilding, since a rebuild renumbers symbols and m_owners would then
        // name others.
        auto it = m_constraints.find(m_owners[blocker]);
        if (it != m_constraints.end())
            conflicting = it->second.constraint;
    }
    // The failed attempt leaves the tableau holding part of the dropped row.
    if (rebuildAfter)
        rebuild();
    // Called after any rebuild, so the handler sees a consistent tableau.
    if (m_onConflict)
        m_onConflict(dropped, conflicting);
}

void Tableau::rebuild()
{
    struct Entry {
        Constraint constraint;
        double constant;
        std::uint64_t sequence;
    };
    std::vector<Entry> entries;
    entries.reserve(m_constraints.size());
    // Copied out because reset clears m_constraints; the map's order is unspecified, so the sort
    // restores the order of adding.
    for (const auto& [identity, info] : m_constraints)
        entries.push_back(Entry { info.constraint, info.constant, info.sequence });
    std::sort(entries.begin(), entries.end(),
        [](const Entry& a, const Entry& b) { return a.sequence < b.sequence; });
    reset();
    // Optimising as it goes, as Solver::addConstraints does, for the same reason.
    for (const Entry& entry : entries) {
        // The result is not used; a constraint that fails again is reported through the conflict
        // handler.
        addInternal(entry.constraint, entry.constant, entry.sequence);
        optimizeIfNeeded();
    }
}

// --- Reading

void Tableau::writeVariables()
{
    // Optimises first so the values read are the optimum.
    optimizeIfNeeded();
    for (auto& [variable, symbol] : m_variableList) {
        const int slot = m_basicSlot[symbol];
        // A variable that is not basic is parametric and reads 0.
        variable.setValue(slot >= 0 ? m_rows[slot].constant : 0.0);
    }
}

double Tableau::valueOf(const Variable& variable)
{
    optimizeIfNeeded();
    // An unknown variable reads 0 and is not added to the tableau.
    auto it = m_variables.find(variable.identity());
    if (it == m_variables.end())
        return 0.0;
    const int slot = m_basicSlot[it->second.symbol];
    return slot >= 0 ? m_rows[slot].constant : 0.0;
}

} // namespace velomi::detail
