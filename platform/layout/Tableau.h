#pragma once

#include "platform/layout/Constraint.h"
#include "platform/layout/Solver.h"
#include "platform/layout/Variable.h"

#include <cstdint>
#include <functional>
#include <span>
#include <unordered_map>
#include <vector>

namespace velomi::detail {

// The simplex tableau behind Solver. Symbols are small integers; rows live in a
// vector of slots, and each symbol keeps a column of the cells that mention it, so a
// substitution or a ratio test only visits the rows it concerns.
//
// Rows read `basic = constant + sum(coefficient * symbol)`; a row being built reads
// `0 = constant + sum(...)`.
class Tableau {
public:
    using ConflictHandler = std::function<void(const Constraint& dropped, const Constraint& conflicting)>;

    explicit Tableau(ConflictHandler onConflict);

    bool add(const Constraint& constraint);
    bool remove(const Constraint& constraint);
    // Removes those it has; past a share of the tableau, rebuilding from the rest is
    // cheaper than unpicking each row.
    void removeMany(std::span<const Constraint> constraints);
    bool contains(const Constraint& constraint) const;
    // All edits move the rows first and one dual simplex follows.
    bool setConstants(std::span<const Solver::ConstantEdit> edits);
    std::size_t constraintCount() const { return m_constraints.size(); }

    void optimizeIfNeeded();
    void writeVariables();
    double valueOf(const Variable& variable);
    void reset();

private:
    enum class Kind : std::uint8_t { Invalid, External, Slack, Error, Dummy };
    using Symbol = std::int32_t;
    static constexpr Symbol kNoSymbol = 0;
    // Cells and column entries point at each other, so either side can drop an entry in
    // constant time and columns stay exact.
    struct Cell {
        Symbol symbol;
        int columnIndex;
        double coefficient;
    };
    struct ColumnEntry {
        int slot;
        int cellIndex;
    };
    struct Row {
        Symbol basic = kNoSymbol;
        bool alive = false;
        double constant = 0.0;
        std::vector<Cell> cells;
    };
    struct ConstraintInfo {
        Constraint constraint;
        std::uint64_t sequence = 0;
        Symbol marker = kNoSymbol;
        Symbol other = kNoSymbol;
        double markerCoefficient = 1.0; // in the row as first built, before solving
        double relationSign = 1.0; // -1 for <=, which is built negated
        double weight = 0.0; // 0 for required
        double constant = 0.0;
    };
    struct VariableInfo {
        Symbol symbol = kNoSymbol;
        int uses = 0;
        std::size_t listIndex = 0;
    };

    // Coefficients below this are rounding noise left by substitutions.
    static constexpr double kEpsilon = 1.0e-8;
    static bool nearZero(double value) { return value < kEpsilon && value > -kEpsilon; }

    static constexpr int kObjective = 0;
    static constexpr int kArtificial = 1;

    bool addInternal(const Constraint& constraint, double constant, std::uint64_t sequence);
    Symbol newSymbol(Kind kind, const void* owner);
    void freeSymbol(Symbol symbol);
    Symbol symbolFor(const Variable& variable);
    void releaseVariable(const Variable& variable);
    bool isRestricted(Symbol symbol) const;
    int allocateRow();
    void freeRow(int slot);

    double coefficient(const Row& row, Symbol symbol) const;
    int cellIndex(int slot, Symbol symbol) const;
    void appendCell(int slot, Symbol symbol, double coefficient);
    void eraseCell(int slot, int index);
    void detachFromColumn(const Cell& cell);
    void clearRow(int slot);
    double takeCell(int slot, Symbol symbol);
    // The objective is long (an entry per error) and touched by every pivot, so it keeps
    // a position per symbol and merges in the length of the other row only.
    void addToObjective(Symbol symbol, double coefficient);
    double objectiveCoefficient(Symbol symbol) const;
    void addCell(int slot, Symbol symbol, double coefficient);
    void addRow(int target, int source, double factor);
    void negateRow(int slot);
    void solveFor(int slot, Symbol symbol);
    void pivot(int slot, Symbol entering);
    void substitute(Symbol symbol, int definingSlot);
    // A copy of the column, safe to walk while rows change.
    const std::vector<ColumnEntry>& snapshotColumn(Symbol symbol);
    void purgeSymbol(Symbol symbol);

    int buildRow(ConstraintInfo& info);
    Symbol chooseSubject(int slot, const ConstraintInfo& info) const;
    bool allDummies(int slot) const;
    bool addWithArtificialVariable(int slot, Symbol& blocker, const void* self);
    bool optimize(int objectiveSlot);
    // Bland's rule: the lowest symbol with a negative coefficient, or kNoSymbol.
    Symbol enteringSymbol(int objectiveSlot);
    bool dualOptimize();
    // Moves the rows for one constraint's new constant, noting rows that went infeasible
    // and rows of required equalities to check.
    void shiftConstant(ConstraintInfo& info, double constant);
    int markerLeavingRow(Symbol marker);
    Symbol requiredBlocker(int slot, const void* self) const;
    void dropConflicting(const Constraint& dropped, Symbol blocker, bool rebuild);
    void rebuild();

    std::vector<Kind> m_kinds;
    std::vector<const void*> m_owners; // constraint identity per marker symbol
    std::vector<int> m_basicSlot; // row slot per basic symbol, -1 when parametric
    std::vector<std::vector<ColumnEntry>> m_columns;
    std::vector<int> m_position; // scratch, -1 between uses
    std::vector<int> m_objectivePosition; // cell index in the objective row, or -1
    // Every symbol whose objective coefficient turned negative since it was last found not
    // to be, so choosing one to enter does not scan the long objective row.
    std::vector<Symbol> m_entering;
    std::vector<char> m_isEntering;
    std::vector<Symbol> m_freeSymbols;
    std::vector<Row> m_rows;
    std::vector<int> m_freeRows;
    std::vector<ColumnEntry> m_snapshot;
    std::vector<Symbol> m_infeasible;
    std::vector<Symbol> m_dummyChecks;
    std::unordered_map<const void*, ConstraintInfo> m_constraints;
    std::unordered_map<const void*, VariableInfo> m_variables;
    std::vector<std::pair<Variable, Symbol>> m_variableList;
    ConflictHandler m_onConflict;
    std::uint64_t m_nextSequence = 1;
    // Set when an objective coefficient turns negative: only then can optimising gain.
    bool m_needsOptimize = false;
};

} // namespace velomi::detail
