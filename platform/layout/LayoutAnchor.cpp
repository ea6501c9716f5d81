/*
 * Passes this anchor as the first side to LayoutConstraint::create, so the returned constraint
 * starts inactive.
 */
#include "platform/layout/LayoutAnchor.h"

#include "platform/layout/LayoutConstraint.h"

namespace velomi {

LayoutConstraint LayoutAnchor::constraint(
    LayoutRelation relation, const LayoutAnchor& other, double multiplier, double constant) const
{
    return LayoutConstraint::create(*this, relation, other, multiplier, constant);
}

} // namespace velomi
