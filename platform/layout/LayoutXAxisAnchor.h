/*
 * Declares horizontal layout anchors whose three comparisons return a LayoutConstraint; each
 * accepts only another x-axis anchor, so these methods never relate horizontal to vertical
 * positions.
 */
#pragma once

#include "platform/layout/LayoutAnchor.h"
#include "platform/layout/LayoutConstraint.h"

namespace velomi {

class LayoutXAxisAnchor : public LayoutAnchor {
public:
    using LayoutAnchor::LayoutAnchor;

    // this = other + constant
    LayoutConstraint equalTo(const LayoutXAxisAnchor& other, double constant = 0.0) const;
    LayoutConstraint greaterThanOrEqualTo(const LayoutXAxisAnchor& other, double constant = 0.0) const;
    LayoutConstraint lessThanOrEqualTo(const LayoutXAxisAnchor& other, double constant = 0.0) const;
};

} // namespace velomi
