#pragma once

#include <QFunctionPointer>

namespace velomi {

// A module of the program's own: a shared library it opens at run time, so that starting it loads
// neither the module nor what the module links. Installed in lib/velomi beside the program's bin
// folder; in a build, in the build's top folder, beside the program (tests and benchmarks run from
// folders of their own).
//
// The entry function `entry` of module `fileName`, the module kept open for the life of the
// process; nullptr when it cannot be opened, said on standard error. Any thread may call it.
QFunctionPointer programModuleEntry(const char* fileName, const char* entry);

// The table that a module's entry function returns, or nullptr as above.
template <typename Table> const Table* programModuleTable(const char* fileName, const char* entry)
{
    using Entry = const Table* (*)();
    const auto function = reinterpret_cast<Entry>(programModuleEntry(fileName, entry));
    return function ? function() : nullptr;
}

} // namespace velomi
