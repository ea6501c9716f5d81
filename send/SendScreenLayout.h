/*
 * Holds the send screen's spacing and size values in one shared constant, plus helpers that fix a
 * view's width and hand a view to constraint layout.
 */
#pragma once

#include "platform/layout/LayoutConstraint.h"
#include "platform/ui/DirectionalEdgeInsets.h"
#include "platform/ui/View.h"

#include <memory>

namespace velomi::send {

// The send screen's spacings and sizes, shared by the screen and its form card.
struct SendScreenStyle {
    // Used on both sides; trailing constraints apply it as -22.
    double contentSide = 22;
    double eyebrowTop = 20;
    double eyebrowKern = 1.68;
    double titleGap = 6;
    double subtitleGap = 10;
    double subtitleFontSize = 13.5;
    double cardGap = 22;
    double cardCornerRadius = 24;
    double phoneRowHeight = 56;
    double flagLeading = 20;
    double flagFontSize = 18;
    double codeFontSize = 17;
    double controlGap = 7;
    double chevronPointSize = 11;
    double chevronTrailing = 16;
    double dividerThickness = 1;
    double phoneFontSize = 17;
    double phonePaddingLeading = 18;
    double phonePaddingTrailing = 12;
    double messageFontSize = 16;
    double savedButtonInset = 12;
    double savedButtonPointSize = 11;
    double savedButtonImagePadding = 6;
    // Directional order top, leading, bottom, trailing: 9 points above and below, 13 at each side.
    DirectionalEdgeInsets savedButtonInsets { 9, 13, 9, 13 };
    double savedButtonFontSize = 12.5;
    double savedButtonCornerRadius = 12;
    double sendViaGap = 26;
    double sendViaLeading = 24;
    double sendViaKern = 1.44;
    double tileRowGap = 12;
    double tileSpacing = 10;
    double hintGap = 18;
    double hintSide = 30;
    double hintBottom = 24;
    double hintFontSize = 13.5;
};
// A single inline constant, so every file reading kSendScreenStyle sees the same object.
inline const SendScreenStyle kSendScreenStyle;

// Keeps the view at its natural width in a row.
inline void fixWidth(View& view)
{
    // Required on both so the row's layout can neither widen nor squeeze the view.
    view.setContentHuggingPriority(kLayoutPriorityRequired, LayoutAxis::Horizontal);
    view.setCompressionResistancePriority(kLayoutPriorityRequired, LayoutAxis::Horizontal);
}

// The view, placed by constraints only.
template <class T> std::shared_ptr<T> constrained(std::shared_ptr<T> view)
{
    // Turns off frame pinning so anchors alone place the view, and returns it for chained setup.
    view->setPinnedToFrame(false);
    return view;
}

} // namespace velomi::send
