#pragma once

#include "ControllerTestSupport.h"
#include "platform/controllers/NavigationController.h"

#include <gtest/gtest.h>

namespace velomi::test {

// A launched window whose root screen records into `log`, which is empty once the window is up.
class RecordingRootFixture : public testing::Test {
protected:
    void SetUp() override
    {
        log = std::make_shared<QStringList>();
        root = RecordingController::create("root", log);
        driver = launchWith([this] { return makeWindowRoot(); });
        log->clear();
    }
    // The window goes first, while the fixture still holds its screens.
    void TearDown() override { driver.reset(); }

    // What the window shows: the root screen itself, unless a fixture wraps it.
    virtual std::shared_ptr<ViewController> makeWindowRoot() { return root; }

    Log log;
    std::shared_ptr<RecordingController> root;
    std::unique_ptr<UITestDriver> driver;
};

// The same with the root screen inside a navigation controller.
class NavigationRootFixture : public RecordingRootFixture {
protected:
    std::shared_ptr<ViewController> makeWindowRoot() override
    {
        nav = NavigationController::create(root);
        return nav;
    }

    std::shared_ptr<NavigationController> nav;
};

} // namespace velomi::test
