#pragma once

#include "platform/layout/Constraint.h"
#include "platform/layout/Variable.h"

#include <QString>
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <unordered_map>
#include <unordered_set>

namespace velomi {

namespace detail {
class Tableau;
}

// An incremental Cassowary solver. Adding, removing and changing the constant of a
// constraint update the tableau in place; nothing is solved from scratch.
//
// Structural changes keep the tableau feasible and defer the optimisation until the
// next read (updateVariables, valueOf) or edit (setConstant, suggestValue). The tableau
// knows when an optimisation can gain anything (an objective coefficient turned
// negative), so asking for one when nothing changed costs nothing.
//
// Optional priorities weigh their constraint's error in one objective: a constraint at
// 750 yields to one at 751 but two at 500 pulling the same way outweigh it.
//
// A required constraint that cannot be satisfied is dropped and reported once, naming
// it and one of the required constraints it conflicts with; the solver goes on with
// the rest. The default report is a warning in the log.
class Solver {
public:
    // `dropped` could not be satisfied; `conflicting` is null when no single other
    // constraint could be named.
    using ConflictHandler = std::function<void(const Constraint& dropped, const Constraint& conflicting)>;

    Solver();
    ~Solver();
    Solver(const Solver&) = delete;
    Solver& operator=(const Solver&) = delete;

    // Returns false when the constraint is null, already added, or unsatisfiable
    // (then it is reported and not kept).
    bool addConstraint(const Constraint& constraint);
    // Adds all of them in order and leaves the tableau optimal. Returns how many were kept.
    std::size_t addConstraints(std::span<const Constraint> constraints);
    // Returns false when the constraint is not in the solver.
    bool removeConstraint(const Constraint& constraint);
    // Removes those that are in the solver, rebuilding instead when they are many.
    void removeConstraints(std::span<const Constraint> constraints);
    bool hasConstraint(const Constraint& constraint) const;
    std::size_t constraintCount() const;

    // Changes the constant of the constraint's expression in place, as edit variables
    // do. Returns false when the constraint is unknown, or when the new constant leaves
    // the required constraints unsatisfiable: the solver is then rebuilt from its
    // constraints in the order they were added, and whichever required constraint can
    // no longer be satisfied is reported and dropped.
    bool setConstant(const Constraint& constraint, double constant);
    struct ConstantEdit {
        Constraint constraint;
        double constant = 0.0;
    };
    // Changes several constants as one edit and re-solves once: constraints that only
    // agree once all of them have moved (a required `w <= a` and `w >= a` moving to `b`)
    // never conflict on the way. Returns false when one of them is unknown or the
    // required constraints end up unsatisfiable (handled as for setConstant).
    bool setConstants(std::span<const ConstantEdit> edits);

    // An edit variable is a constraint `variable == suggested value` at a priority
    // (required is allowed). It starts at the variable's current value.
    bool addEditVariable(const Variable& variable, double priority);
    bool removeEditVariable(const Variable& variable);
    bool hasEditVariable(const Variable& variable) const;
    // Returns false when the variable is not an edit variable or the value was dropped
    // as unsatisfiable.
    bool suggestValue(const Variable& variable, double value);

    // Optimises if needed and writes the solution into every variable of the solver.
    void updateVariables();
    // The solved value of a variable without writing it back; 0 for an unknown one.
    double valueOf(const Variable& variable);

    // Drops every constraint and edit variable.
    void reset();

    // Replaces the default report (a warning, once per dropped constraint).
    void setConflictHandler(ConflictHandler handler);
    // Names this solver in conflict logs.
    void setDebugName(const QString& name);

private:
    void reportConflict(const Constraint& dropped, const Constraint& conflicting);

    std::unique_ptr<detail::Tableau> m_tableau;
    std::unordered_map<const void*, Constraint> m_edits;
    std::unordered_set<std::uint64_t> m_reported;
    ConflictHandler m_conflictHandler;
    QString m_debugName;
};

} // namespace velomi
