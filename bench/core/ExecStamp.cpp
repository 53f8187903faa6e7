// SPDX-License-Identifier: GPL-3.0-or-later
// What timing_bench.py runs as an alarm's program and in its floors: writes
// the wall clock in nanoseconds at its start into the file it is given. A
// file's own mtime comes from the kernel's coarse clock, a tick (up to 4 ms)
// behind.
//   exec_stamp <file>
#include <cstdio>
#include <ctime>

int main(int argc, char** argv) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    if (argc < 2)
        return 2;
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr)
        return 1;
    std::fprintf(out, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    return std::fclose(out) == 0 ? 0 : 1;
}
