/*
 * Implements each width or height comparison as one call to LayoutAnchor::constraint with the
 * matching relation. The plain forms pass a multiplier of 1, and the Multiple forms pass the
 * caller's multiplier. The Constant forms pass a default, null LayoutAnchor with multiplier 0,
 * which create stores as a constraint with no second side.
 */
#include "platform/layout/LayoutDimension.h"

namespace velomi {

LayoutConstraint LayoutDimension::equalTo(const LayoutDimension& other, double constant) const
{
    return constraint(LayoutRelation::Equal, other, 1.0, constant);
}

LayoutConstraint LayoutDimension::greaterThanOrEqualTo(const LayoutDimension& other, double constant) const
{
    return constraint(LayoutRelation::GreaterOrEqual, other, 1.0, constant);
}

LayoutConstraint LayoutDimension::lessThanOrEqualTo(const LayoutDimension& other, double constant) const
{
    return constraint(LayoutRelation::LessOrEqual, other, 1.0, constant);
}

// Example: equalToMultiple(other, 0.5, 8) with other at 200 asks for this to be 0.5 × 200 + 8 =
// 108.
LayoutConstraint LayoutDimension::equalToMultiple(
    const LayoutDimension& other, double multiplier, double constant) const
{
    return constraint(LayoutRelation::Equal, other, multiplier, constant);
}

LayoutConstraint LayoutDimension::greaterThanOrEqualToMultiple(
    const LayoutDimension& other, double multiplier, double constant) const
{
    return constraint(LayoutRelation::GreaterOrEqual, other, multiplier, constant);
}

LayoutConstraint LayoutDimension::lessThanOrEqualToMultiple(
    const LayoutDimension& other, double multiplier, double constant) const
{
    return constraint(LayoutRelation::LessOrEqual, other, multiplier, constant);
}

// Example: equalToConstant(44) prints as `<item>.height == 44` (or width) in debugDescription.
LayoutConstraint LayoutDimension::equalToConstant(double constant) const
{
    return constraint(LayoutRelation::Equal, LayoutAnchor(), 0.0, constant);
}

LayoutConstraint LayoutDimension::greaterThanOrEqualToConstant(double constant) const
{
    return constraint(LayoutRelation::GreaterOrEqual, LayoutAnchor(), 0.0, constant);
}

LayoutConstraint LayoutDimension::lessThanOrEqualToConstant(double constant) const
{
    return constraint(LayoutRelation::LessOrEqual, LayoutAnchor(), 0.0, constant);
}

} // namespace velomi
