// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "TimeSource.h"

namespace tallyclock {

// When the tick timer fires while rows run. The ticks keep to a grid of the
// tick interval from the moment the ticking began, as a repeating timer's do.
// The rows show whole seconds and fire each alarm once per second, so a tick
// that can only see the second the last one saw changes nothing: the timer
// sleeps over those and wakes on the first grid point of the next second.
class TickSchedule {
  public:
    explicit TickSchedule(const TimeSource& clock) : clock_(clock) {}

    // The grid starts now; the first tick is one interval away.
    void begin(std::int64_t intervalMs);
    std::int64_t intervalMs() const { return intervalMs_; }
    // Milliseconds to the next grid point, in 1..interval: where a row that
    // began to run between ticks is first shown.
    std::int64_t msToNextGridPoint() const;
    // Milliseconds to the first grid point that may see a second after
    // `seen`, the second the last tick saw.
    std::int64_t msToNextTick(Instant seen) const;

  private:
    const TimeSource& clock_;
    std::int64_t intervalMs_ = 200;
    std::int64_t gridStart_ = 0;
};

}  // namespace tallyclock
