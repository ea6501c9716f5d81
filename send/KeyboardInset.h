#pragma once

namespace velomi {

class ScrollView;

// The part of a view of `viewHeight` that a keyboard whose top edge lies at `keyboardTop` (in the
// view's coordinates) covers above the view's bottom safe-area inset; never negative.
double keyboardBottomInset(double viewHeight, double keyboardTop, double safeAreaBottom = 0);

// Keeps the last rows of `scrollView` reachable above a keyboard covering `inset` points of its
// bottom: its content and its scroll indicator end that far up.
void setKeyboardBottomInset(ScrollView& scrollView, double inset);

} // namespace velomi
