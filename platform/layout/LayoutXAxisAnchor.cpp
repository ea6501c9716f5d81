/*
 * Builds x-axis constraints against another x-axis anchor, one for each relation. Each passes its
 * relation, a multiplier of 1.0 and the caller's constant to constraint(), so only the relation
 * differs between them.
 */
#include "platform/layout/LayoutXAxisAnchor.h"

namespace velomi {

LayoutConstraint LayoutXAxisAnchor::equalTo(const LayoutXAxisAnchor& other, double constant) const
{
    return constraint(LayoutRelation::Equal, other, 1.0, constant);
}

LayoutConstraint LayoutXAxisAnchor::greaterThanOrEqualTo(
    const LayoutXAxisAnchor& other, double constant) const
{
    return constraint(LayoutRelation::GreaterOrEqual, other, 1.0, constant);
}

LayoutConstraint LayoutXAxisAnchor::lessThanOrEqualTo(const LayoutXAxisAnchor& other, double constant) const
{
    return constraint(LayoutRelation::LessOrEqual, other, 1.0, constant);
}

} // namespace velomi
