/*
 * Declares vertical layout anchors whose three comparisons return a LayoutConstraint; each accepts
 * only another y-axis anchor, so these methods never relate vertical to horizontal positions.
 */
#pragma once

#include "platform/layout/LayoutAnchor.h"
#include "platform/layout/LayoutConstraint.h"

namespace velomi {

class LayoutYAxisAnchor : public LayoutAnchor {
public:
    using LayoutAnchor::LayoutAnchor;

    // this = other + constant
    LayoutConstraint equalTo(const LayoutYAxisAnchor& other, double constant = 0.0) const;
    LayoutConstraint greaterThanOrEqualTo(const LayoutYAxisAnchor& other, double constant = 0.0) const;
    LayoutConstraint lessThanOrEqualTo(const LayoutYAxisAnchor& other, double constant = 0.0) const;
};

} // namespace velomi
