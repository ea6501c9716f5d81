/*
 * Writes each input as the preferences file and reads every key back through a store. It then
 * increments one counter, which causes a write, and reopens the folder with a second store. Every
 * key taken from the input must read back as before, except the counter.
 */
#include "fuzz/FuzzSupport.h"
#include "platform/foundation/Preferences.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

using namespace velomi;

namespace {

// Every key read through every typed getter.
QJsonObject everything(const Preferences& preferences, const QStringList& keys)
{
    // Only object(key) is recorded for comparison. The typed getters are called just to run them
    // on every value.
    QJsonObject seen;
    for (const QString& key : keys) {
        seen.insert(key, preferences.object(key));
        (void)preferences.string(key);
        (void)preferences.stringArray(key);
        (void)preferences.integer(key);
        (void)preferences.doubleValue(key);
        (void)preferences.boolean(key);
    }
    return seen;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startApplication();
    return 0;
}

// The input is the preferences file as the store finds it at start-up.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Removes the previous input's files, hidden ones included, so each run starts from this
    // input's file alone.
    QDir folder(fuzz::scratchDirectory());
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
        folder.remove(name);
    {
        // The block closes the file before any store opens the folder.
        QFile file(folder.filePath(QString::fromLatin1(Preferences::kFileName)));
        VELOMI_FUZZ_CHECK(file.open(QIODevice::WriteOnly));
        file.write(fuzz::bytesOf(data, size));
    }
    // Input that is not a JSON object yields no keys, and then the comparison below checks
    // nothing.
    const QStringList keys = QJsonDocument::fromJson(fuzz::bytesOf(data, size)).object().keys();

    QJsonObject before;
    {
        // This store is destroyed at the end of the block, before the second store opens the same
        // folder.
        Preferences preferences(folder.path());
        before = everything(preferences, keys);
        // A write keeps every other value as it was read.
        preferences.incrementCounter(QStringLiteral("fuzz.counter"), 7);
    }
    Preferences reread(folder.path());
    const QJsonObject after = everything(reread, keys);
    for (const QString& key : keys) {
        // The counter key is skipped because the increment is expected to change it.
        if (key != QStringLiteral("fuzz.counter"))
            VELOMI_FUZZ_CHECK(after.value(key) == before.value(key));
    }
    return 0;
}
