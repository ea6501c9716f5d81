#pragma once

#include "platform/controllers/ViewController.h"
#include "platform/host/UITestDriver.h"
#include "platform/host/Window.h"
#include "platform/host/WindowApplicationDelegate.h"
#include "platform/ui/View.h"

#include <QStringList>
#include <memory>

namespace velomi::test {

using Log = std::shared_ptr<QStringList>;

// A screen that writes its appearance callbacks, prefixed with its name, into a shared log.
class RecordingController : public ViewController {
public:
    static std::shared_ptr<RecordingController> create(const QString& name, Log log)
    {
        auto controller = std::shared_ptr<RecordingController>(new RecordingController(name, std::move(log)));
        controller->setTitle(name);
        return controller;
    }

    std::shared_ptr<View> marker;

protected:
    RecordingController(const QString& name, Log log)
        : m_name(name)
        , m_log(std::move(log))
    {
    }

    void viewDidLoad() override
    {
        // A view to find the screen by in the window.
        marker = View::create();
        marker->setAccessibilityIdentifier(m_name);
        marker->setFrame(Rect(100, 300, 100, 100));
        view()->addSubview(marker);
        view()->setBackgroundColor(Color::white());
    }
    void viewWillAppear(Animated) override { record("willAppear"); }
    void viewDidAppear(Animated) override { record("didAppear"); }
    void viewWillDisappear(Animated) override { record("willDisappear"); }
    void viewDidDisappear(Animated) override { record("didDisappear"); }

private:
    void record(const char* what) { m_log->append(m_name + "." + what); }

    QString m_name;
    Log m_log;
};

// A driver with the window's root made by `makeRoot`.
inline std::unique_ptr<UITestDriver> launchWith(WindowApplicationDelegate::RootFactory makeRoot)
{
    auto driver = std::make_unique<UITestDriver>();
    driver->launch(WindowApplicationDelegate::create(std::move(makeRoot)));
    return driver;
}

} // namespace velomi::test
