/*
 * Solver passes constraint changes to a Tableau it owns, and keeps for itself only the
 * edit-variable map, the serials already reported, the conflict handler and the debug name. The
 * tableau reports dropped constraints through a callback that lands in reportConflict. Edit
 * variables are ordinary constraints `variable - value == 0`, and suggestValue moves them by
 * changing that constant through setConstant.
 */
#include "platform/layout/Solver.h"

#include "platform/layout/LayoutLog.h"
#include "platform/layout/Tableau.h"

namespace velomi {

Solver::Solver()
    : m_tableau(
        std::make_unique<detail::Tableau>([this](const Constraint& dropped, const Constraint& conflicting) {
            reportConflict(dropped, conflicting);
        }))
{
}

Solver::~Solver() = default;

bool Solver::addConstraint(const Constraint& constraint)
{
    return m_tableau->add(constraint);
}

std::size_t Solver::addConstraints(std::span<const Constraint> constraints)
{
    std::size_t kept = 0;
    for (const Constraint& constraint : constraints) {
        // add returns false for null, duplicate, non-finite or unsatisfiable constraints, so only
        // accepted ones are counted.
        kept += m_tableau->add(constraint) ? 1 : 0;
        // Optimising now, when the tableau asks for it, costs less than once at the end:
        // a constraint that overrides an optional one is resolved while the rows it touches
        // are short, before later ones (a long column of cards) make them dense.
        m_tableau->optimizeIfNeeded();
    }
    return kept;
}

bool Solver::removeConstraint(const Constraint& constraint)
{
    return m_tableau->remove(constraint);
}

void Solver::removeConstraints(std::span<const Constraint> constraints)
{
    m_tableau->removeMany(constraints);
}

bool Solver::hasConstraint(const Constraint& constraint) const
{
    return m_tableau->contains(constraint);
}

std::size_t Solver::constraintCount() const
{
    return m_tableau->constraintCount();
}

bool Solver::setConstant(const Constraint& constraint, double constant)
{
    const ConstantEdit edit { constraint, constant };
    return m_tableau->setConstants(std::span<const ConstantEdit>(&edit, 1));
}

bool Solver::setConstants(std::span<const ConstantEdit> edits)
{
    return m_tableau->setConstants(edits);
}

bool Solver::addEditVariable(const Variable& variable, double priority)
{
    // Keyed by the variable's identity, so a second add for the same variable returns false
    // without touching the tableau.
    if (m_edits.count(variable.identity()))
        return false;
    Expression expression(variable);
    // The expression reads `variable - current`: a variable holding 40 gives `v - 40 == 0`, which
    // starts the edit at the value it already has.
    expression.setConstant(-variable.value());
    Constraint edit(expression, LayoutRelation::Equal, priority);
    if (!m_tableau->add(edit))
        return false;
    // Stored only after the tableau accepted it, so a dropped required edit leaves no entry.
    m_edits.emplace(variable.identity(), edit);
    return true;
}

bool Solver::removeEditVariable(const Variable& variable)
{
    auto it = m_edits.find(variable.identity());
    if (it == m_edits.end())
        return false;
    m_tableau->remove(it->second);
    m_edits.erase(it);
    return true;
}

bool Solver::hasEditVariable(const Variable& variable) const
{
    return m_edits.count(variable.identity()) > 0;
}

bool Solver::suggestValue(const Variable& variable, double value)
{
    auto it = m_edits.find(variable.identity());
    if (it == m_edits.end())
        return false;
    // The constant is the negated value to match the expression's form: suggesting 120 sets it to
    // -120, giving `v - 120 == 0`.
    if (setConstant(it->second, -value))
        return true;
    // On a false result the entry is forgotten, so later hasEditVariable and suggestValue calls
    // see no edit variable.
    m_edits.erase(it);
    return false;
}

void Solver::updateVariables()
{
    m_tableau->writeVariables();
}

double Solver::valueOf(const Variable& variable)
{
    return m_tableau->valueOf(variable);
}

void Solver::reset()
{
    m_tableau->reset();
    // The tableau no longer holds the edit constraints, so their entries are cleared with it.
    m_edits.clear();
}

void Solver::setConflictHandler(ConflictHandler handler)
{
    m_conflictHandler = std::move(handler);
}

void Solver::setDebugName(const QString& name)
{
    m_debugName = name;
}

void Solver::reportConflict(const Constraint& dropped, const Constraint& conflicting)
{
    // A handler receives every conflict, repeats included; the once-only filter below applies only
    // to the default log.
    if (m_conflictHandler) {
        m_conflictHandler(dropped, conflicting);
        return;
    }
    // A layout pass may meet the same conflict every frame; once is enough.
    if (!m_reported.insert(dropped.serial()).second)
        return;
    // A non-empty debug name becomes a prefix followed by a colon and a space; a null conflicting
    // constraint is named as other required constraints.
    qCWarning(lcLayout).noquote()
        << QStringLiteral("%1unsatisfiable required constraint %2 conflicts with %3; dropped it")
               .arg(m_debugName.isEmpty() ? QString() : m_debugName + QStringLiteral(": "),
                   dropped.debugDescription(),
                   conflicting.isNull() ? QStringLiteral("other required constraints")
                                        : conflicting.debugDescription());
}

} // namespace velomi
