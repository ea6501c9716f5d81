#pragma once

#include "platform/graphics/FontMetrics.h"

namespace velomi {

// The person's accessibility settings that screens act on. The application makes one, the
// desktop's settings are followed into it, and each window hands it to its tree; views read it
// through View::accessibilitySettings(). A test makes its own and gives it to the tree it builds.
struct AccessibilitySettings {
    // Movement is replaced by a fade or by nothing.
    bool reduceMotion = false;
    // Text that follows the text size scales by it; each window relays its changes to its tree.
    ContentSize textSize;
};

} // namespace velomi
