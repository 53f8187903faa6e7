// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace tallyclock {

// The folder of the program's own modules: TALLYCLOCK_MODULE_DIR when set
// (and then only that), else the installed folder found relative to the
// program; empty when there is none (a copy without its modules).
std::string moduleFolder();

// Opens a module of ours by file name and returns its entry point, or null
// when the module is not there, does not load or lacks the entry. The
// module stays loaded for the life of the process.
void* openModuleEntry(const char* fileName, const char* entry);

// Opens a module whose entry returns its table of functions, which begins
// with the interface's version; null when the module cannot be opened or is
// of another version.
template <typename Table>
const Table* openModuleTable(const char* fileName, const char* entry, int version) {
    using Entry = const Table* (*)();
    const auto tableOf = reinterpret_cast<Entry>(openModuleEntry(fileName, entry));
    const Table* table = tableOf != nullptr ? tableOf() : nullptr;
    return table != nullptr && table->version == version ? table : nullptr;
}

}  // namespace tallyclock
