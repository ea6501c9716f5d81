/*
 * An expression is a list of coefficient-times-variable terms plus a constant. The operators
 * append or scale terms without merging them, so one variable may appear in several terms. value()
 * sums every term using each variable's current value.
 */
#include "platform/layout/Expression.h"

namespace velomi {

double Expression::value() const
{
    double result = m_constant;
    for (const Term& term : m_terms)
        result += term.coefficient * term.variable.value();
    return result;
}

Expression& Expression::operator+=(const Expression& other)
{
    // Terms are appended, not combined, so x + x holds two terms with coefficient 1.
    m_terms.insert(m_terms.end(), other.m_terms.begin(), other.m_terms.end());
    m_constant += other.m_constant;
    return *this;
}

Expression& Expression::operator-=(const Expression& other)
{
    // Each term is pushed one at a time with its coefficient negated, so room is reserved first.
    m_terms.reserve(m_terms.size() + other.m_terms.size());
    for (const Term& term : other.m_terms)
        m_terms.push_back(Term { term.variable, -term.coefficient });
    m_constant -= other.m_constant;
    return *this;
}

Expression& Expression::operator*=(double factor)
{
    for (Term& term : m_terms)
        term.coefficient *= factor;
    m_constant *= factor;
    return *this;
}

// The left operand is taken by value, so the copy is changed and returned while the caller's
// operand stays as it was.
Expression operator+(Expression lhs, const Expression& rhs)
{
    return lhs += rhs;
}

Expression operator-(Expression lhs, const Expression& rhs)
{
    return lhs -= rhs;
}

Expression operator-(Expression expression)
{
    return expression *= -1.0;
}

Expression operator*(Expression expression, double factor)
{
    return expression *= factor;
}

Expression operator*(double factor, Expression expression)
{
    return expression *= factor;
}

Expression operator/(Expression expression, double divisor)
{
    // For example, dividing by 4 multiplies every coefficient and the constant by 0.25.
    return expression *= 1.0 / divisor;
}

} // namespace velomi
