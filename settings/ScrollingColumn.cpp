/*
 * Provides the one constraint setup that places a vertically scrolling column in a screen.
 */
#include "settings/ScrollingColumn.h"

#include "platform/layout/LayoutConstraint.h"
#include "platform/layout/LayoutGuide.h"
#include "platform/ui/DirectionalEdgeInsets.h"
#include "platform/ui/ScrollView.h"

namespace velomi {

void pinScrollingColumn(View& root, ScrollView& scrollView, View& column, const DirectionalEdgeInsets& insets)
{
    // Bottom and trailing insets are negated because those anchors are measured from the far edge,
    // so insets.bottom of 24 puts the column's end 24 points above the end of the content. The
    // scroll view's bottom goes to root's edge rather than to the safe area.
    LayoutConstraint::activate({
        scrollView.topAnchor().equalTo(root.safeAreaLayoutGuide()->topAnchor()),
        scrollView.bottomAnchor().equalTo(root.bottomAnchor()),
        scrollView.leadingAnchor().equalTo(root.leadingAnchor()),
        scrollView.trailingAnchor().equalTo(root.trailingAnchor()),
        column.topAnchor().equalTo(scrollView.contentLayoutGuide()->topAnchor(), insets.top),
        column.bottomAnchor().equalTo(scrollView.contentLayoutGuide()->bottomAnchor(), -insets.bottom),
        column.leadingAnchor().equalTo(scrollView.frameLayoutGuide()->leadingAnchor(), insets.leading),
        column.trailingAnchor().equalTo(scrollView.frameLayoutGuide()->trailingAnchor(), -insets.trailing),
    });
}

} // namespace velomi
