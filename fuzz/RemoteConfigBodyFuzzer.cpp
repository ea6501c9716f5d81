/*
 * Decodes an arbitrary server answer body, which must yield exactly one of values or an error.
 * Decoded values are stored and activated through a store, which must then report each key's bool
 * and string as the JSON gives them. A second store opened on the same file must report them the
 * same way without being activated.
 */
#include "fuzz/FuzzSupport.h"
#include "services/RemoteConfigFetcher.h"
#include "services/RemoteConfigValues.h"

#include <QDir>
#include <QJsonDocument>

using namespace velomi;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startApplication();
    return 0;
}

// The input is a configuration server's answer body.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto outcome = RemoteConfigFetcher::decodeBody(fuzz::bytesOf(data, size));
    VELOMI_FUZZ_CHECK(outcome.values.has_value() == outcome.error.isEmpty());
    if (!outcome.values)
        return 0;
    const QJsonObject& values = *outcome.values;

    // Kept on disk, the values come back as the next launch's active values.
    const QString path = QDir(fuzz::scratchDirectory()).filePath(QStringLiteral("remote-config.json"));
    // Removes the file left by the previous input, so the store starts from nothing.
    QFile::remove(path);
    {
        RemoteConfigValues fetched(path);
        // For any values that decode, the check requires storeFetched to return a false value.
        VELOMI_FUZZ_CHECK(!fetched.storeFetched(values));
        fetched.activate();
        for (auto it = values.begin(); it != values.end(); ++it) {
            // boolValue is true only for a JSON true. stringValue equals the text only for a JSON
            // string and is empty for every other type.
            VELOMI_FUZZ_CHECK(fetched.boolValue(it.key()) == (it->isBool() && it->toBool()));
            VELOMI_FUZZ_CHECK(fetched.stringValue(it.key()) == (it->isString() ? it->toString() : QString()));
        }
    }
    // Opened after the first store is destroyed, and with no call to activate.
    RemoteConfigValues nextLaunch(path);
    for (auto it = values.begin(); it != values.end(); ++it) {
        VELOMI_FUZZ_CHECK(nextLaunch.boolValue(it.key()) == (it->isBool() && it->toBool()));
        VELOMI_FUZZ_CHECK(nextLaunch.stringValue(it.key()) == (it->isString() ? it->toString() : QString()));
    }
    return 0;
}
