// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "TimeSource.h"

namespace tallyclock {

// Why a tick came after a gap, that is after the wall clock moved forward by
// more than the one second of tolerance that catches a skipped second, or
// back.
enum class GapKind : std::int8_t {
    None,         // an ordinary tick
    Suspend,      // the machine slept
    ClockChange,  // the wall clock was set forward or back
    LateTick,     // the tick itself came late (a held-up program, a long interval)
    NotRunning,   // the program was not running (a row resumed at start-up)
};

struct TickGap {
    GapKind kind = GapKind::None;
    // How many seconds late the newest alarm passed in the gap may still
    // fire; 0 fires nothing late.
    std::int64_t lateLimit = 0;
};

// Watches the three clocks from tick to tick and says whether a tick comes
// after a gap, and of what kind.
class GapDetector {
  public:
    GapKind observe(const TimeSource& clock);
    // Forgets the last tick: the next one is never after a gap.
    void reset() { seen_ = false; }

  private:
    bool seen_ = false;
    Instant wall_ = 0;
    std::int64_t monotonic_ = 0;
    std::int64_t boottime_ = 0;
};

// The alarms of one row that a gap passed: their times as the row would have
// shown them, the oldest first, at most kShownLimit of them, and how many
// there were in all.
struct MissedAlarms {
    static constexpr std::size_t kShownLimit = 10;
    GapKind kind = GapKind::None;
    std::vector<std::string> shown;
    std::uint64_t total = 0;
    // The newest of them fired late.
    bool firedLate = false;
};

}  // namespace tallyclock
