// SPDX-License-Identifier: GPL-3.0-or-later
#include "TickGap.h"

#include <cstdlib>

namespace tallyclock {

namespace {

// A tick that sees the second after next still catches the second between
// them (an alarm is due at its second and the one after).
constexpr Instant kToleranceSeconds = 2;
// The boot clock ahead of the monotonic one by more than this: a suspend.
constexpr std::int64_t kSleptMillis = 1000;
// The wall clock off the monotonic one by more than this: the clock was set.
// The wall clock counts whole seconds, so it may be off by almost one.
constexpr std::int64_t kClockSetMillis = 2000;

}  // namespace

GapKind GapDetector::observe(const TimeSource& clock) {
    const Instant wall = clock.now();
    const std::int64_t monotonic = clock.monotonicMillis();
    const std::int64_t boottime = clock.boottimeMillis();
    GapKind kind = GapKind::None;
    if (seen_) {
        const Instant wallDelta = wall - wall_;
        const std::int64_t monotonicDelta = monotonic - monotonic_;
        const std::int64_t slept = (boottime - boottime_) - monotonicDelta;
        if (wallDelta > kToleranceSeconds || wallDelta < 0) {
            if (slept > kSleptMillis) {
                kind = GapKind::Suspend;
            } else if (std::llabs(wallDelta * 1000 - monotonicDelta) > kClockSetMillis) {
                kind = GapKind::ClockChange;
            } else {
                kind = GapKind::LateTick;
            }
        }
    }
    seen_ = true;
    wall_ = wall;
    monotonic_ = monotonic;
    boottime_ = boottime;
    return kind;
}

}  // namespace tallyclock
