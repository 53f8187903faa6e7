// SPDX-License-Identifier: GPL-3.0-or-later
#include "TickSchedule.h"

#include <algorithm>

namespace tallyclock {

namespace {

// The wall clock may run a little fast against the steady one (time being
// slewed): wake this much early rather than a whole interval late. Waking
// early costs one tick that sees the old second.
constexpr std::int64_t kEarlyMs = 2;
constexpr std::int64_t kSecondMs = 1000;

}  // namespace

void TickSchedule::begin(std::int64_t intervalMs) {
    intervalMs_ = std::max<std::int64_t>(intervalMs, 1);
    gridStart_ = clock_.monotonicMillis();
}

std::int64_t TickSchedule::msToNextGridPoint() const {
    const std::int64_t since = std::max<std::int64_t>(clock_.monotonicMillis() - gridStart_, 0);
    return intervalMs_ - since % intervalMs_;
}

std::int64_t TickSchedule::msToNextTick(Instant seen) const {
    const std::int64_t toGrid = msToNextGridPoint();
    // A second is never longer than this on the steady clock; a wall clock
    // set back since the tick is seen within it.
    const std::int64_t toNewSecond =
        std::min((seen + 1) * kSecondMs - clock_.wallMillis(), kSecondMs) - kEarlyMs;
    if (toNewSecond <= toGrid)
        return toGrid;
    const std::int64_t steps = (toNewSecond - toGrid + intervalMs_ - 1) / intervalMs_;
    return toGrid + steps * intervalMs_;
}

}  // namespace tallyclock
