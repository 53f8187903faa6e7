// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace tallyclock {

// The folder of the program's own modules: TALLYCLOCK_MODULE_DIR when set
// (and then only that), else the installed folder beside the program's
// libraries, else the build tree's.
std::string moduleFolder();

// Opens a module of ours by file name and returns its entry point, or null
// when the module is not there, does not load or lacks the entry. The
// module stays loaded for the life of the process.
void* openModuleEntry(const char* fileName, const char* entry);

}  // namespace tallyclock
