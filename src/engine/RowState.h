// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace tallyclock {

// A row counts as running when its state is above 0.
enum class RowState : std::int8_t {
    Idle = -1,  // set at start-up; behaves like Stopped
    Stopped = 0,
    Running = 1,          // a clock, or a start or end at a time of day; cannot pause
    RunningPausable = 2,  // counted from the moment of Start
    Paused = 3,
};

}  // namespace tallyclock
