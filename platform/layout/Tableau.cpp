// Symbols, rows and the cell arithmetic under every tableau operation.
#include "platform/layout/Tableau.h"

#include <algorithm>

namespace velomi::detail {

Tableau::Tableau(ConflictHandler onConflict)
    : m_onConflict(std::move(onConflict))
{
    // Sets up symbol 0 and the two fixed rows before any constraint arrives.
    reset();
}

void Tableau::reset()
{
    // Symbol 0 stands for "none" so that a zero-initialised symbol is never valid.
    m_kinds.assign(1, Kind::Invalid);
    // All per-symbol vectors grow in step and share indices: each must keep exactly one entry per
    // symbol, starting with the one for kNoSymbol.
    m_owners.assign(1, nullptr);
    m_basicSlot.assign(1, -1);
    m_columns.assign(1, {});
    m_position.assign(1, -1);
    m_objectivePosition.assign(1, -1);
    m_isEntering.assign(1, 0);
    m_entering.clear();
    m_freeSymbols.clear();
    m_rows.clear();
    // Slots 0 and 1 are kObjective and kArtificial and never enter the free list; only the
    // objective starts alive, the artificial row is used during phase one. m_nextSequence is not
    // reset, so later adds still sort after constraints re-added by a rebuild.
    m_rows.resize(2);
    m_rows[kObjective].alive = true;
    m_freeRows.clear();
    m_infeasible.clear();
    m_dummyChecks.clear();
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
        // A reused symbol keeps its slots in every per-symbol vector; its column is empty by
        // freeSymbol's precondition, so only kind, owner and basic slot need resetting.
        symbol = m_freeSymbols.back();
        m_freeSymbols.pop_back();
    } else {
        // A new symbol's number is the current size, so it indexes the entries pushed just below.
        symbol = static_cast<Symbol>(m_kinds.size());
        m_kinds.push_back(Kind::Invalid);
        m_owners.push_back(nullptr);
        m_basicSlot.push_back(-1);
        m_columns.emplace_back();
        m_position.push_back(-1);
        m_objectivePosition.push_back(-1);
        m_isEntering.push_back(0);
    }
    m_kinds[symbol] = kind;
    m_owners[symbol] = owner;
    m_basicSlot[symbol] = -1;
    return symbol;
}

void Tableau::freeSymbol(Symbol symbol)
{
    // Callers purge the symbol first, so no row still mentions it when it is recycled.
    Q_ASSERT(m_columns[symbol].empty());
    m_kinds[symbol] = Kind::Invalid;
    m_owners[symbol] = nullptr;
    m_basicSlot[symbol] = -1;
    m_freeSymbols.push_back(symbol);
}

