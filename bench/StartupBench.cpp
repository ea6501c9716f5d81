// bench-links: velomi_host velomi_controllers velomi_ui Qt6::Gui
//
// Process start to first painted frame: the app's normal launch beside its Widgets peer (the send
// form as a plain Qt Widgets program, bench/peer) and an empty QRasterWindow program, under the
// same platform plugin. Each program runs interleaved with the others, as a returning user
// (a stored calling code, consent answered, the caches of an earlier run) and as a first launch
// (nothing stored), and exits after its first frame. Figures are medians: wall time to the exit
// and to the first-frame line alone, CPU time (user and system) and peak resident size of the
// reaped child; with valgrind on the PATH, instructions of the whole process under callgrind,
// also at scale 2. The app is $VELOMI_APP, else the `velomi` next to the bench folder when it
// paints a frame, else this binary's own host-only child (a window with one plain screen).
// Preferences and caches go to fresh folders, never the user's.
// Run: bench/bench_StartupBench (offscreen), or under X: DISPLAY=:N QT_QPA_PLATFORM=xcb ...

#include "platform/controllers/ViewController.h"
#include "platform/host/ApplicationMain.h"
#include "platform/host/PlatformContext.h"
#include "platform/host/WindowApplicationDelegate.h"
#include "platform/ui/View.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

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
    return velomi::runApplication(argc, argv, [](const velomi::PlatformContext&) {
        return velomi::WindowApplicationDelegate::create([] {
            auto screen = velomi::ViewController::create();
            screen->view()->setBackgroundColor(velomi::Color::white());
            return screen;
        });
    });
}

QString selfPath;

struct Program {
    QString name;
    QString path;
    QStringList arguments;
};

QString platformName()
{
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    return platform.isEmpty() ? QStringLiteral("offscreen") : platform;
}

// The user a run starts as: folders for preferences and caches, and what is in them.
struct User {
    enum Kind { Returning, FirstLaunch };

    explicit User(Kind kind)
        : kind(kind)
    {
    }

    // Before each run: a first launch finds nothing; a returning user finds the preferences of
    // an earlier launch and keeps the caches of the runs before.
    void prepare() const
    {
        const QString preferences = config.path() + QStringLiteral("/velomi");
        QDir(preferences).removeRecursively();
        if (kind == FirstLaunch) {
            QDir(cache.path()).removeRecursively();
            QDir().mkpath(cache.path());
            return;
        }
        QDir().mkpath(preferences);
        QFile file(preferences + QStringLiteral("/preferences.json"));
        if (file.open(QIODevice::WriteOnly))
            file.write(R"({"defaultCountryCodeKey": "+49", "VelomiConsentAnswer": "personalized",
                "numberOfAppOpen": 1, "installedAppVersion": ")" VELOMI_BENCH_VERSION R"(",
                "lastSeenCustomTemplatesPopupVersion": ")" VELOMI_BENCH_VERSION R"("})");
    }

    Kind kind;
    QTemporaryDir config;
    QTemporaryDir cache;
};

std::vector<std::string> environmentFor(const User& user, double scale)
{
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text(*entry);
        const auto equals = text.find('=');
        if (equals != std::string::npos)
            variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    variables["QT_QPA_PLATFORM"] = platformName().toStdString();
    variables["VELOMI_EXIT_AFTER_FIRST_FRAME"] = "1";
    variables["XDG_CONFIG_HOME"] = user.config.path().toStdString();
    variables["XDG_CACHE_HOME"] = user.cache.path().toStdString();
    if (scale != 1)
        variables["QT_SCALE_FACTOR"] = QByteArray::number(scale).toStdString();
    std::vector<std::string> result;
    for (const auto& [name, value] : variables)
        result.push_back(name + '=' + value);
    return result;
}

struct Run {
    bool painted = false;
    double wallMs = 0; // to the exit
    double frameMs = 0; // to the moment its first-frame line was read
    double cpuMs = 0;
    double peakRssMb = 0;
    QByteArray errors;
};

