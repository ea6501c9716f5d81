#include "send/KeyboardInset.h"

#include <algorithm>

namespace velomi {

double keyboardBottomInset(double viewHeight, double keyboardTop, double safeAreaBottom)
{
    return std::max(0.0, viewHeight - keyboardTop - safeAreaBottom);
}

} // namespace velomi
