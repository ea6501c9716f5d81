/*
 * Checks the launch sequence of the application host and the detection of a display. Logging
 * delegates and a logging root controller append each callback they receive to one shared
 * QStringList. UITestDriver launches the app with such a delegate, and the test compares the log
 * against the expected order of app, scene and view callbacks, both at launch and when a scene
 * disconnects. Two more tests set the Qt platform and display environment variables to check
 * hasDisplay. They also check that runApplication stops with status 2 and a single error line when
 * there is no display.
 */
#include "platform/controllers/ViewController.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/host/Application.h"
#include "platform/host/ApplicationDelegate.h"
#include "platform/host/ApplicationMain.h"
#include "platform/host/Scene.h"
#include "platform/host/SceneSession.h"
#include "platform/host/UITestDriver.h"
#include "platform/host/Window.h"
#include "platform/host/WindowSceneDelegate.h"

#include <QStringList>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace velomi;

namespace {

using Log = std::shared_ptr<QStringList>;

class LoggingController : public ViewController {
public:
    // Uses new directly because std::make_shared cannot reach the protected constructor.
    static std::shared_ptr<LoggingController> create(Log log)
    {
        return std::shared_ptr<LoggingController>(new LoggingController(std::move(log)));
    }

protected:
    explicit LoggingController(Log log)
        : m_log(std::move(log))
    {
    }
    void viewDidLoad() override { m_log->append("root.viewDidLoad"); }
    void viewWillAppear(Animated) override { m_log->append("root.viewWillAppear"); }
    void viewDidAppear(Animated) override { m_log->append("root.viewDidAppear"); }

private:
    Log m_log;
};

class LoggingSceneDelegate : public WindowSceneDelegate {
public:
    explicit LoggingSceneDelegate(Log log)
        : m_log(std::move(log))
    {
    }
    // The window with its logging root controller is made key and visible here. That is why the
    // controller's load and appear entries follow "scene.willConnect" in the log.
    void sceneWillConnect(const std::shared_ptr<Scene>& scene, const std::shared_ptr<SceneSession>& session,
        const SceneConnectionOptions&) override
    {
        m_log->append("scene.willConnect:" + session->configurationName());
        auto window = Window::create(scene);
        window->setRootViewController(LoggingController::create(m_log));
        setWindow(window);
        window->makeKeyAndVisible();
    }
    void sceneWillEnterForeground(Scene&) override { m_log->append("scene.willEnterForeground"); }
    void sceneDidBecomeActive(Scene&) override { m_log->append("scene.didBecomeActive"); }
    void sceneWillResignActive(Scene&) override { m_log->append("scene.willResignActive"); }
    void sceneDidEnterBackground(Scene&) override { m_log->append("scene.didEnterBackground"); }
    void sceneDidDisconnect(Scene&) override { m_log->append("scene.didDisconnect"); }

private:
    Log m_log;
};

class LoggingAppDelegate : public ApplicationDelegate {
public:
    explicit LoggingAppDelegate(Log log)
        : m_log(std::move(log))
    {
    }
    bool didFinishLaunching(Application& application, const QVariantMap&) override
    {
        // mid(1) drops the program name, so the launch arguments from the test appear as
        // "--ui-testing --ui-testing-reset".
        m_log->append("app.didFinishLaunching:" + application.context().process.arguments().mid(1).join(' '));
        return true;
    }
    SceneConfiguration configurationForConnecting(Application&, const SceneSession& session) override
    {
        m_log->append("app.configurationForConnecting");
        // The log pointer is copied into the factory lambda, so the scene delegate it creates
        // later appends to the same list.
        auto log = m_log;
        return { "Default Configuration", session.role(),
            [log] { return std::make_shared<LoggingSceneDelegate>(log); } };
    }

private:
    Log m_log;
};

TEST(ApplicationLifecycle, LaunchRunsDelegatesInOrderAndShowsTheKeyWindow)
{
    auto log = std::make_shared<QStringList>();
    UITestOptions options;
    // These arguments reach didFinishLaunching through the process context, which is where the
    // expected log text comes from.
    options.arguments = { "--ui-testing", "--ui-testing-reset" };
    UITestDriver driver(options);
    driver.launch(std::make_shared<LoggingAppDelegate>(log));

    const QStringList expected { "app.didFinishLaunching:--ui-testing --ui-testing-reset",
        "app.configurationForConnecting", "scene.willConnect:Default Configuration", "root.viewDidLoad",
        "root.viewWillAppear", "root.viewDidAppear", "scene.willEnterForeground", "scene.didBecomeActive" };
    EXPECT_EQ(*log, expected);

    auto window = driver.window();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isKeyWindow());
    EXPECT_TRUE(window->isVisible());
    // The test expects the driver's window to be 390 by 844 and the root view to fill it exactly.
    EXPECT_EQ(window->bounds().size, (Size { 390, 844 }));
    EXPECT_EQ(window->rootViewController()->view()->frame(), window->bounds());
    ASSERT_EQ(Application::shared().connectedScenes().size(), 1u);
    EXPECT_EQ(Application::shared().connectedScenes().front()->activationState(),
        SceneActivationState::ForegroundActive);

