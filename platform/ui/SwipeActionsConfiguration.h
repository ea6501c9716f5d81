#pragma once

#include "platform/ui/SwipeAction.h"

#include <vector>

namespace velomi {

// The actions a row reveals when swiped. The first action is the outermost one (nearest the
// edge the row was swiped from); a full swipe performs it when that is switched on.
struct SwipeActionsConfiguration {
    std::vector<SwipeAction> actions;
    bool performsFirstActionWithFullSwipe = true;
};

} // namespace velomi
