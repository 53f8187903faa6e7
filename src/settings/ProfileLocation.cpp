// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProfileLocation.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace tallyclock {

std::string withExtension(const std::string& path, const std::string& extension) {
    std::filesystem::path p(path);
    p.replace_extension(extension);
    return p.string();
}

std::string defaultProfilePath() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && !exe.empty()) {
        std::string beside = withExtension(exe.string(), ".ini");
        std::string folder = exe.parent_path().string();
        if (std::filesystem::exists(beside, ec) || ::access(folder.c_str(), W_OK) == 0)
            return beside;
    }
    std::filesystem::path config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
        config = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        config = std::filesystem::path(home) / ".config";
    } else if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) {
        config = std::filesystem::path(user->pw_dir) / ".config";
    } else {
        config = ".";
    }
    return (config / "tallyclock" / "tallyclock.ini").string();
}

}  // namespace tallyclock