// Starts `command` with `environment`, reads its output as it comes (so the frame's time leaves out
// the teardown that follows it) and reaps it with its own resource usage.
Run runProcess(const std::vector<std::string>& command, const std::vector<std::string>& environment)
{
    std::vector<char*> argv, envp;
    for (const auto& part : command)
        argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);
    for (const auto& part : environment)
        envp.push_back(const_cast<char*>(part.c_str()));
    envp.push_back(nullptr);
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    for (const int fd : { out[0], out[1], err[0], err[1] })
        posix_spawn_file_actions_addclose(&actions, fd);
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(err[1]);
    Run run;
    QByteArray output;
    if (spawned == 0) {
        pollfd fds[2] = { { out[0], POLLIN, 0 }, { err[0], POLLIN, 0 } };
        int open = 2;
        while (open > 0 && poll(fds, 2, 120000) > 0) {
            for (pollfd& fd : fds) {
                if (!(fd.revents & (POLLIN | POLLHUP)))
                    continue;
                char buffer[4096];
                const ssize_t count = read(fd.fd, buffer, sizeof buffer);
                if (count <= 0) {
                    fd.fd = -1;
                    --open;
                    continue;
                }
                (fd.fd == out[0] ? output : run.errors).append(buffer, count);
                if (fd.fd == out[0] && !run.painted && output.contains(kFirstFrame)) {
                    run.painted = true;
                    run.frameMs = double(timer.nsecsElapsed()) / 1e6;
                }
            }
        }
        int status = 0;
        rusage usage {};
        while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) { }
        run.wallMs = double(timer.nsecsElapsed()) / 1e6;
        run.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
            + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
        run.peakRssMb = usage.ru_maxrss / 1024.0;
        run.painted = run.painted && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    close(out[0]);
    close(err[0]);
    return run;
}

std::vector<std::string> commandOf(const Program& program)
{
    std::vector<std::string> command { program.path.toStdString() };
    for (const QString& argument : program.arguments)
        command.push_back(argument.toStdString());
    return command;
}

Run timeToFirstFrame(const Program& program, const User& user)
{
    user.prepare();
    return runProcess(commandOf(program), environmentFor(user, 1));
}

// Instructions of the whole process (every thread) to its exit after the first frame, in millions;
// nothing when valgrind is missing or the program painted no frame under it.
std::optional<double> instructionsToFirstFrame(const Program& program, const User& user, double scale)
{
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    if (valgrind.isEmpty())
        return std::nullopt;
    user.prepare();
    // A returning user's caches are those a normal run leaves.
    if (user.kind == User::Returning)
        runProcess(commandOf(program), environmentFor(user, scale));
    std::vector<std::string> command { valgrind.toStdString(), "--tool=callgrind",
        "--callgrind-out-file=/dev/null", "--trace-children=no" };
    for (const auto& part : commandOf(program))
        command.push_back(part);
    const Run run = runProcess(command, environmentFor(user, scale));
    if (!run.painted)
        return std::nullopt;
    const auto match
        = QRegularExpression(QStringLiteral(R"(Collected : (\d+))")).match(QString::fromLatin1(run.errors));
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toDouble() / 1e6;
}

Program appProgram()
{
    const QString fromEnv = qEnvironmentVariable("VELOMI_APP");
    const QString sibling = QFileInfo(selfPath).absolutePath() + "/../velomi";
    const User probe(User::FirstLaunch);
    for (const QString& candidate : { fromEnv, sibling })
        if (!candidate.isEmpty() && QFileInfo(candidate).isExecutable()
            && timeToFirstFrame({ {}, candidate, {} }, probe).painted)
            return { QStringLiteral("app"), QFileInfo(candidate).absoluteFilePath(), {} };
    return { QStringLiteral("app"), selfPath, { "--child=host" } };
}

