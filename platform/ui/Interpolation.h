#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

namespace velomi {

// Linear blends used by view animations; `t` may leave 0...1 (springs overshoot).
double interpolated(double from, double to, double t);
Point interpolated(Point from, Point to, double t);
Size interpolated(Size from, Size to, double t);
Rect interpolated(const Rect& from, const Rect& to, double t);
// Component-wise in sRGB with straight alpha, clamped to 0...1.
Color interpolated(const Color& from, const Color& to, double t);
// Decomposes both into translation, rotation, scale and shear and blends those, so a quarter
// turn stays a rotation all the way instead of shrinking through the middle.
AffineTransform interpolated(const AffineTransform& from, const AffineTransform& to, double t);

} // namespace velomi
