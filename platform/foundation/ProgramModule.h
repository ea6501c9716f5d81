#pragma once

#include <QFunctionPointer>

namespace velomi {

// A module of the program's own: a shared library it opens at run time, so that starting it loads
// neither the module nor what the module links. Installed in lib/velomi beside the program's bin
// folder; in a build, beside the program or at `buildPath` (tests and benchmarks run from
// folders of their own).
//
// The entry function `entry` of module `fileName`, the module kept open for the life of the
// process; nullptr when it cannot be opened, said on standard error. Any thread may call it.
QFunctionPointer programModuleEntry(const char* fileName, const char* entry, const char* buildPath);

} // namespace velomi
