#pragma once

namespace velomi {

class ScrollView;
class View;
struct DirectionalEdgeInsets;

// Pins `scrollView` from the top of `root`'s safe area to its bottom, edge to edge, and `column`
// inside the scrolled content: `insets.top` and `insets.bottom` from the content's ends, and
// `insets.leading` and `insets.trailing` from the scroll view's visible sides, so the column
// scrolls vertically only. `scrollView` must already be in `root` and `column` in `scrollView`.
void pinScrollingColumn(
    View& root, ScrollView& scrollView, View& column, const DirectionalEdgeInsets& insets);

} // namespace velomi
