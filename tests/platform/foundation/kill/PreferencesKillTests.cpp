#include "platform/foundation/Preferences.h"
#include "tests/support/ForkAlone.h"
#include "tests/support/QtPrinters.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <iostream>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace velomi;

namespace {

// Under AddressSanitizer a fork copies the shadow memory's page tables and costs a hundred times
// more; fewer kills there keep the test within its time on two cores, and the plain build still
// runs them all.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif
constexpr int kTrials = kSanitized ? 60 : 300;
constexpr int kStepsPerTrial = 60;

// One step of the writer: four changes, each one a whole rewrite of the file. The values cover
// what the store keeps: a counter, a growing array, nested values and a large text.
void applyChange(QJsonObject& model, int step, int part)
{
    switch (part) {
    case 0:
        model.insert("counter", model.value("counter").toInteger() + 1);
        break;
    case 1: {
        QJsonArray list = model.value("list").toArray();
        if (list.size() >= 150)
            list = {};
        list.append(step);
        model.insert("list", list);
        break;
    }
    case 2:
        model.insert("nested",
            QJsonObject { { "step", step },
                { "inner",
                    QJsonObject { { "list", QJsonArray { step, QString(step % 7, u'x') } },
                        { "flag", step % 2 == 0 } } } });
        break;
    default:
        model.insert("text", QString(8000 + (step * 997) % 8000, QChar(u'a' + step % 26)));
        break;
    }
}

constexpr int kParts = 4;

// Whether `after` is one of the states the file may hold while the writer runs from `model`. The
// states are walked, not kept: a list of them would copy the whole large object at every change.
bool isAWrittenState(QJsonObject model, const QJsonObject& after)
{
    if (model == after)
        return true;
    for (int step = 1; step <= kStepsPerTrial; ++step) {
        for (int part = 0; part < kParts; ++part) {
            applyChange(model, step, part);
            if (model == after)
                return true;
        }
    }
    return false;
}

[[noreturn]] void runWriter(const QString& directory, const QJsonObject& found, int readyPipe)
{
    Preferences preferences(directory);
    QJsonObject model = found;
    const char ready = 1;
    (void)!write(readyPipe, &ready, 1);
    for (int step = 1; step <= kStepsPerTrial; ++step) {
        for (int part = 0; part < kParts; ++part) {
            const QStringList before = model.keys();
            applyChange(model, step, part);
            for (const QString& key : model.keys()) {
                if (!before.contains(key) || preferences.object(key) != model.value(key))
                    preferences.setValue(key, model.value(key));
            }
            // Each change waits for its write, so that kills land in writes, not after them.
            preferences.flush();
        }
    }
    _exit(0);
}

QStringList temporaryCopies(const QString& directory)
{
    return QDir(directory).entryList(
        { QStringLiteral("preferences.json.??????") }, QDir::Files | QDir::Hidden);
}

} // namespace

// A writer process is killed at random moments; the file must always hold one of the states it
// wrote whole, and a store that starts afterwards clears what the killed write left behind.
TEST(PreferencesKill, AKilledWriterLeavesAWholeFileAndNoTemporaryCopy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString filePath = QDir(dir.path()).filePath(QString::fromLatin1(Preferences::kFileName));
    {
        Preferences initial(dir.path());
        initial.setValue("counter", 0);
    }
    std::mt19937 random(20261212);
    // Up to a few writes' time; most kills land inside a write of the large text.
    std::uniform_int_distribution<int> delayMicroseconds(0, 2500);
    int copiesLeft = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        QFile file(filePath);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "trial " << trial;
        const QJsonObject found = QJsonDocument::fromJson(file.readAll()).object();
        file.close();

        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t writer = velomi::test::forkAlone();
        ASSERT_NE(writer, -1);
        if (writer == 0) {
            close(pipeEnds[0]);
            runWriter(dir.path(), found, pipeEnds[1]);
        }
        close(pipeEnds[1]);
        char ready = 0;
        ASSERT_EQ(read(pipeEnds[0], &ready, 1), 1) << "trial " << trial;
        close(pipeEnds[0]);
        usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        kill(writer, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);

        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "trial " << trial;
        QJsonParseError error;
        const QJsonDocument after = QJsonDocument::fromJson(file.readAll(), &error);
        file.close();
        ASSERT_EQ(error.error, QJsonParseError::NoError) << "trial " << trial << ": torn file";
        ASSERT_TRUE(isAWrittenState(found, after.object())) << "trial " << trial << ": not a written state";

        // The next start comes later than any write in progress could: age what was left.
        const QStringList copies = temporaryCopies(dir.path());
        copiesLeft += int(copies.size());
        for (const QString& name : copies) {
            QFile copy(QDir(dir.path()).filePath(name));
            ASSERT_TRUE(copy.open(QIODevice::ReadWrite));
            ASSERT_TRUE(copy.setFileTime(
                QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime));
        }
        Preferences restarted(dir.path());
        EXPECT_EQ(restarted.object("counter"), after.object().value("counter")) << "trial " << trial;
        ASSERT_EQ(temporaryCopies(dir.path()), QStringList()) << "trial " << trial;
    }
    // Where the save file writes to an unnamed file, a kill leaves nothing to clear.
    std::cout << "[ kill test ] " << kTrials << " kills, " << copiesLeft << " temporary copies cleared\n";
}
