// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ModuleLoader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/ModuleFolders.h"

namespace tallyclock {

namespace {

// Finds the folder that holds the program's modules and resolves entry points in them. The running
// executable's own link anchors the installed location, so the working directory plays no part in
// finding the executable.
std::filesystem::path programFolder() {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : exe.parent_path();
}

}  // namespace

std::string moduleFolder() {
    if (const char* chosen = std::getenv("TALLYCLOCK_MODULE_DIR"))
        return chosen;
    std::error_code error;
    const std::filesystem::path installed = programFolder() / kInstalledModuleFolder;
    if (std::filesystem::is_directory(installed, error))
        return installed.lexically_normal().string();
    return kBuildModuleFolder;
}

void* openModuleEntry(const char* fileName, const char* entry) {
    const std::string path = (std::filesystem::path(moduleFolder()) / fileName).string();
    // RTLD_NOW makes an unresolved function fail here, not at its first call.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
        return nullptr;
    void* symbol = dlsym(module, entry);
    // Closed only on failure: the returned address needs the module to stay mapped.
    if (symbol == nullptr)
        dlclose(module);
    return symbol;
}

}  // namespace tallyclock
