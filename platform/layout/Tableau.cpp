#include "platform/layout/Tableau.h"

#include <algorithm>
#include <limits>

namespace velomi::detail {

namespace {

// Coefficients below this are rounding noise left by substitutions.
constexpr double kEpsilon = 1.0e-8;

bool nearZero(double value) { return value < kEpsilon && value > -kEpsilon; }

} // namespace

Tableau::Tableau(ConflictHandler onConflict)
    : m_onConflict(std::move(onConflict))
{
    reset();
}

void Tableau::reset()
{
    // Symbol 0 stands for "none" so that a zero-initialised symbol is never valid.
    m_kinds.assign(1, Kind::Invalid);
    m_owners.assign(1, nullptr);
    m_basicSlot.assign(1, -1);
    m_columns.assign(1, {});
    m_position.assign(1, -1);
    m_objectivePosition.assign(1, -1);
    m_freeSymbols.clear();
    m_rows.clear();
    m_rows.resize(2);
    m_rows[kObjective].alive = true;
    m_rowStamp.assign(2, 0);
    m_freeRows.clear();
    m_infeasible.clear();
    m_constraints.clear();
    m_variables.clear();
    m_variableList.clear();
    m_needsOptimize = false;
}

// --- Symbols and rows

Tableau::Symbol Tableau::newSymbol(Kind kind, const void* owner)
{
    Symbol symbol;
    if (!m_freeSymbols.empty()) {
        symbol = m_freeSymbols.back();
        m_freeSymbols.pop_back();
    } else {
        symbol = static_cast<Symbol>(m_kinds.size());
        m_kinds.push_back(Kind::Invalid);
        m_owners.push_back(nullptr);
        m_basicSlot.push_back(-1);
        m_columns.emplace_back();
        m_position.push_back(-1);
        m_objectivePosition.push_back(-1);
    }
    m_kinds[symbol] = kind;
    m_owners[symbol] = owner;
    m_basicSlot[symbol] = -1;
    m_columns[symbol].clear();
    return symbol;
}

void Tableau::freeSymbol(Symbol symbol)
{
    m_kinds[symbol] = Kind::Invalid;
    m_owners[symbol] = nullptr;
    m_basicSlot[symbol] = -1;
    m_columns[symbol].clear();
    m_freeSymbols.push_back(symbol);
}

Tableau::Symbol Tableau::symbolFor(const Variable& variable)
{
    auto [it, inserted] = m_variables.try_emplace(variable.identity());
    VariableInfo& info = it->second;
    if (inserted) {
        info.symbol = newSymbol(Kind::External, nullptr);
        info.listIndex = m_variableList.size();
        m_variableList.emplace_back(variable, info.symbol);
    }
    ++info.uses;
    return info.symbol;
}

void Tableau::releaseVariable(const Variable& variable)
{
    auto it = m_variables.find(variable.identity());
    if (it == m_variables.end() || --it->second.uses > 0)
        return;
    const Symbol symbol = it->second.symbol;
    const std::size_t index = it->second.listIndex;
    m_variables.erase(it);
    if (index + 1 != m_variableList.size()) {
        m_variableList[index] = std::move(m_variableList.back());
        m_variables[m_variableList[index].first.identity()].listIndex = index;
    }
    m_variableList.pop_back();
    // No constraint mentions it any more, so its column is zero but for rounding noise.
    purgeSymbol(symbol);
    freeSymbol(symbol);
}

bool Tableau::isRestricted(Symbol symbol) const { return m_kinds[symbol] != Kind::External; }

int Tableau::allocateRow()
{
    int slot;
    if (!m_freeRows.empty()) {
        slot = m_freeRows.back();
        m_freeRows.pop_back();
    } else {
        slot = static_cast<int>(m_rows.size());
        m_rows.emplace_back();
        m_rowStamp.push_back(0);
    }
    Row& row = m_rows[slot];
    row.alive = true;
    row.basic = kNoSymbol;
    row.constant = 0.0;
    row.cells.clear();
    return slot;
}

void Tableau::freeRow(int slot)
{
    Row& row = m_rows[slot];
    if (row.basic != kNoSymbol && m_basicSlot[row.basic] == slot)
        m_basicSlot[row.basic] = -1;
    row.alive = false;
    row.basic = kNoSymbol;
    row.cells.clear();
    m_freeRows.push_back(slot);
}

double Tableau::coefficient(const Row& row, Symbol symbol) const
{
    for (const Cell& cell : row.cells) {
        if (cell.symbol == symbol)
            return cell.coefficient;
    }
    return 0.0;
}

bool Tableau::rowHas(int slot, Symbol symbol) const
{
    if (slot == kObjective)
        return m_objectivePosition[symbol] >= 0;
    for (const Cell& cell : m_rows[slot].cells) {
        if (cell.symbol == symbol)
            return true;
    }
    return false;
}

double Tableau::takeCell(int slot, Symbol symbol)
{
    if (slot == kObjective) {
        const int position = m_objectivePosition[symbol];
        if (position < 0)
            return 0.0;
        const double value = m_rows[kObjective].cells[position].coefficient;
        removeObjectiveAt(position);
        return value;
    }
    auto& cells = m_rows[slot].cells;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (cells[i].symbol == symbol) {
            const double value = cells[i].coefficient;
            cells[i] = cells.back();
            cells.pop_back();
            return value;
        }
    }
    return 0.0;
}

