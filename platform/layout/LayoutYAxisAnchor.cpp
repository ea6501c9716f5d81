/*
 * Each comparison hands the inherited constraint helper its relation, the other anchor, a fixed
 * multiplier of 1.0 and the caller's constant, so the three differ only in relation.
 */
#include "platform/layout/LayoutYAxisAnchor.h"

namespace velomi {

LayoutConstraint LayoutYAxisAnchor::equalTo(const LayoutYAxisAnchor& other, double constant) const
{
    return constraint(LayoutRelation::Equal, other, 1.0, constant);
}

LayoutConstraint LayoutYAxisAnchor::greaterThanOrEqualTo(
    const LayoutYAxisAnchor& other, double constant) const
{
    return constraint(LayoutRelation::GreaterOrEqual, other, 1.0, constant);
}

LayoutConstraint LayoutYAxisAnchor::lessThanOrEqualTo(const LayoutYAxisAnchor& other, double constant) const
{
    return constraint(LayoutRelation::LessOrEqual, other, 1.0, constant);
}

} // namespace velomi