std::vector<Program> programs()
{
    std::vector<Program> result { appProgram() };
    const QString peer = QFileInfo(selfPath).absolutePath() + QStringLiteral("/velomi_widgets_peer");
    if (QFileInfo(peer).isExecutable())
        result.push_back({ QStringLiteral("peer"), peer, {} });
    result.push_back({ QStringLiteral("empty"), selfPath, { "--child=empty" } });
    return result;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void reportRatios(benchmark::State& state, const std::string& figure, const std::map<QString, double>& values)
{
    for (const auto& [name, value] : values)
        state.counters[name.toStdString() + "_" + figure] = value;
    if (values.count(QStringLiteral("app")) && values.count(QStringLiteral("peer"))
        && values.at(QStringLiteral("peer")) > 0)
        state.counters[figure + "_vs_peer"]
            = values.at(QStringLiteral("app")) / values.at(QStringLiteral("peer"));
}

void BM_StartupToFirstFrame(benchmark::State& state, User::Kind kind)
{
    const std::vector<Program> all = programs();
    const User user(kind);
    std::map<QString, std::vector<double>> wall, frame, cpu, rss;
    for (auto _ : state) {
        double total = 0;
        // Interleaved, so drift in the machine's load hits every program alike.
        for (const Program& program : all) {
            const Run run = timeToFirstFrame(program, user);
            if (!run.painted) {
                const std::string why = (program.name + " exited without painting a frame: ").toStdString()
                    + run.errors.right(400).toStdString();
                state.SkipWithError(why.c_str());
                return;
            }
            wall[program.name].push_back(run.wallMs);
            frame[program.name].push_back(run.frameMs);
            cpu[program.name].push_back(run.cpuMs);
            rss[program.name].push_back(run.peakRssMb);
            total += run.wallMs;
        }
        state.SetIterationTime(total / 1000);
    }
    const auto medians = [](const std::map<QString, std::vector<double>>& samples) {
        std::map<QString, double> result;
        for (const auto& [name, values] : samples)
            result[name] = median(values);
        return result;
    };
    reportRatios(state, "ms", medians(wall));
    reportRatios(state, "frame_ms", medians(frame));
    reportRatios(state, "cpu_ms", medians(cpu));
    reportRatios(state, "rss_mb", medians(rss));
    state.SetLabel(QFileInfo(all.front().path).fileName().toStdString() + " "
        + all.front().arguments.join(' ').toStdString() + " on " + platformName().toStdString());
}
BENCHMARK_CAPTURE(BM_StartupToFirstFrame, returning, User::Returning)
    ->UseManualTime()
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartupToFirstFrame, first_launch, User::FirstLaunch)
    ->UseManualTime()
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);

void BM_StartupInstructions(benchmark::State& state, User::Kind kind, double scale)
{
    const std::vector<Program> all = programs();
    const User user(kind);
    std::map<QString, double> millions;
    for (auto _ : state) {
        for (const Program& program : all) {
            const auto count = instructionsToFirstFrame(program, user, scale);
            if (!count) {
                const std::string why
                    = ("no instruction count for " + program.name + " (valgrind missing?)").toStdString();
                state.SkipWithError(why.c_str());
                return;
            }
            millions[program.name] = *count;
        }
    }
    reportRatios(state, "Minstr", millions);
}
BENCHMARK_CAPTURE(BM_StartupInstructions, returning, User::Returning, 1.0)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_StartupInstructions, returning_scale2, User::Returning, 2.0)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_StartupInstructions, first_launch, User::FirstLaunch, 1.0)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--child=empty") == 0)
            return runEmptyChild(argc, argv);
        if (std::strcmp(argv[i], "--child=host") == 0)
            return runHostChild(argc, argv);
    }
    {
        // For QStandardPaths and the application's own path.
        int qtArgc = 1;
        QCoreApplication core(qtArgc, argv);
        selfPath = QCoreApplication::applicationFilePath();
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    return 0;
}