double Tableau::objectiveCoefficient(Symbol symbol) const
{
    const int position = m_objectivePosition[symbol];
    return position >= 0 ? m_rows[kObjective].cells[position].coefficient : 0.0;
}

void Tableau::removeObjectiveAt(int position)
{
    auto& cells = m_rows[kObjective].cells;
    m_objectivePosition[cells[position].symbol] = -1;
    if (position + 1 != static_cast<int>(cells.size())) {
        cells[position] = cells.back();
        m_objectivePosition[cells[position].symbol] = position;
    }
    cells.pop_back();
}

void Tableau::addToObjective(Symbol symbol, double coefficient)
{
    auto& cells = m_rows[kObjective].cells;
    const int position = m_objectivePosition[symbol];
    if (position >= 0) {
        cells[position].coefficient += coefficient;
        if (nearZero(cells[position].coefficient))
            removeObjectiveAt(position);
        return;
    }
    if (nearZero(coefficient))
        return;
    m_objectivePosition[symbol] = static_cast<int>(cells.size());
    cells.push_back(Cell { symbol, coefficient });
    m_columns[symbol].push_back(kObjective);
}

void Tableau::addCell(int slot, Symbol symbol, double coefficient)
{
    if (slot == kObjective) {
        addToObjective(symbol, coefficient);
        return;
    }
    auto& cells = m_rows[slot].cells;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (cells[i].symbol == symbol) {
            cells[i].coefficient += coefficient;
            if (nearZero(cells[i].coefficient)) {
                cells[i] = cells.back();
                cells.pop_back();
            }
            return;
        }
    }
    if (nearZero(coefficient))
        return;
    cells.push_back(Cell { symbol, coefficient });
    m_columns[symbol].push_back(slot);
}

void Tableau::addRow(int target, int source, double factor)
{
    Row& row = m_rows[target];
    const Row& from = m_rows[source];
    row.constant += from.constant * factor;
    if (target == kObjective) {
        for (const Cell& cell : from.cells)
            addToObjective(cell.symbol, cell.coefficient * factor);
        return;
    }
    // Scatter the target's symbols so each merge is a lookup, not a scan: rows of a
    // long chain (a column of cards) grow to hundreds of cells.
    for (std::size_t i = 0; i < row.cells.size(); ++i)
        m_position[row.cells[i].symbol] = static_cast<int>(i);
    for (const Cell& cell : from.cells) {
        const int position = m_position[cell.symbol];
        if (position >= 0) {
            row.cells[position].coefficient += cell.coefficient * factor;
        } else {
            m_position[cell.symbol] = static_cast<int>(row.cells.size());
            row.cells.push_back(Cell { cell.symbol, cell.coefficient * factor });
            m_columns[cell.symbol].push_back(target);
        }
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
        m_position[row.cells[i].symbol] = -1;
        if (!nearZero(row.cells[i].coefficient))
            row.cells[kept++] = row.cells[i];
    }
    row.cells.resize(kept);
}

