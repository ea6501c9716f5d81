#include "send/PhoneNumberModule.h"

#include <QFileInfo>
#include <QLibrary>
#include <QStringList>
#include <cstdio>

namespace velomi {

namespace {

// Installed beside the program's lib/ folder; in a build, beside the program or where the build
// put it (for the tests and benchmarks in folders of their own).
QStringList candidatePaths()
{
    const QString file = QString::fromLatin1(kPhoneNumberModuleFile);
    const QString programFolder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    QStringList paths { programFolder + QStringLiteral("/../lib/velomi/") + file, programFolder + u'/' + file };
#ifdef VELOMI_PHONE_NUMBER_MODULE_BUILD_PATH
    paths.append(QStringLiteral(VELOMI_PHONE_NUMBER_MODULE_BUILD_PATH));
#endif
    return paths;
}

const PhoneNumberModule* openModule()
{
    using Entry = const PhoneNumberModule* (*)();
    // Kept open for the life of the process: its functions may be called until the end.
    static QLibrary library;
    QString error;
    for (const QString& path : candidatePaths()) {
        if (!QFileInfo::exists(path))
            continue;
        library.setFileName(path);
        if (const auto entry = reinterpret_cast<Entry>(library.resolve(kPhoneNumberModuleEntry)))
            return entry();
        error = library.errorString();
    }
    std::fprintf(stderr, "velomi: the phone-number module %s could not be opened (%s); numbers cannot be read\n",
        kPhoneNumberModuleFile, error.isEmpty() ? "not found" : qPrintable(error));
    return nullptr;
}

} // namespace

const PhoneNumberModule* phoneNumberModule()
{
    static const PhoneNumberModule* const module = openModule();
    return module;
}

} // namespace velomi
