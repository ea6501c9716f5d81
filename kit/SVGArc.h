#pragma once

#include "platform/graphics/BezierPath.h"

namespace velomi::detail {

struct SVGArcParameters {
    Point start;
    Point end;
    double radiusX = 0;
    double radiusY = 0;
    double rotationDegrees = 0;
    bool largeArc = false;
    bool sweep = false;
};

// Appends the elliptical arc as at most four cubic segments (endpoint-to-centre conversion).
// A zero radius gives a line; an arc to its own start draws nothing. Numbers too large to
// work with (non-finite on input or on the way) also give a line, or nothing at all when
// the end point itself is not finite.
void appendArc(const SVGArcParameters& arc, BezierPath& out);

} // namespace velomi::detail