void Tableau::negateRow(int slot)
{
    Row& row = m_rows[slot];
    row.constant = -row.constant;
    for (Cell& cell : row.cells)
        cell.coefficient = -cell.coefficient;
}

void Tableau::solveFor(int slot, Symbol symbol)
{
    const double factor = -1.0 / takeCell(slot, symbol);
    Row& row = m_rows[slot];
    row.constant *= factor;
    for (Cell& cell : row.cells)
        cell.coefficient *= factor;
}

void Tableau::pivot(int slot, Symbol entering)
{
    Row& row = m_rows[slot];
    const Symbol leaving = row.basic;
    if (leaving != kNoSymbol) {
        row.cells.push_back(Cell { leaving, -1.0 });
        m_columns[leaving].push_back(slot);
        m_basicSlot[leaving] = -1;
    }
    solveFor(slot, entering);
    row.basic = entering;
    m_basicSlot[entering] = slot;
    substitute(entering, slot);
}

void Tableau::substitute(Symbol symbol, int definingSlot)
{
    const std::vector<int>& column = compactColumn(symbol);
    for (int slot : column) {
        if (slot == definingSlot)
            continue;
        const double factor = takeCell(slot, symbol);
        addRow(slot, definingSlot, factor);
        const Row& row = m_rows[slot];
        if (slot != kObjective && slot != kArtificial && row.basic != kNoSymbol && isRestricted(row.basic)
            && row.constant < 0.0)
            m_infeasible.push_back(row.basic);
    }
    m_columns[symbol].clear();
}

const std::vector<int>& Tableau::compactColumn(Symbol symbol)
{
    if (++m_stamp == 0) {
        std::fill(m_rowStamp.begin(), m_rowStamp.end(), 0);
        m_stamp = 1;
    }
    std::vector<int>& column = m_columns[symbol];
    std::size_t kept = 0;
    for (int slot : column) {
        if (m_rowStamp[slot] == m_stamp || !m_rows[slot].alive || !rowHas(slot, symbol))
            continue;
        m_rowStamp[slot] = m_stamp;
        column[kept++] = slot;
    }
    column.resize(kept);
    m_compacted.assign(column.begin(), column.end());
    return m_compacted;
}

void Tableau::purgeSymbol(Symbol symbol)
{
    if (m_basicSlot[symbol] >= 0)
        freeRow(m_basicSlot[symbol]);
    const std::vector<int>& column = compactColumn(symbol);
    for (int slot : column)
        takeCell(slot, symbol);
    m_columns[symbol].clear();
}

// --- Adding

bool Tableau::contains(const Constraint& constraint) const
{
    return !constraint.isNull() && m_constraints.count(constraint.identity()) > 0;
}

bool Tableau::add(const Constraint& constraint)
{
    if (constraint.isNull() || contains(constraint))
        return false;
    // A copy: the caller's handle may be cleared by a conflict handler meanwhile.
    const Constraint kept = constraint;
    return addInternal(kept, kept.constant(), m_nextSequence++);
}

