// SPDX-License-Identifier: GPL-3.0-or-later
// What starting a command alarm's program costs the launching thread, in a
// process of the window program's size: the time spawnDetached takes from
// the call to the program's exec (both launch paths return once the program
// has been executed), while other threads keep touching their memory.
// Its floor: one posix_spawn of the same program (it too returns after the
// exec), which leaves the program our child to reap.
//   launch_cost_probe [resident MiB] [launches] [floor]
// Prints "launch_us N" lines, one per launch, in microseconds.
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/ProcessLauncher.h"

extern char** environ;

namespace {

// The child to reap once the time is taken; 0 when it could not be started.
pid_t spawnFloor(const std::string& program, std::string argument) {
    std::string name = program;
    char* argv[] = {name.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return 0;
    return child;
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t mib = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100;
    const int launches = argc > 2 ? std::atoi(argv[2]) : 50;
    const bool floor = argc > 3 && std::strcmp(argv[3], "floor") == 0;
    // Resident, written memory: a fork copies the page tables that map it.
    const std::size_t bytes = mib << 20;
    auto* memory = static_cast<char*>(
        ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    if (memory == MAP_FAILED) {
        std::perror("mmap");
        return 1;
    }
    std::memset(memory, 1, bytes);
    // A thread that writes now and then, as the user-interface thread does.
    std::atomic<bool> done{false};
    std::thread writer([&] {
        std::size_t at = 0;
        while (!done.load()) {
            memory[at] = static_cast<char>(memory[at] + 1);
            at = (at + 4096 * 97) % bytes;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    const std::string program = "/bin/true";
    int failures = 0;
    for (int i = 0; i < launches; ++i) {
        const auto before = std::chrono::steady_clock::now();
        const pid_t floorChild = floor ? spawnFloor(program, std::to_string(i)) : 0;
        const bool started =
            floor ? floorChild > 0 : tallyclock::spawnDetached({program, std::to_string(i)});
        const auto took = std::chrono::steady_clock::now() - before;
        if (floorChild > 0)
            ::waitpid(floorChild, nullptr, 0);
        failures += started ? 0 : 1;
        std::printf("launch_us %lld\n",
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::microseconds>(took).count()));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    done = true;
    writer.join();
    ::munmap(memory, bytes);
    return failures == 0 ? 0 : 1;
}
