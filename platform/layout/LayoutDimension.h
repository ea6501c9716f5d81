/*
 * Declares anchors for an item's width or height whose comparisons accept only another
 * LayoutDimension, so a size is tied only to a size. Every method returns a new, inactive
 * LayoutConstraint that must be activated to take effect.
 */
#pragma once

#include "platform/layout/LayoutAnchor.h"
#include "platform/layout/LayoutConstraint.h"

namespace velomi {

// The width or height of an item.
class LayoutDimension : public LayoutAnchor {
public:
    using LayoutAnchor::LayoutAnchor;

    // this = other + constant
    LayoutConstraint equalTo(const LayoutDimension& other, double constant = 0.0) const;
    // At least or at most other + constant; e.g. greaterThanOrEqualTo(other, 10) keeps this 10 or
    // more larger than other.
    LayoutConstraint greaterThanOrEqualTo(const LayoutDimension& other, double constant = 0.0) const;
    LayoutConstraint lessThanOrEqualTo(const LayoutDimension& other, double constant = 0.0) const;

    // this = multiplier × other + constant
    LayoutConstraint equalToMultiple(
        const LayoutDimension& other, double multiplier, double constant = 0.0) const;
    LayoutConstraint greaterThanOrEqualToMultiple(
        const LayoutDimension& other, double multiplier, double constant = 0.0) const;
    LayoutConstraint lessThanOrEqualToMultiple(
        const LayoutDimension& other, double multiplier, double constant = 0.0) const;

    // this = constant
    LayoutConstraint equalToConstant(double constant) const;
    // A floor or ceiling with no second item.
    LayoutConstraint greaterThanOrEqualToConstant(double constant) const;
    LayoutConstraint lessThanOrEqualToConstant(double constant) const;
};

} // namespace velomi
