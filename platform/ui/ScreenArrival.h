#pragma once

#include <memory>

namespace velomi {

class View;

// A screen that has just arrived (a tab chosen, a screen pushed or popped back to) and should take
// keyboard focus, so that a screen reader says where the person is. Containers report it; the
// window showing the screen moves focus to its arrival stop at its next focus refresh. Only the
// latest arrival counts; held weakly. GUI thread only.
class ScreenArrival {
public:
    static void arrived(const std::shared_ptr<View>& screen);
    // The screen that arrived and has not been given focus yet, if it is still alive.
    [[nodiscard]] static std::shared_ptr<View> pending();
    static void clear();
};

} // namespace velomi
