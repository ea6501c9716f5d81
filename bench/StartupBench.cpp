// bench-links: velomi_host velomi_controllers velomi_ui Qt6::Gui
//
// Process start to first painted frame, offscreen: the app against an empty QRasterWindow
// program, as a ratio. The app is $VELOMI_APP, else the `velomi` next to the bench folder when it
// paints a frame, else this binary's own host-only child (a window with one plain screen).
// Run: QT_QPA_PLATFORM=offscreen bench/bench_StartupBench

#include "platform/controllers/ViewController.h"
#include "platform/host/ApplicationMain.h"
#include "platform/host/WindowApplicationDelegate.h"
#include "platform/ui/View.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QRasterWindow>

#include <cstdio>
#include <cstring>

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

// Milliseconds from starting the process to its exit after the first frame; -1 when it exited
// without painting one.
double timeToFirstFrame(const Program& program)
{
    QProcess process;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("VELOMI_EXIT_AFTER_FIRST_FRAME", "1");
    process.setProcessEnvironment(env);
    QElapsedTimer timer;
    timer.start();
    process.start(program.path, program.arguments);
    if (!process.waitForFinished(30000))
        return -1;
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    return process.readAllStandardOutput().contains(kFirstFrame) ? ms : -1;
}

Program appProgram()
{
    const QString fromEnv = qEnvironmentVariable("VELOMI_APP");
    const QString sibling = QFileInfo(selfPath).absolutePath() + "/../velomi";
    for (const QString& candidate : { fromEnv, sibling })
        if (!candidate.isEmpty() && QFileInfo(candidate).isExecutable() && timeToFirstFrame({ candidate, {} }) >= 0)
            return { candidate, { "--ui-testing" } };
    return { selfPath, { "--child=host" } };
}

void BM_StartupToFirstFrame(benchmark::State& state)
{
    const Program empty { selfPath, { "--child=empty" } };
    const Program app = appProgram();
    double emptyTotal = 0;
    double appTotal = 0;
    int runs = 0;
    for (auto _ : state) {
        // Interleaved, so drift in the machine's load hits both alike.
        const double e = timeToFirstFrame(empty);
        const double a = timeToFirstFrame(app);
        if (e < 0 || a < 0) {
            state.SkipWithError("a program exited without painting a frame");
            return;
        }
        emptyTotal += e;
        appTotal += a;
        ++runs;
        state.SetIterationTime((e + a) / 1000);
    }
    state.counters["empty_ms"] = emptyTotal / runs;
    state.counters["app_ms"] = appTotal / runs;
    state.counters["ratio"] = appTotal / emptyTotal;
    state.SetLabel(QFileInfo(app.path).fileName().toStdString() + " " + app.arguments.join(' ').toStdString());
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
