#pragma once

namespace velomi {

// The part of a view of `viewHeight` that a keyboard whose top edge lies at `keyboardTop` (in the
// view's coordinates) covers above the view's bottom safe-area inset; never negative.
double keyboardBottomInset(double viewHeight, double keyboardTop, double safeAreaBottom = 0);

} // namespace velomi
