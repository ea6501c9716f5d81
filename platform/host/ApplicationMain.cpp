#include "platform/host/ApplicationMain.h"

#include "platform/foundation/Preferences.h"
#include "platform/graphics/FontDatabaseWarmUp.h"
#include "platform/host/Application.h"
#include "platform/host/ApplicationDelegate.h"
#include "platform/host/HostWindow.h"
#include "platform/host/SessionBus.h"
#include "platform/host/SingleInstance.h"
#include "platform/host/TerminationSignals.h"
#include "platform/host/Window.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

namespace velomi {

namespace {

bool isSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

// "top,left,bottom,right" in points; anything else leaves the insets at zero.
EdgeInsets safeAreaFromEnvironment()
{
    const QList<QByteArray> parts = qgetenv("VELOMI_SAFE_AREA_INSETS").split(',');
    if (parts.size() != 4)
        return {};
    double values[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toDouble(&ok);
        if (!ok || values[i] < 0)
            return {};
    }
    return { values[0], values[1], values[2], values[3] };
}

} // namespace

bool hasDisplay()
{
    // Which variable each windowing platform needs; other platforms (offscreen, vnc...) need none.
    struct Need {
        const char* platformPrefix;
        const char* variable;
    };
    static constexpr Need needs[] = { { "xcb", "DISPLAY" }, { "wayland", "WAYLAND_DISPLAY" } };
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty())
        return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
    for (const auto& need : needs)
        if (platform.startsWith(need.platformPrefix))
            return isSet(need.variable);
    return true;
}

int runApplication(int argc, char** argv,
    const std::function<std::shared_ptr<ApplicationDelegate>(const PlatformContext&)>& makeDelegate)
{
    if (!hasDisplay()) {
        std::fprintf(stderr,
            "velomi: no display found (DISPLAY and WAYLAND_DISPLAY are unset); run it under a virtual "
            "one (xvfb-run -a velomi; make run does this by itself) or see every screen offscreen with "
            "the screenshot tour (make tour; PNGs in build/tour/)\n");
        return 2;
    }
    // Fonts are sized for a 96 dpi logical device, as the offscreen renderer has.
    if (!isSet("QT_FONT_DPI"))
        setenv("QT_FONT_DPI", "96", 1);
    Application::shared().setExitsAfterFirstFrame(isSet("VELOMI_EXIT_AFTER_FIRST_FRAME"));
    keepSessionBusFromAutolaunching();

    // The font configuration loads beside the application's start instead of before its first text.
    FontDatabaseWarmUp::begin();
    QGuiApplication qtApplication(argc, argv);
    FontDatabaseWarmUp::applicationDidStart();
    // Declared after the application, so it ends first: the warm-up thread is done with Qt's font
    // database before the application that owns it goes.
    struct WarmUpJoin {
        ~WarmUpJoin() { FontDatabaseWarmUp::wait(); }
    } warmUpJoin;
    // A polite request to stop ends the loop as closing the window does, so the instance lets
    // go of its lock and socket. Set up first: a request that comes while starting waits for the loop.
    const TerminationSignals terminationSignals([] { QCoreApplication::quit(); });
    // One copy per user (and configuration folder): a second start brings the first forward.
    SingleInstance instance(Preferences::defaultDirectory());
    switch (instance.outcome()) {
    case SingleInstance::Outcome::Primary:
        break;
    case SingleInstance::Outcome::BroughtForward:
        std::fprintf(stderr, "velomi: already running; its window was brought to the front\n");
        return 0;
    case SingleInstance::Outcome::HolderSilent:
        std::fprintf(stderr,
            "velomi: another process holds the lock %s and is not answering; not starting a second "
            "copy (end that process, or wait for it, and start again)\n",
            qPrintable(instance.lock()));
        return 1;
    }
    instance.setOnActivationRequest([] {
        const auto window = Application::shared().keyWindow();
        if (HostWindow* host = window ? window->hostWindow() : nullptr) {
            host->setWindowStates(host->windowStates() & ~Qt::WindowMinimized);
            host->show();
            host->raise();
            host->requestActivate();
        }
    });
    Application::shared().setDefaultSafeAreaInsets(safeAreaFromEnvironment());
    PlatformContext process = PlatformContext::forProcess();
    process.preferences = std::make_shared<Preferences>(Preferences::defaultDirectory());
    const std::shared_ptr<Preferences> preferences = process.preferences;
    Application::shared().setContext(std::move(process));
    const PlatformContext& context = Application::shared().context();
    Application::shared().launch(makeDelegate ? makeDelegate(context) : nullptr);
    // Without a window the loop would wait for a close that never comes.
    if (!Application::shared().keyWindow()) {
        std::fprintf(stderr, "velomi: the application showed no window\n");
        Application::shared().terminate();
        return 1;
    }
    const int status = qtApplication.exec();
    Application::shared().terminate();
    // The last changes are on disk before the application, and its threads' event loops, go.
    preferences->flush();
    return status;
}

} // namespace velomi
