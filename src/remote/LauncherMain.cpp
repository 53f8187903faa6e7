// SPDX-License-Identifier: GPL-3.0-or-later
// The command "tallyclock": a plain start becomes the window program at once,
// without Qt; any other command line is answered by the command's module
// (remote/CommandModule.h), which talks to a running instance with nothing
// but QtCore and QtDBus, and the window program starts only when there is none.
// Without the module the window program answers the command line itself.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ModuleLoader.h"
#include "remote/CommandModule.h"
#include "settings/ProfileLocation.h"
#include "settings/SettingsStore.h"
#include "settings/TimerSettingStore.h"

namespace {

// The command's name with "-gui": beside the command (the build tree, a
// portable copy), else in the private folder relative to the command (an
// install under any prefix), else in the configured install's folder.
std::string windowProgramPath() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::string name = (ec ? std::string("tallyclock") : self.filename().string()) + "-gui";
    if (!ec) {
        for (const auto& candidate :
             {self.parent_path() / name,
              (self.parent_path() / TALLYCLOCK_WINDOW_PROGRAM_FROM_COMMAND / name)
                  .lexically_normal()})
            if (::access(candidate.c_str(), X_OK) == 0)
                return candidate.string();
    }
    return (std::filesystem::path(TALLYCLOCK_WINDOW_PROGRAM_DIR) / name).string();
}

// Becomes the window program with these arguments (the program's name
// first, null at the end).
int becomeWindowProgram(char** arguments) {
    const std::string program = windowProgramPath();
    ::execv(program.c_str(), arguments);
    std::perror(("tallyclock: " + program).c_str());
    return 1;
}

// The command line asks to return at once; the rest of it is checked by
// the module or the window program.
bool detached(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--detach")
            return true;
    return false;
}

// Starts the window program on its own, in a session of its own, and waits
// only until it has carried the verbs out: it writes the outcome ('0' or '1')
// to the descriptor named in TALLYCLOCK_STARTED_FD. Its standard output goes
// nowhere, so that a script reading ours is not held until it ends.
int startInBackground(char** arguments) {
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        std::perror("tallyclock");
        return 1;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        std::perror("tallyclock");
        return 1;
    }
    if (child == 0) {
        ::close(report[0]);
        ::setsid();
        // Only the report's end stays open across the exec.
        const int writeEnd = ::dup(report[1]);
        const std::string fd = std::to_string(writeEnd);
        ::setenv("TALLYCLOCK_STARTED_FD", fd.c_str(), 1);
        if (const int nowhere = ::open("/dev/null", O_RDWR | O_CLOEXEC); nowhere >= 0) {
            ::dup2(nowhere, STDIN_FILENO);
            ::dup2(nowhere, STDOUT_FILENO);
        }
        becomeWindowProgram(arguments);
        ::_exit(1);
    }
    ::close(report[1]);
    char outcome = 0;
    ssize_t got = 0;
    while ((got = ::read(report[0], &outcome, 1)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    if (got == 1)
        return outcome == '0' ? 0 : 1;
    // It ended before it got that far; it has said why.
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) != 0 ? WEXITSTATUS(status) : 1;
}

// Becomes the window program, with this command line and the profile; with
// --detach it is started in the background instead.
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
    return detached(argc, argv) ? startInBackground(execArguments.data())
                                : becomeWindowProgram(execArguments.data());
}

// For the shell completions: the setting names of the profile, a line each,
// read here without Qt, so a completion costs no more than a file read.
int printSettingNames(int argc, char** argv) {
    using namespace tallyclock;
    std::string profile = defaultProfilePath();
    if (argc == 4 && std::string_view(argv[2]) == "--profile")
        profile = argv[3];
    else if (argc != 2)
        return 2;
    const SettingsStore store(profile);
    for (const std::string& name : readSettingNames(store))
        std::printf("%s\n", name.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tallyclock;
    if (argc >= 2 && std::string_view(argv[1]) == "--setting-names")
        return printSettingNames(argc, argv);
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
        return detached(argc, argv) ? startInBackground(argv) : becomeWindowProgram(argv);
    const char* profile = nullptr;
    if (const int code = module->run(argc, argv, &profile); code >= 0 || profile == nullptr)
        return code >= 0 ? code : 1;
    // No instance: the window program starts on the same profile and applies
    // the verbs itself.
    return startWindowProgram(argc, argv, profile);
}
