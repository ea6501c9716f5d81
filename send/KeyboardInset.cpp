/*
 * Turns a keyboard's top edge into the strip of a view it covers. It then applies that strip as a
 * scroll view's bottom content inset and indicator inset.
 */
#include "send/KeyboardInset.h"

#include "platform/ui/ScrollView.h"

#include <algorithm>

namespace velomi {

double keyboardBottomInset(double viewHeight, double keyboardTop, double safeAreaBottom)
{
    // Example: view height 800, keyboard top 500 and safe area 34 give 266; any keyboard top at or
    // below 766 gives 0.
    return std::max(0.0, viewHeight - keyboardTop - safeAreaBottom);
}

void setKeyboardBottomInset(ScrollView& scrollView, double inset)
{
    EdgeInsets content = scrollView.contentInset();
    content.bottom = inset;
    scrollView.setContentInset(content);
    EdgeInsets indicator = scrollView.verticalScrollIndicatorInsets();
    indicator.bottom = inset;
    scrollView.setVerticalScrollIndicatorInsets(indicator);
}

} // namespace velomi