int Tableau::buildRow(ConstraintInfo& info)
{
    const Constraint& constraint = info.constraint;
    const void* owner = constraint.identity();
    const int slot = allocateRow();
    // `a <= b` is built as `-(a - b) >= 0` so that only one inequality form remains.
    info.relationSign = constraint.relation() == LayoutRelation::LessOrEqual ? -1.0 : 1.0;
    m_rows[slot].constant = info.constant * info.relationSign;
    for (const Term& term : constraint.expression().terms()) {
        const Symbol symbol = symbolFor(term.variable);
        const double coefficient = term.coefficient * info.relationSign;
        if (nearZero(coefficient))
            continue;
        if (m_basicSlot[symbol] >= 0)
            addRow(slot, m_basicSlot[symbol], coefficient);
        else
            addCell(slot, symbol, coefficient);
    }

    if (constraint.relation() != LayoutRelation::Equal) {
        info.marker = newSymbol(Kind::Slack, owner);
        info.markerCoefficient = -1.0;
        addCell(slot, info.marker, -1.0);
        if (info.weight > 0.0) {
            info.other = newSymbol(Kind::Error, owner);
            addCell(slot, info.other, 1.0);
            addCell(kObjective, info.other, info.weight);
        }
    } else if (info.weight == 0.0) {
        info.marker = newSymbol(Kind::Dummy, owner);
        info.markerCoefficient = 1.0;
        addCell(slot, info.marker, 1.0);
    } else {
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
    const Row& row = m_rows[slot];
    // Any external will do; the one in the fewest rows costs the least to substitute,
    // and a variable seen for the first time costs nothing.
    Symbol best = kNoSymbol;
    std::size_t bestUses = std::numeric_limits<std::size_t>::max();
    for (const Cell& cell : row.cells) {
        if (m_kinds[cell.symbol] != Kind::External)
            continue;
        const std::size_t uses = m_columns[cell.symbol].size();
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
    if ((markerKind == Kind::Slack || markerKind == Kind::Error) && coefficient(row, info.marker) < 0.0)
        return info.marker;
    if (info.other != kNoSymbol && coefficient(row, info.other) < 0.0)
        return info.other;
    return kNoSymbol;
}

bool Tableau::allDummies(int slot) const
{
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
    info.weight = constraint.isRequired() ? 0.0 : constraint.priority();
    const int slot = buildRow(info);
    Symbol subject = chooseSubject(slot, info);

    if (subject == kNoSymbol && allDummies(slot)) {
        if (!nearZero(m_rows[slot].constant)) {
            // Only fixed symbols remain: the required equalities already there decide
            // this one, and they disagree with it.
            const Symbol blocker = requiredBlocker(slot, constraint.identity());
            freeRow(slot);
            purgeSymbol(info.marker);
            freeSymbol(info.marker);
            for (const Term& term : constraint.expression().terms())
                releaseVariable(term.variable);
            dropConflicting(constraint, blocker, false);
            return false;
        }
        subject = info.marker; // redundant, but kept so that removing it stays simple
    }

    if (subject == kNoSymbol) {
        Symbol blocker = kNoSymbol;
        if (!addWithArtificialVariable(slot, blocker, constraint.identity())) {
            dropConflicting(constraint, blocker, true);
            return false;
        }
    } else {
        solveFor(slot, subject);
        m_rows[slot].basic = subject;
        m_basicSlot[subject] = slot;
        substitute(subject, slot);
    }
    m_constraints.emplace(constraint.identity(), std::move(info));
    m_needsOptimize = true;
    return true;
}

bool Tableau::addWithArtificialVariable(int slot, Symbol& blocker, const void* self)
{
    // Phase one: minimise a new variable standing for the row's residual; the row can
    // be added exactly when that reaches zero.
    const Symbol artificial = newSymbol(Kind::Slack, nullptr);
    m_rows[slot].basic = artificial;
    m_basicSlot[artificial] = slot;
    Row& objective = m_rows[kArtificial];
    objective.alive = true;
    objective.basic = kNoSymbol;
    objective.constant = m_rows[slot].constant;
    objective.cells = m_rows[slot].cells;
    for (const Cell& cell : objective.cells)
        m_columns[cell.symbol].push_back(kArtificial);

    optimize(kArtificial);
    const bool success = nearZero(m_rows[kArtificial].constant);
    if (!success)
        blocker = requiredBlocker(kArtificial, self);
    m_rows[kArtificial].alive = false;
    m_rows[kArtificial].cells.clear();

    const int artificialSlot = m_basicSlot[artificial];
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
            return false;
        }
        pivot(artificialSlot, entering);
    }
    purgeSymbol(artificial);
    freeSymbol(artificial);
    return success;
}

