// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProfileLocation.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace tallyclock {

namespace {

// Chooses the profile's path from the program's own path, the environment and the user's home. An
// existing profile beside the program wins, otherwise the path lies in the configuration folder.
// The public functions fill different fields of ProfileSearch, and an empty field passes the
// choice on to the next candidate.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// An unset HOME and an empty one look alike here, and both lead to the password database. The
// result may still be empty.
std::string homeFolder() {
    std::string home = environment("HOME");
    if (home.empty())
        if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir)
            home = user->pw_dir;
    return home;
}

}  // namespace

std::string withExtension(const std::string& path, const std::string& extension) {
    std::filesystem::path p(path);
    p.replace_extension(extension);
    return p.string();
}

namespace {

std::string configFolderProfile(const ProfileSearch& search) {
    std::filesystem::path config;
    if (!search.xdgConfigHome.empty() && search.xdgConfigHome.front() == '/')
        config = search.xdgConfigHome;
    else if (!search.home.empty())
        config = std::filesystem::path(search.home) / ".config";
    else
        config = ".";
    return (config / "tallyclock" / "tallyclock.ini").string();
}

// The command and the window program it starts ("<name>-gui") share the one
// portable profile "<name>.ini", whichever of the two the user runs.
std::string commandPath(const std::string& executable) {
    static constexpr std::string_view kWindowSuffix = "-gui";
    const std::filesystem::path p(executable);
    const std::string name = p.filename().string();
    // The strict comparison keeps a program named just "-gui" from ending up with an empty name.
    // /opt/tallyclock-gui becomes /opt/tallyclock, whose profile is /opt/tallyclock.ini.
    if (name.size() > kWindowSuffix.size() && name.ends_with(kWindowSuffix))
        return (p.parent_path() / name.substr(0, name.size() - kWindowSuffix.size())).string();
    return executable;
}

}  // namespace

std::string profilePathFor(const ProfileSearch& search) {
    if (!search.executable.empty()) {
        std::string beside = withExtension(commandPath(search.executable), ".ini");
        std::error_code ec;
        if (std::filesystem::is_regular_file(beside, ec))
            return beside;
    }
    return configFolderProfile(search);
}

std::string configProfilePath() {
    return configFolderProfile({std::string(), environment("XDG_CONFIG_HOME"), homeFolder()});
}

std::string homeConfigProfilePath() {
    return configFolderProfile({std::string(), std::string(), homeFolder()});
}

std::string defaultProfilePath() {
    std::error_code ec;
    // Linux keeps this link to the running executable. If it cannot be read, the path stays empty
    // and only the configuration folder is considered.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return profilePathFor(
        {ec ? std::string() : exe.string(), environment("XDG_CONFIG_HOME"), homeFolder()});
}

}  // namespace tallyclock
