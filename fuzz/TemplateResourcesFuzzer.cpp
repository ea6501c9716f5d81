/*
 * Fuzzes the template resource reader. Each input is written as fuzzed.json in the scratch
 * directory and read back as keys. When that succeeds, the keys are written under a messages array
 * as rewritten.json and must read back equal. The texts read from the fuzzed file must then match
 * the keys in count.
 */
#include "fuzz/FuzzSupport.h"
#include "library/TemplateResources.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace velomi;

namespace {

const TemplateResources& resources()
{
    // Built on first call and reused for every input; it reads from the same scratch directory
    // that writeResource writes into.
    static const TemplateResources scratch(fuzz::scratchDirectory());
    return scratch;
}

void writeResource(const QString& name, const QByteArray& bytes)
{
    QFile file(QDir(fuzz::scratchDirectory()).filePath(name + QStringLiteral(".json")));
    VELOMI_FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    writeResource(QStringLiteral("fuzzed"), fuzz::bytesOf(data, size));
    const auto keys = resources().readKeys(QStringLiteral("fuzzed"));
    if (!keys)
        return 0;
    // What was read, written back as a category, reads back the same.
    writeResource(QStringLiteral("rewritten"),
        QJsonDocument(QJsonObject { { "messages", QJsonArray::fromStringList(*keys) } }).toJson());
    VELOMI_FUZZ_CHECK(resources().readKeys(QStringLiteral("rewritten")) == keys);
    const auto texts = resources().texts(QStringLiteral("fuzzed"));
    VELOMI_FUZZ_CHECK(texts && texts->size() == keys->size());
    return 0;
}