// --- Optimising

bool Tableau::optimize(int objectiveSlot)
{
    while (true) {
        // Bland's rule (lowest symbol in, lowest basic out on ties): layouts are highly
        // degenerate, and it cannot cycle.
        Symbol entering = kNoSymbol;
        for (const Cell& cell : m_rows[objectiveSlot].cells) {
            if (cell.coefficient < -kEpsilon && m_kinds[cell.symbol] != Kind::Dummy
                && (entering == kNoSymbol || cell.symbol < entering))
                entering = cell.symbol;
        }
        if (entering == kNoSymbol)
            return true;

        int leaving = -1;
        double bestRatio = std::numeric_limits<double>::max();
        Symbol bestBasic = kNoSymbol;
        for (int slot : compactColumn(entering)) {
            if (slot == kObjective || slot == kArtificial)
                continue;
            const Row& row = m_rows[slot];
            if (!isRestricted(row.basic))
                continue;
            const double c = coefficient(row, entering);
            if (c >= -kEpsilon)
                continue;
            const double ratio = -row.constant / c;
            if (ratio < bestRatio || (ratio == bestRatio && row.basic < bestBasic)) {
                bestRatio = ratio;
                bestBasic = row.basic;
                leaving = slot;
            }
        }
        if (leaving < 0)
            return false; // unbounded: cannot happen with non-negative weights
        pivot(leaving, entering);
    }
}

