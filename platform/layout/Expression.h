/*
 * Models a linear expression as a list of coefficient-times-variable terms plus a constant. The
 * single-argument constructors are implicit, so a double, a Variable or a Term converts straight
 * into an Expression. That conversion is what lets the free operators at the bottom mix them, as
 * in `Expression(w) - 120.0`.
 */
#pragma once

#include "platform/layout/Variable.h"

#include <vector>

namespace velomi {

struct Term {
    Variable variable;
    // Defaults to 1, so a bare Term{v} means plain v.
    double coefficient = 1.0;
};

// A linear expression: sum of coefficient × variable, plus a constant. Built with the
// arithmetic operators below (`2.0 * x + y - 10.0`).
class Expression {
public:
    Expression(double constant = 0.0)
        : m_constant(constant)
    {
    }
    Expression(const Variable& variable)
        : m_terms { Term { variable, 1.0 } }
    {
    }
    Expression(const Term& term)
        : m_terms { term }
    {
    }
    // LayoutEngine uses this to build a constraint row from collected terms and a negated constant
    // in one step.
    Expression(std::vector<Term> terms, double constant)
        : m_terms(std::move(terms))
        , m_constant(constant)
    {
    }

    const std::vector<Term>& terms() const { return m_terms; }
    double constant() const { return m_constant; }
    void setConstant(double constant) { m_constant = constant; }

    // Evaluates with the variables' current values.
    double value() const;

    Expression& operator+=(const Expression& other);
    Expression& operator-=(const Expression& other);
    Expression& operator*=(double factor);

private:
    std::vector<Term> m_terms;
    double m_constant = 0.0;
};

Expression operator+(Expression lhs, const Expression& rhs);
Expression operator-(Expression lhs, const Expression& rhs);
Expression operator-(Expression expression);
Expression operator*(Expression expression, double factor);
Expression operator*(double factor, Expression expression);
Expression operator/(Expression expression, double divisor);

} // namespace velomi
