#pragma once

#include "platform/host/UITestDriver.h"

#include <functional>
#include <memory>
#include <vector>

namespace velomi {
class ApplicationDelegate;
}

namespace velomi::tour {

// One screen of the tour: the app to launch and how to get to the screen from a fresh launch.
// New screens join the table.
struct Stop {
    const char* name;
    std::function<std::shared_ptr<ApplicationDelegate>()> makeDelegate;
    std::function<void(UITestDriver&)> reach;
};

// Every stop launches as a UI test does, so the app starts no fetch and no advertising.
UITestOptions tourOptions();
const std::vector<Stop>& stops();

} // namespace velomi::tour
