/*
 * Finds a module file among a fixed list of folders and resolves one entry symbol from it. The
 * candidates are tried in order, and the first one that exists and resolves wins.
 */
#include "platform/foundation/ProgramModule.h"

#include <QFileInfo>
#include <QLibrary>
#include <QStringList>
#include <cstdio>

namespace velomi {

QFunctionPointer programModuleEntry(const char* fileName, const char* entry)
{
    const QString file = QString::fromLatin1(fileName);
    // On Linux /proc/self/exe names the running executable; canonicalPath gives its folder with
    // links resolved.
    const QString programFolder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    QStringList paths { programFolder + QStringLiteral("/../lib/velomi/") + file,
        programFolder + u'/' + file };
#ifdef VELOMI_MODULE_BUILD_FOLDER
    paths.append(QStringLiteral(VELOMI_MODULE_BUILD_FOLDER "/") + file);
#endif
    QString error = QStringLiteral("not found");
    for (const QString& path : paths) {
        if (!QFileInfo::exists(path))
            continue;
        // Never unloaded: what it made may be in use until the process ends.
        QLibrary library(path);
        if (const QFunctionPointer function = library.resolve(entry))
            return function;
        // Only the last failure is kept, so "not found" is reported only when no candidate file
        // existed.
        error = library.errorString();
    }
    std::fprintf(stderr, "velomi: the module %s could not be opened (%s)\n", fileName, qPrintable(error));
    return nullptr;
}

} // namespace velomi
