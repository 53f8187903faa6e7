// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "engine/TickSchedule.h"
#include "engine/TimeSource.h"

namespace tallyclock::test {
namespace {

constexpr Instant kStart = 1781049600;  // 2026-06-10 00:00:00 UTC

struct Grid {
    std::int64_t intervalMs;
    std::int64_t startMs;  // where in its second the ticking began
};

// The wall-clock milliseconds of the ticks of a repeating timer that see a
// second the tick before did not: the only ones that change anything.
std::vector<std::int64_t> repeatingTimerTicks(const Grid& grid, std::int64_t spanMs) {
    std::vector<std::int64_t> useful;
    const std::int64_t begin = kStart * 1000 + grid.startMs;
    Instant seen = kStart;
    for (std::int64_t at = begin + grid.intervalMs; at <= begin + spanMs; at += grid.intervalMs) {
        const Instant second = at / 1000;
        if (useful.empty() || second != seen)
            useful.push_back(at);
        seen = second;
    }
    return useful;
}

// The schedule wakes on every tick of a repeating timer that sees a new
// second and sleeps over the others, for intervals that divide the second,
// that do not, and that are longer than it. The only other wakes lie a
// moment before a new second, in case the wall clock runs slow.
TEST(TickScheduleTest, WakesOnTheRepeatingTimersTicksThatSeeANewSecond) {
    const Grid grids[] = {{100, 0},   {200, 0},  {200, 150}, {200, 999}, {300, 1},  {333, 500},
                          {700, 250}, {1000, 0}, {1500, 10}, {100, 999}, {200, 999}};
    constexpr std::int64_t kSpanMs = 7000;
    for (const Grid& grid : grids) {
        SCOPED_TRACE(testing::Message() << grid.intervalMs << " ms from ." << grid.startMs);
        FakeTimeSource clock;
        clock.setMillis(kStart * 1000 + grid.startMs);
        TickSchedule schedule(clock);
        schedule.begin(grid.intervalMs);
        std::vector<std::int64_t> newSecondWakes;
        Instant seen = clock.now();
        std::int64_t delay = grid.intervalMs;
        while (clock.wallMillis() + delay <= kStart * 1000 + grid.startMs + kSpanMs) {
            ASSERT_GT(delay, 0);
            clock.advanceMillis(delay);
            if (newSecondWakes.empty() || clock.now() != seen)
                newSecondWakes.push_back(clock.wallMillis());
            else
                EXPECT_GE(clock.wallMillis() % 1000, 998) << clock.wallMillis();
            seen = clock.now();
            delay = schedule.msToNextTick(seen);
        }
        EXPECT_EQ(newSecondWakes, repeatingTimerTicks(grid, kSpanMs));
    }
}

// A row started between ticks waits for the next tick of the grid, never a
// whole second.
TEST(TickScheduleTest, NextGridPointStaysOnTheGrid) {
    FakeTimeSource clock(kStart);
    TickSchedule schedule(clock);
    schedule.begin(200);
    EXPECT_EQ(schedule.msToNextGridPoint(), 200);
    clock.advanceMillis(1130);
    EXPECT_EQ(schedule.msToNextGridPoint(), 70);
    clock.advanceMillis(70);
    EXPECT_EQ(schedule.msToNextGridPoint(), 200);
}

// A wall clock set by hand between ticks is seen within a second when set
// back and on the next grid point when set forward; a tick that woke early
// (the wall clock a little slow) tries again on the next grid point.
TEST(TickScheduleTest, WallClockSetOrSlowIsSeenSoon) {
    FakeTimeSource clock(kStart);
    TickSchedule schedule(clock);
    schedule.begin(200);
    clock.advanceMillis(400);
    const Instant seen = clock.now();

    clock.set(kStart - 3600);
    EXPECT_LE(schedule.msToNextTick(seen), 1000);
    clock.set(kStart + 3600);
    EXPECT_EQ(schedule.msToNextTick(seen), 200);

    clock.setMillis(kStart * 1000 + 999);
    EXPECT_EQ(schedule.msToNextTick(seen), 200);
}

}  // namespace
}  // namespace tallyclock::test
