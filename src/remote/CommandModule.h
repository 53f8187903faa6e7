// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The command's half that needs Qt: the answers to the command line and the
// talk to a running instance. It lies in a module of its own, so that a plain
// start of the command becomes the window program without loading Qt twice.

extern "C" {

struct TallyclockCommandModule {
    int version;
    // Answers the command line, or carries it to the running instance.
    // Returns the exit code, or -1 when the window program is to start; then
    // *profile is the profile it is to use (the module's storage, kept until
    // the next call).
    int (*run)(int argc, char** argv, const char** profile);
};

}  // extern "C"

namespace tallyclock::remote {

inline constexpr int kCommandModuleVersion = 1;
inline constexpr const char* kCommandModuleFile = "tallyclock-command.so";
inline constexpr const char* kCommandModuleEntry = "tallyclock_command_module";

}  // namespace tallyclock::remote
