#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

// Shared by the fuzz targets: one application object for the whole run, the input as bytes and
// as text, and a check that aborts (libFuzzer then keeps the input) when a property fails.
namespace velomi::fuzz {

inline void startApplication()
{
    static int argc = 1;
    static char name[] = "velomi-fuzz";
    static char* argv[] = { name, nullptr };
    static QCoreApplication application(argc, argv);
}

// A folder for files a target writes, removed at exit.
inline QString scratchDirectory()
{
    static QTemporaryDir directory;
    return directory.path();
}

inline QByteArray bytesOf(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

inline QString textOf(const uint8_t* data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// UTF-8 after a first byte with its low bit clear, else raw UTF-16: text read from UTF-8 never
// holds a lone surrogate, and the app's text fields can.
inline QString textOfEitherEncoding(const uint8_t* data, size_t size)
{
    if (size == 0)
        return {};
    if ((data[0] & 1) == 0)
        return textOf(data + 1, size - 1);
    QString text(static_cast<qsizetype>((size - 1) / 2), Qt::Uninitialized);
    memcpy(text.data(), data + 1, static_cast<size_t>(text.size()) * sizeof(QChar));
    return text;
}

#define VELOMI_FUZZ_CHECK(condition)                                                                         \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            fprintf(stderr, "property failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__);                \
            abort();                                                                                         \
        }                                                                                                    \
    } while (false)

} // namespace velomi::fuzz
