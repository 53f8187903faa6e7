// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimeSource.h"

#include <time.h>

#include <ctime>

namespace tallyclock {

namespace {

std::int64_t millisOf(clockid_t clock) {
    // Zeroed, so a clock id the system refuses comes out as 0.
    timespec now{};
    ::clock_gettime(clock, &now);
    // Seconds are widened before multiplying; the division drops part milliseconds: 5 s and
    // 1999999 ns give 5001.
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace

Instant SystemTimeSource::now() const {
    return static_cast<Instant>(std::time(nullptr));
}

std::int64_t SystemTimeSource::wallMillis() const {
    return millisOf(CLOCK_REALTIME);
}

std::int64_t SystemTimeSource::monotonicMillis() const {
    return millisOf(CLOCK_MONOTONIC);
}

std::int64_t SystemTimeSource::boottimeMillis() const {
    // CLOCK_BOOTTIME is Linux-specific, not POSIX, so a port needs another source here.
    return millisOf(CLOCK_BOOTTIME);
}

}  // namespace tallyclock
