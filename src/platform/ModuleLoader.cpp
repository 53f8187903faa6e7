// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ModuleLoader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/ModuleFolders.h"

namespace tallyclock {

namespace {

// Finds the folder of the program's modules and opens a module from it with dlopen.
// openModuleEntry asks moduleFolder, which prefers the environment and otherwise tries folders
// relative to the executable behind /proc/self/exe. An empty folder means none was found, and
// openModuleEntry then returns null.
std::filesystem::path programFolder() {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : exe.parent_path();
}

}  // namespace

std::string moduleFolder() {
    // Set but empty still counts as chosen: the installed folders are not tried.
    if (const char* chosen = std::getenv("TALLYCLOCK_MODULE_DIR"))
        return chosen;
    const std::filesystem::path program = programFolder();
    if (program.empty())
        return {};
    for (const char* relative : {kModulesFromCommand, kModulesFromWindowProgram}) {
        std::error_code error;
        const std::filesystem::path installed = program / relative;
        if (std::filesystem::is_directory(installed, error))
            return installed.lexically_normal().string();
    }
    return {};
}

void* openModuleEntry(const char* fileName, const char* entry) {
    const std::string folder = moduleFolder();
    // A bare file name would make dlopen search the system's library path.
    if (folder.empty())
        return nullptr;
    const std::string path = (std::filesystem::path(folder) / fileName).string();
    // RTLD_NOW resolves the module's undefined symbols here, so a missing function gives null now
    // instead of ending the process at a later call.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
        return nullptr;
    void* symbol = dlsym(module, entry);
    if (symbol == nullptr)
        dlclose(module);
    return symbol;
}

}  // namespace tallyclock