bool Tableau::dualOptimize()
{
    while (!m_infeasible.empty()) {
        const Symbol leaving = m_infeasible.back();
        m_infeasible.pop_back();
        const int slot = m_basicSlot[leaving];
        if (slot < 0 || m_rows[slot].constant >= -kEpsilon)
            continue;
        const Row& row = m_rows[slot];
        Symbol entering = kNoSymbol;
        double bestRatio = std::numeric_limits<double>::max();
        for (const Cell& cell : row.cells) {
            if (cell.coefficient <= kEpsilon || m_kinds[cell.symbol] == Kind::Dummy)
                continue;
            const double ratio = objectiveCoefficient(cell.symbol) / cell.coefficient;
            if (ratio < bestRatio || (ratio == bestRatio && cell.symbol < entering)) {
                bestRatio = ratio;
                entering = cell.symbol;
            }
        }
        if (entering == kNoSymbol) {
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
    m_needsOptimize = false;
    optimize(kObjective);
}

// --- Removing and editing

int Tableau::markerLeavingRow(Symbol marker)
{
    // The row that keeps the others feasible when the marker enters: the tightest
    // restricted row, else any external row.
    int first = -1;
    int second = -1;
    int third = -1;
    double firstRatio = std::numeric_limits<double>::max();
    double secondRatio = std::numeric_limits<double>::max();
    for (int slot : compactColumn(marker)) {
        if (slot == kObjective || slot == kArtificial)
            continue;
        const Row& row = m_rows[slot];
        const double c = coefficient(row, marker);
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
    const Constraint constraint = removed;
    if (constraint.isNull())
        return false;
    auto it = m_constraints.find(constraint.identity());
    if (it == m_constraints.end())
        return false;
    const ConstraintInfo info = std::move(it->second);
    m_constraints.erase(it);

    for (Symbol error : { info.marker, info.other }) {
        if (error == kNoSymbol || m_kinds[error] != Kind::Error)
            continue;
        if (m_basicSlot[error] >= 0)
            addRow(kObjective, m_basicSlot[error], -info.weight);
        else
            addCell(kObjective, error, -info.weight);
    }

    if (m_basicSlot[info.marker] >= 0) {
        freeRow(m_basicSlot[info.marker]);
    } else {
        const int slot = markerLeavingRow(info.marker);
        if (slot >= 0) {
            Row& row = m_rows[slot];
            const Symbol leaving = row.basic;
            row.cells.push_back(Cell { leaving, -1.0 });
            m_columns[leaving].push_back(slot);
            m_basicSlot[leaving] = -1;
            solveFor(slot, info.marker);
            row.basic = info.marker;
            m_basicSlot[info.marker] = slot;
            substitute(info.marker, slot);
            freeRow(slot);
        }
    }
    purgeSymbol(info.marker);
    freeSymbol(info.marker);
    if (info.other != kNoSymbol) {
        purgeSymbol(info.other);
        freeSymbol(info.other);
    }
    for (const Term& term : info.constraint.expression().terms())
        releaseVariable(term.variable);
    m_needsOptimize = true;
    return true;
}

void Tableau::removeMany(std::span<const Constraint> constraints)
{
    // Measured on a column of cards: one removal costs about as much as re-adding five
    // constraints, and far more where the rows are long.
    constexpr std::size_t kRebuildFloor = 64;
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

bool Tableau::setConstant(const Constraint& edited, double constant)
{
    if (edited.isNull())
        return false;
    const Constraint constraint = edited;
    auto it = m_constraints.find(constraint.identity());
    if (it == m_constraints.end())
        return false;
    // The dual simplex below needs an optimal tableau to start from.
    optimizeIfNeeded();
    ConstraintInfo& info = it->second;
    const double delta = (constant - info.constant) * info.relationSign;
    info.constant = constant;
    constraint.setConstant(constant);
    if (delta == 0.0)
        return true;

    // The constraint's row is a combination of the current rows; its marker appears in
    // exactly those, so shifting the constant moves each by the marker's coefficient.
    bool consistent = true;
    const Symbol marker = info.marker;
    const double scale = delta / info.markerCoefficient;
    if (m_basicSlot[marker] >= 0) {
        Row& row = m_rows[m_basicSlot[marker]];
        row.constant -= scale;
        if (m_kinds[marker] == Kind::Dummy)
            consistent = nearZero(row.constant);
        else if (row.constant < 0.0)
            m_infeasible.push_back(marker);
    } else {
        for (int slot : compactColumn(marker)) {
            if (slot == kObjective || slot == kArtificial)
                continue;
            Row& row = m_rows[slot];
            row.constant += coefficient(row, marker) * scale;
            const Kind kind = m_kinds[row.basic];
            if (kind == Kind::Dummy && !nearZero(row.constant))
                consistent = false;
            else if (kind != Kind::External && row.constant < 0.0)
                m_infeasible.push_back(row.basic);
        }
    }
    if (consistent && dualOptimize())
        return true;
    m_infeasible.clear();
    rebuild();
    return contains(constraint);
}

Tableau::Symbol Tableau::requiredBlocker(int slot, const void* self) const
{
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
        auto it = m_constraints.find(m_owners[blocker]);
        if (it != m_constraints.end())
            conflicting = it->second.constraint;
    }
    // The failed attempt leaves the tableau holding part of the dropped row.
    if (rebuildAfter)
        rebuild();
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
    for (const auto& [identity, info] : m_constraints)
        entries.push_back(Entry { info.constraint, info.constant, info.sequence });
    std::sort(entries.begin(), entries.end(),
        [](const Entry& a, const Entry& b) { return a.sequence < b.sequence; });
    reset();
    for (const Entry& entry : entries)
        addInternal(entry.constraint, entry.constant, entry.sequence);
    m_needsOptimize = true;
}

// --- Reading

void Tableau::writeVariables()
{
    optimizeIfNeeded();
    for (auto& [variable, symbol] : m_variableList) {
        const int slot = m_basicSlot[symbol];
        variable.setValue(slot >= 0 ? m_rows[slot].constant : 0.0);
    }
}

double Tableau::valueOf(const Variable& variable)
{
    optimizeIfNeeded();
    auto it = m_variables.find(variable.identity());
    if (it == m_variables.end())
        return 0.0;
    const int slot = m_basicSlot[it->second.symbol];
    return slot >= 0 ? m_rows[slot].constant : 0.0;
}

} // namespace velomi::detail
