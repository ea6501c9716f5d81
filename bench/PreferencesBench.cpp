// bench-links: velomi_foundation Qt6::Core
//
// The preferences store with a file of saved messages from a quarter of a megabyte up to the
// size it still accepts (Preferences::kMaxFileBytes): opening it as a start does; one change as
// every setting makes, on the calling (GUI) thread; and one change waited for until it is on disk
// (read again under the lock, written whole, synced by the store's writer thread).
// Run: bench/bench_PreferencesBench

#include "platform/foundation/Preferences.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using velomi::Preferences;

// A preferences file of about `bytes`, nearly all of it saved messages of 200 characters.
void writeFileOfSize(const QString& folder, qint64 bytes)
{
    QJsonArray messages;
    const QString message = QString(190, u'm') + QStringLiteral(" %1");
    qint64 size = 0;
    for (int i = 0; size < bytes - 4096; ++i) {
        messages.append(message.arg(i));
        size += 200 + 12; // the text, its quotes, comma and indentation
    }
    QJsonObject object { { QStringLiteral("myVelomisKey"), messages }, { QStringLiteral("launches"), 1 } };
    QFile file(QDir(folder).filePath(QString::fromLatin1(Preferences::kFileName)));
    file.open(QIODevice::WriteOnly);
    file.write(QJsonDocument(object).toJson(QJsonDocument::Indented).left(Preferences::kMaxFileBytes));
}

void sizes(benchmark::internal::Benchmark* bench)
{
    for (const qint64 bytes : { qint64(256) * 1024, qint64(1024) * 1024, Preferences::kMaxFileBytes - 1024 })
        bench->Arg(bytes);
    bench->Unit(benchmark::kMillisecond);
}

void BM_OpenStore(benchmark::State& state)
{
    QTemporaryDir folder;
    writeFileOfSize(folder.path(), state.range(0));
    for (auto _ : state) {
        Preferences preferences(folder.path());
        benchmark::DoNotOptimize(preferences.contains(QStringLiteral("launches")));
    }
}
BENCHMARK(BM_OpenStore)->Apply(sizes);

// The store writes on its own thread only inside an application, as the app runs it.
void ensureApplication()
{
    static int argc = 1;
    static char name[] = "bench_PreferencesBench";
    static char* argv[] = { name, nullptr };
    static QCoreApplication application(argc, argv);
}

void BM_OneChange(benchmark::State& state)
{
    ensureApplication();
    QTemporaryDir folder;
    writeFileOfSize(folder.path(), state.range(0));
    Preferences preferences(folder.path());
    qint64 launches = 1;
    for (auto _ : state)
        preferences.setInteger(QStringLiteral("launches"), ++launches);
}
BENCHMARK(BM_OneChange)->Apply(sizes);

void BM_OneChangeWritten(benchmark::State& state)
{
    ensureApplication();
    QTemporaryDir folder;
    writeFileOfSize(folder.path(), state.range(0));
    Preferences preferences(folder.path());
    qint64 launches = 1;
    for (auto _ : state) {
        preferences.setInteger(QStringLiteral("launches"), ++launches);
        preferences.flush();
    }
}
BENCHMARK(BM_OneChangeWritten)->Apply(sizes);

} // namespace

BENCHMARK_MAIN();