    // The log is cleared so that only the teardown callbacks are compared.
    log->clear();
    // Disconnecting an active scene must first resign it, then move it to the background, then
    // disconnect it, in that order.
    Application::shared().disconnectScene(Application::shared().connectedScenes().front());
    EXPECT_EQ(
        *log, (QStringList { "scene.willResignActive", "scene.didEnterBackground", "scene.didDisconnect" }));
    EXPECT_TRUE(Application::shared().connectedScenes().empty());
}

TEST(ApplicationLifecycle, ConfigurationWithoutDelegateConnectsASceneWithoutWindow)
{
    // Bare overrides nothing, and the test expects the resulting scene to connect with no delegate
    // and therefore no window.
    class Bare : public ApplicationDelegate { };
    UITestDriver driver;
    driver.launch(std::make_shared<Bare>());
    ASSERT_EQ(Application::shared().connectedScenes().size(), 1u);
    EXPECT_FALSE(Application::shared().connectedScenes().front()->delegate());
    EXPECT_FALSE(driver.window());
}

TEST(ApplicationMain, DisplayDetectionFollowsThePlatform)
{
    struct Case {
        const char* platform;
        const char* display;
        const char* wayland;
        bool expected;
    };
    // With no platform set, either DISPLAY or WAYLAND_DISPLAY is enough. "offscreen" needs
    // neither, "xcb" needs DISPLAY, and "wayland" is not satisfied by DISPLAY alone.
    const Case cases[] = {
        { "", "", "", false },
        { "", ":0", "", true },
        { "", "", "wayland-0", true },
        { "offscreen", "", "", true },
        { "xcb", "", "", false },
        { "xcb", ":99", "", true },
        { "wayland", ":0", "", false },
    };
    // The current values are saved so they can be restored afterwards. A saved empty value is
    // restored as unset.
    const QByteArray saved[] = { qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY") };
    const char* names[] = { "QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY" };
    for (const auto& c : cases) {
        const char* values[] = { c.platform, c.display, c.wayland };
        for (int i = 0; i < 3; ++i)
            *values[i] ? qputenv(names[i], values[i]) : qunsetenv(names[i]);
        EXPECT_EQ(hasDisplay(), c.expected) << c.platform << " " << c.display << " " << c.wayland;
    }
    for (int i = 0; i < 3; ++i)
        saved[i].isEmpty() ? qunsetenv(names[i]) : qputenv(names[i], saved[i]);
}

TEST(ApplicationMain, WithoutADisplayItStopsWithStatusTwo)
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const QByteArray display = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    unsetenv("QT_QPA_PLATFORM");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    EXPECT_FALSE(hasDisplay());
    char name[] = "velomi";
    char* argv[] = { name, nullptr };
    testing::internal::CaptureStderr();
    // With all three variables removed, the run is expected to return status 2, and stderr is
    // captured for the checks below.
    const int status = runApplication(1, argv, nullptr);
    const std::string output = testing::internal::GetCapturedStderr();
    // The environment is restored before the assertions, so a failing check cannot leave these
    // variables unset.
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
    if (!display.isEmpty())
        qputenv("DISPLAY", display);
    if (!wayland.isEmpty())
        qputenv("WAYLAND_DISPLAY", wayland);

    EXPECT_EQ(status, 2);
    // rfind with position 0 succeeds only at the start, so the output must begin with "velomi:"
    // and contain exactly one newline.
    EXPECT_TRUE(output.rfind("velomi:", 0) == 0);
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1);
    EXPECT_NE(output.find("no display"), std::string::npos);
    EXPECT_NE(output.find("screenshot tour"), std::string::npos);
}

} // namespace
