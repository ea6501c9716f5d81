// bench-links: velomi_host velomi_controllers velomi_ui Qt6::Gui
//
// Process start to first painted frame: the app's normal launch against an empty QRasterWindow
// program under the same platform plugin, as ratios of wall time and of CPU time (user and
// system, from the reaped child's resource usage), both to each program's exit after its first
// frame; frame_ratio compares the wall time to the first-frame line alone. The app is $VELOMI_APP, else the
// `velomi` next to the bench folder when it paints a frame, else this binary's own host-only child (a window
// with one plain screen). Preferences go to a fresh folder, never the user's.
// Run: bench/bench_StartupBench (offscreen), or under X: DISPLAY=:N QT_QPA_PLATFORM=xcb ...

#include "platform/controllers/ViewController.h"
#include "platform/host/ApplicationMain.h"
#include "platform/host/WindowApplicationDelegate.h"
#include "platform/ui/View.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QRasterWindow>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>

namespace {

constexpr char kFirstFrame[] = "velomi: first frame";

class EmptyWindow : public QRasterWindow {
protected:
    void paintEvent(QPaintEvent*) override
    {
        {
            QPainter painter(this);
            painter.fillRect(QRect(QPoint(0, 0), size()), Qt::white);
        }
        if (!m_painted) {
            m_painted = true;
            std::puts(kFirstFrame);
            std::fflush(stdout);
            QCoreApplication::exit(0);
        }
    }

private:
    bool m_painted = false;
};

int runEmptyChild(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    EmptyWindow window;
    window.resize(390, 844);
    window.show();
    return app.exec();
}

int runHostChild(int argc, char** argv)
{
    return velomi::runApplication(argc, argv, [] {
        return velomi::WindowApplicationDelegate::create([] {
            auto screen = velomi::ViewController::create();
            screen->view()->setBackgroundColor(velomi::Color::white());
            return screen;
        });
    });
}

QString selfPath;

struct Program {
    QString path;
    QStringList arguments;
};

double cpuMillisecondsOfChildren()
{
    rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

struct Timing {
    double wallMs = -1; // to the exit; -1: the program exited without painting a frame
    double frameMs = -1; // to the moment its first-frame line was read
    double cpuMs = 0;
};

QString platformName()
{
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    return platform.isEmpty() ? QStringLiteral("offscreen") : platform;
}

// From starting the process to its exit after the first frame.
Timing timeToFirstFrame(const Program& program)
{
    QTemporaryDir config;
    QProcess process;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", platformName());
    env.insert("VELOMI_EXIT_AFTER_FIRST_FRAME", "1");
    env.insert("XDG_CONFIG_HOME", config.path());
    process.setProcessEnvironment(env);
    const double cpuBefore = cpuMillisecondsOfChildren();
    QElapsedTimer timer;
    timer.start();
    process.start(program.path, program.arguments);
    // The line is read as it comes, so the frame's time leaves out the teardown that follows it.
    QByteArray output;
    double frameMs = -1;
    while (frameMs < 0 && process.waitForReadyRead(30000)) {
        output += process.readAllStandardOutput();
        if (output.contains(kFirstFrame))
            frameMs = double(timer.nsecsElapsed()) / 1e6;
    }
    if (!process.waitForFinished(30000))
        return {};
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    output += process.readAllStandardOutput();
    if (!output.contains(kFirstFrame))
        return {};
    return { ms, frameMs >= 0 ? frameMs : ms, cpuMillisecondsOfChildren() - cpuBefore };
}

Program appProgram()
{
    const QString fromEnv = qEnvironmentVariable("VELOMI_APP");
    const QString sibling = QFileInfo(selfPath).absolutePath() + "/../velomi";
    for (const QString& candidate : { fromEnv, sibling })
        if (!candidate.isEmpty() && QFileInfo(candidate).isExecutable()
            && timeToFirstFrame({ candidate, {} }).wallMs >= 0)
            return { candidate, {} };
    return { selfPath, { "--child=host" } };
}

void BM_StartupToFirstFrame(benchmark::State& state)
{
    const Program empty { selfPath, { "--child=empty" } };
    const Program app = appProgram();
    double emptyWall = 0, emptyCpu = 0, appWall = 0, appCpu = 0, emptyFrame = 0, appFrame = 0;
    int runs = 0;
    for (auto _ : state) {
        // Interleaved, so drift in the machine's load hits both alike.
        const Timing e = timeToFirstFrame(empty);
        const Timing a = timeToFirstFrame(app);
        if (e.wallMs < 0 || a.wallMs < 0) {
            state.SkipWithError("a program exited without painting a frame");
            return;
        }
        emptyWall += e.wallMs;
        emptyCpu += e.cpuMs;
        appWall += a.wallMs;
        appCpu += a.cpuMs;
        emptyFrame += e.frameMs;
        appFrame += a.frameMs;
        ++runs;
        state.SetIterationTime((e.wallMs + a.wallMs) / 1000);
    }
    state.counters["empty_ms"] = emptyWall / runs;
    state.counters["app_ms"] = appWall / runs;
    state.counters["wall_ratio"] = appWall / emptyWall;
    state.counters["empty_cpu_ms"] = emptyCpu / runs;
    state.counters["app_cpu_ms"] = appCpu / runs;
    state.counters["cpu_ratio"] = appCpu / emptyCpu;
    // Wall time to the first frame alone, without either program's exit.
    state.counters["empty_frame_ms"] = emptyFrame / runs;
    state.counters["app_frame_ms"] = appFrame / runs;
    state.counters["frame_ratio"] = appFrame / emptyFrame;
    state.SetLabel(QFileInfo(app.path).fileName().toStdString() + " " + app.arguments.join(' ').toStdString()
        + " on " + platformName().toStdString());
}
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--child=empty") == 0)
            return runEmptyChild(argc, argv);
        if (std::strcmp(argv[i], "--child=host") == 0)
            return runHostChild(argc, argv);
    }
    selfPath = QString::fromLocal8Bit(argv[0]);
    {
        // QProcess needs an application object for its bookkeeping.
        int qtArgc = 1;
        QCoreApplication core(qtArgc, argv);
        selfPath = QCoreApplication::applicationFilePath();
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    return 0;
}
