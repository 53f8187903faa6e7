// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into a private speech-dispatcher and its output modules: notes
// the monotonic time (ns) whenever samples reach libao, one line each in the
// file that TALLYCLOCK_AO_STAMP names, then plays them as libao would.
#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void stamp() {
    const char* path = std::getenv("TALLYCLOCK_AO_STAMP");
    if (!path)
        return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[32];
    const int length =
        std::snprintf(line, sizeof line, "%lld\n",
                      static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    if (write(fd, line, static_cast<std::size_t>(length)) < 0) {
        // Nothing to do: a lost stamp only makes the benchmark wait longer.
    }
    close(fd);
}

}  // namespace

// libao's ao_play(ao_device*, char*, uint_32).
extern "C" __attribute__((visibility("default"))) int ao_play(void* device, char* samples,
                                                              std::uint32_t bytes) {
    using Play = int (*)(void*, char*, std::uint32_t);
    static const Play real = reinterpret_cast<Play>(dlsym(RTLD_NEXT, "ao_play"));
    if (bytes > 0)
        stamp();
    return real ? real(device, samples, bytes) : 0;
}
