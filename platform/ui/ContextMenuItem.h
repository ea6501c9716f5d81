#pragma once

#include <QString>
#include <functional>

namespace velomi {

// One choice of a view's context menu (a right-click or the Menu key). The window shows the
// choices in the app's style and runs `action` after the menu has gone.
struct ContextMenuItem {
    QString title;
    std::function<void()> action;
    bool enabled = true;
    bool destructive = false;
};

} // namespace velomi
