// SPDX-License-Identifier: GPL-3.0-or-later
// The command "tallyclock": a plain start becomes the window program at once,
// without Qt; any other command line is answered by the command's module
// (remote/CommandModule.h), which talks to a running instance with nothing
// but QtCore and QtDBus, and the window program starts only when there is none.
// Without the module the window program answers the command line itself.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ModuleLoader.h"
#include "remote/CommandModule.h"
#include "settings/ProfileLocation.h"

namespace {

// Beside the command, with "-gui" added to its name (a build tree, a portable
// copy, an install under any prefix), else where the build installs it.
std::string windowProgramPath() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const auto beside = self.parent_path() / (self.filename().string() + "-gui");
        if (::access(beside.c_str(), X_OK) == 0)
            return beside.string();
    }
    return TALLYCLOCK_WINDOW_PROGRAM;
}

// Becomes the window program with these arguments (the program's name
// first, null at the end).
int becomeWindowProgram(char** arguments) {
    const std::string program = windowProgramPath();
    ::execv(program.c_str(), arguments);
    std::perror(("tallyclock: " + program).c_str());
    return 1;
}

// Becomes the window program, with this command line and the profile.
int startWindowProgram(int argc, char** argv, const std::string& profile) {
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i)
        words.emplace_back(argv[i]);
    words.emplace_back("--profile");
    words.push_back(profile);
    std::vector<char*> execArguments;
    execArguments.push_back(argv[0]);
    for (std::string& word : words)
        execArguments.push_back(word.data());
    execArguments.push_back(nullptr);
    return becomeWindowProgram(execArguments.data());
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tallyclock;
    // A plain start (the desktop's launcher) has nothing to answer here: the
    // window program asks a running instance to show itself as this command
    // would, so it starts at once, without Qt and the bus started twice.
    if (argc <= 1)
        return startWindowProgram(argc, argv, defaultProfilePath());
    const auto* module = openModuleTable<TallyclockCommandModule>(
        remote::kCommandModuleFile, remote::kCommandModuleEntry, remote::kCommandModuleVersion);
    // Without it (a portable copy without the module folder) the window
    // program answers the same command line, only with more to load.
    if (module == nullptr)
        return becomeWindowProgram(argv);
    const char* profile = nullptr;
    if (const int code = module->run(argc, argv, &profile); code >= 0 || profile == nullptr)
        return code >= 0 ? code : 1;
    // No instance: the window program starts on the same profile and applies
    // the verbs itself.
    return startWindowProgram(argc, argv, profile);
}