Tableau::Symbol Tableau::symbolFor(const Variable& variable)
{
    // uses counts the constraint terms naming the variable; every symbolFor in buildRow is matched
    // by a releaseVariable when the constraint goes.
    auto [it, inserted] = m_variables.try_emplace(variable.identity());
    VariableInfo& info = it->second;
    if (inserted) {
        info.symbol = newSymbol(Kind::External, nullptr);
        // listIndex lets releaseVariable remove the list entry in constant time.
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
    // Swap-and-pop: removing a from [a, b, c] moves c into slot 0 and sets c's listIndex to 0.
    if (index + 1 != m_variableList.size()) {
        m_variableList[index] = std::move(m_variableList.back());
        m_variables[m_variableList[index].first.identity()].listIndex = index;
    }
    m_variableList.pop_back();
    // No constraint mentions it any more, so its column is zero but for rounding noise.
    purgeSymbol(symbol);
    freeSymbol(symbol);
}

bool Tableau::isRestricted(Symbol symbol) const
{
    // Only externals may take negative values; slack, error and dummy symbols are held
    // non-negative.
    return m_kinds[symbol] != Kind::External;
}

int Tableau::allocateRow()
{
    int slot;
    if (!m_freeRows.empty()) {
        slot = m_freeRows.back();
        m_freeRows.pop_back();
    } else {
        slot = static_cast<int>(m_rows.size());
        m_rows.emplace_back();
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
    // A row whose basic has already been mapped to another row must not unmap it.
    if (row.basic != kNoSymbol && m_basicSlot[row.basic] == slot)
        m_basicSlot[row.basic] = -1;
    clearRow(slot);
    row.alive = false;
    row.basic = kNoSymbol;
    m_freeRows.push_back(slot);
}

// --- Cells

double Tableau::coefficient(const Row& row, Symbol symbol) const
{
    // A linear scan, meant for rows that are short.
    for (const Cell& cell : row.cells) {
        if (cell.symbol == symbol)
            return cell.coefficient;
    }
    return 0.0;
}

int Tableau::cellIndex(int slot, Symbol symbol) const
{
    // The objective keeps a position per symbol; other rows are scanned.
    if (slot == kObjective)
        return m_objectivePosition[symbol];
    const auto& cells = m_rows[slot].cells;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (cells[i].symbol == symbol)
            return static_cast<int>(i);
    }
    return -1;
}

void Tableau::appendCell(int slot, Symbol symbol, double coefficient)
{
    auto& cells = m_rows[slot].cells;
    auto& column = m_columns[symbol];
    // Most rows and columns stay short; starting them at a few entries saves the small
    // reallocations of growing one by one, which were a fifth of a first solve.
    constexpr std::size_t kInitialCapacity = 8;
    if (cells.capacity() == 0)
        cells.reserve(kInitialCapacity);
    if (column.capacity() == 0)
        column.reserve(kInitialCapacity);
    const int index = static_cast<int>(cells.size());
    // Cell and column entry point at each other: the cell stores its index in the column, the
    // entry stores the cell's index in the row.
    cells.push_back(Cell { symbol, static_cast<int>(column.size()), coefficient });
    column.push_back(ColumnEntry { slot, index });
    if (slot == kObjective)
        m_objectivePosition[symbol] = index;
}

void Tableau::detachFromColumn(const Cell& cell)
{
    // Swap-remove in the column: the last entry fills the gap and its cell's columnIndex is
    // pointed at the new place.
    auto& column = m_columns[cell.symbol];
    const ColumnEntry last = column.back();
    if (cell.columnIndex != static_cast<int>(column.size()) - 1) {
        column[cell.columnIndex] = last;
        m_rows[last.slot].cells[last.cellIndex].columnIndex = cell.columnIndex;
    }
    column.pop_back();
}

void Tableau::eraseCell(int slot, int index)
{
    auto& cells = m_rows[slot].cells;
    // Copied because the slot is overwritten by the last cell below.
    const Cell erased = cells[index];
    // Detached first, while erased.columnIndex still names its entry.
    detachFromColumn(erased);
    if (slot == kObjective)
        m_objectivePosition[erased.symbol] = -1;
    const int last = static_cast<int>(cells.size()) - 1;
    if (index != last) {
        cells[index] = cells[last];
        const Cell& moved = cells[index];
        // The moved cell's column entry is repointed to its new index in the row.
        m_columns[moved.symbol][moved.columnIndex].cellIndex = index;
        if (slot == kObjective)
            m_objectivePosition[moved.symbol] = index;
    }
    cells.pop_back();
}

void Tableau::clearRow(int slot)
{
    auto& cells = m_rows[slot].cells;
    // Each row appears once in a column, so detaching only moves entries of other rows and the
    // cells walked here stay put.
    for (const Cell& cell : cells) {
        detachFromColumn(cell);
        if (slot == kObjective)
            m_objectivePosition[cell.symbol] = -1;
    }
    cells.clear();
}

double Tableau::takeCell(int slot, Symbol symbol)
{
    const int index = cellIndex(slot, symbol);
    if (index < 0)
        return 0.0;
    const double value = m_rows[slot].cells[index].coefficient;
    eraseCell(slot, index);
    return value;
}

double Tableau::objectiveCoefficient(Symbol symbol) const
{
    const int position = m_objectivePosition[symbol];
    return position >= 0 ? m_rows[kObjective].cells[position].coefficient : 0.0;
}

void Tableau::addToObjective(Symbol symbol, double coefficient)
{
    // Example: a coefficient of 2 plus -2.5 leaves -0.5, flags an optimisation and lists the
    // symbol once; plus -2 instead erases the cell.
    const int position = m_objectivePosition[symbol];
    double result = coefficient;
    if (position >= 0) {
        Cell& cell = m_rows[kObjective].cells[position];
        cell.coefficient += coefficient;
        result = cell.coefficient;
        if (nearZero(cell.coefficient))
            eraseCell(kObjective, position);
    } else if (!nearZero(coefficient)) {
        appendCell(kObjective, symbol, coefficient);
    }
    // Every change of the objective passes here, so this is the one place that can tell
    // an optimal tableau from one that can improve, without scanning the objective.
    if (result < -kEpsilon && m_kinds[symbol] != Kind::Dummy) {
        m_needsOptimize = true;
        if (!m_isEntering[symbol]) {
            m_isEntering[symbol] = 1;
            m_entering.push_back(symbol);
        }
    }
}

void Tableau::addCell(int slot, Symbol symbol, double coefficient)
{
    if (slot == kObjective) {
        addToObjective(symbol, coefficient);
        return;
    }
    const int index = cellIndex(slot, symbol);
    if (index >= 0) {
        Cell& cell = m_rows[slot].cells[index];
        cell.coefficient += coefficient;
        if (nearZero(cell.coefficient))
            eraseCell(slot, index);
    } else if (!nearZero(coefficient)) {
        appendCell(slot, symbol, coefficient);
    }
}

void Tableau::addRow(int target, int source, double factor)
{
    // Computes target += factor * source; the objective takes each cell through addToObjective so
    // that its positions and entering list stay current.
    m_rows[target].constant += m_rows[source].constant * factor;
    if (target == kObjective) {
        for (const Cell& cell : m_rows[source].cells)
            addToObjective(cell.symbol, cell.coefficient * factor);
        return;
    }
    // Scatter the target's symbols so each merge is a lookup, not a scan: rows of a
    // long chain (a column of cards) grow to hundreds of cells.
    auto& cells = m_rows[target].cells;
    const std::size_t needed = cells.size() + m_rows[source].cells.size();
    // Reserving once keeps appendCell from reallocating the row repeatedly during the merge.
    if (needed > cells.capacity())
        cells.reserve(std::max(needed, 2 * cells.capacity()));
    // m_position must be -1 for every symbol on entry; it is restored below.
    for (std::size_t i = 0; i < cells.size(); ++i)
        m_position[cells[i].symbol] = static_cast<int>(i);
    for (const Cell& cell : m_rows[source].cells) {
        const int position = m_position[cell.symbol];
        if (position >= 0) {
            // Cells that cancel are left in place here, since erasing would move cells and spoil
            // the recorded positions.
            cells[position].coefficient += cell.coefficient * factor;
        } else {
            m_position[cell.symbol] = static_cast<int>(cells.size());
            appendCell(target, cell.symbol, cell.coefficient * factor);
        }
    }
    for (const Cell& cell : cells)
        m_position[cell.symbol] = -1;
    // Backwards: erasing moves the last cell, which has been looked at already.
    for (int i = static_cast<int>(cells.size()) - 1; i >= 0; --i) {
        if (nearZero(cells[i].coefficient))
            eraseCell(target, i);
    }
}

void Tableau::negateRow(int slot)
{
    // Only coefficients and constant change, so columns need no update.
    Row& row = m_rows[slot];
    row.constant = -row.constant;
    for (Cell& cell : row.cells)
        cell.coefficient = -cell.coefficient;
}

void Tableau::solveFor(int slot, Symbol symbol)
{
    // Turns `0 = c + a*s + rest` into `s = -(c + rest)/a`: from `0 = 6 + 2x - y`, solving for x
    // gives factor -0.5 and `x = -3 + 0.5y`.
    const double factor = -1.0 / takeCell(slot, symbol);
    Row& row = m_rows[slot];
    row.constant *= factor;
    for (Cell& cell : row.cells)
        cell.coefficient *= factor;
}

void Tableau::pivot(int slot, Symbol entering)
{
    const Symbol leaving = m_rows[slot].basic;
    if (leaving != kNoSymbol) {
        // Rewrites `leaving = rest` as `0 = rest - leaving` so the row can be solved for the
        // entering symbol.
        appendCell(slot, leaving, -1.0);
        m_basicSlot[leaving] = -1;
    }
    solveFor(slot, entering);
    m_rows[slot].basic = entering;
    m_basicSlot[entering] = slot;
    // The entering symbol is then replaced by its new row in every other row that mentions it.
    substitute(entering, slot);
}

const std::vector<Tableau::ColumnEntry>& Tableau::snapshotColumn(Symbol symbol)
{
    // One shared buffer: a call made while another snapshot is still being walked would overwrite
    // it.
    m_snapshot.assign(m_columns[symbol].begin(), m_columns[symbol].end());
    return m_snapshot;
}

void Tableau::substitute(Symbol symbol, int definingSlot)
{
    // Each row appears once in a column, and changing one row never moves the cells of
    // another, so the copied cell indices stay valid until their own row is reached.
    for (const ColumnEntry& entry : snapshotColumn(symbol)) {
        if (entry.slot == definingSlot)
            continue;
        const double factor = m_rows[entry.slot].cells[entry.cellIndex].coefficient;
        // The symbol's cell is removed first, then the defining row, scaled by its coefficient, is
        // merged in its place.
        eraseCell(entry.slot, entry.cellIndex);
        addRow(entry.slot, definingSlot, factor);
        const Row& row = m_rows[entry.slot];
        // Restricted basics that went negative are queued for dualOptimize, which skips entries
        // that are stale or repeated.
        if (entry.slot != kObjective && entry.slot != kArtificial && row.basic != kNoSymbol
            && isRestricted(row.basic) && row.constant < 0.0)
            m_infeasible.push_back(row.basic);
    }
}

void Tableau::purgeSymbol(Symbol symbol)
{
    // A basic symbol's row is dropped first; erasing column.back() then pops the last entry each
    // time, leaving the column empty for freeSymbol.
    if (m_basicSlot[symbol] >= 0)
        freeRow(m_basicSlot[symbol]);
    auto& column = m_columns[symbol];
    while (!column.empty())
        eraseCell(column.back().slot, column.back().cellIndex);
}

} // namespace velomi::detail
