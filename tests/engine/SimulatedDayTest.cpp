// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "EngineTestSupport.h"

namespace tallyclock::test {
namespace {

// Three rows on one profile, ticked the way the main window does it: one
// instant read per tick, given to rows 0, 1 and 2.
class Rig {
  public:
    TempProfile dir;
    SettingsStore store{dir.path()};
    FakeTimeSource clock;
    std::array<RecordingView, 3> views;
    std::array<RecordingAlarms, 3> alarms;
    TimerRow row0{0, store, views[0], alarms[0]};
    TimerRow row1{1, store, views[1], alarms[1]};
    TimerRow row2{2, store, views[2], alarms[2]};
    std::array<TimerRow*, 3> rows{&row0, &row1, &row2};

    void start(int i, const StoredSetting& setting) {
        const std::string name = "Row" + std::to_string(i);
        storeSetting(store, name, setting);
        views[i].name = name;
        alarms[i].now = clock.now();
        rows[i]->applyCommand(readMoment(clock), RowCommand::Start);
    }
    void tick() {
        for (auto& a : alarms)
            a.now = clock.now();
        tickRows(clock, rows);
    }
    // Ticks every stepMillis until the clock reaches endMillis; `each` runs
    // after every tick.
    void runUntil(std::int64_t endMillis, std::int64_t stepMillis = 200,
                  const std::function<void()>& each = {}) {
        while (clock.wallMillis() < endMillis) {
            clock.advanceMillis(stepMillis);
            tick();
            if (each)
                each();
        }
    }
    std::vector<Instant> firedAt(int i) const {
        std::vector<Instant> at;
        for (const auto& f : alarms[i].fired)
            at.push_back(f.at);
        return at;
    }
};

constexpr std::int32_t hms(int h, int m, int s) {
    return h * 3600 + m * 60 + s;
}

TEST(SimulatedDay, EachAlarmFiresOnceAtItsSecond) {
    Rig rig;
    const Instant t0 = 1781071200;  // 2026-06-10 06:00:00 UTC
    const Instant midnight = 1781049600;
    rig.clock.setMillis(t0 * 1000 + 100);
    StoredSetting clockRow{"0"};
    for (int t : {0, hms(8, 0, 0), hms(12, 0, 0), hms(23, 59, 59)})
        clockRow.alarms.push_back(alarmValue(t, 'V', std::to_string(t)));
    StoredSetting elapsedRow{"1", "0"};
    for (int t : {0, 60, 3600, 43200, 86399})
        elapsedRow.alarms.push_back(alarmValue(t, 'V', std::to_string(t)));
    StoredSetting remainingRow{"2", "0", "86399"};
    for (int t : {86399, 43200, 60, 0})
        remainingRow.alarms.push_back(alarmValue(t, 'S', "ビープ音/.Default"));
    rig.start(0, clockRow);
    rig.start(1, elapsedRow);
    rig.start(2, remainingRow);

    bool remainingOvertimeEarly = false;
    rig.runUntil((t0 + 27 * 3600) * 1000, 200, [&] {
        if (rig.row2.overtime() && rig.clock.now() <= t0 + 86399)
            remainingOvertimeEarly = true;
    });

    // The clock row's alarms come again after midnight.
    const Instant day2 = midnight + 86400;
    EXPECT_EQ(rig.firedAt(0),
              (std::vector<Instant>{midnight + hms(8, 0, 0), midnight + hms(12, 0, 0),
                                    midnight + hms(23, 59, 59), day2, day2 + hms(8, 0, 0)}));
    EXPECT_EQ(rig.alarms[0].fired[4].display, "08：00：00 ");
    EXPECT_EQ(rig.firedAt(1),
              (std::vector<Instant>{t0, t0 + 60, t0 + 3600, t0 + 43200, t0 + 86399}));
    EXPECT_EQ(rig.firedAt(2), (std::vector<Instant>{t0, t0 + 43199, t0 + 86339, t0 + 86399}));
    EXPECT_EQ(rig.alarms[2].fired[3].display, " 00：00：00 ");

    EXPECT_FALSE(remainingOvertimeEarly);
    EXPECT_TRUE(rig.row1.overtime());  // past its last alarm
    EXPECT_TRUE(rig.row2.overtime());
    EXPECT_EQ(rig.views[2].display, "-03：00：01 ");
    EXPECT_FALSE(rig.row0.overtime());
}

TEST(SimulatedDay, ClockAlarmsFireOnceEachDay) {
    Rig rig;
    const Instant midnight = 1781049600;  // 2026-06-10 00:00:00 UTC
    rig.clock.setMillis((midnight + hms(20, 0, 0)) * 1000);
    // The day's only alarm, at 00:00:00, comes round every day.
    rig.start(0, {"0", "0", "0", "0", "0", {alarmValue(0, 'V', "midnight")}});
    rig.runUntil((midnight + 3 * 86400 - 1) * 1000);
    const Instant day2 = midnight + 86400, day3 = day2 + 86400;
    EXPECT_EQ(rig.firedAt(0), (std::vector<Instant>{day2, day3}));

    // The system clock set back an hour within the day fires nothing again;
    // set forward into the next day, the day's alarms come round again.
    Rig back;
    back.clock.setMillis((midnight + hms(20, 59, 0)) * 1000);
    back.start(0, {"0", "0", "0", "0", "0", {alarmValue(hms(21, 0, 0), 'V', "nine")}});
    back.runUntil((midnight + hms(21, 0, 30)) * 1000);
    back.clock.setMillis((midnight + hms(20, 0, 0)) * 1000);
    back.runUntil((midnight + hms(21, 30, 0)) * 1000);
    EXPECT_EQ(back.firedAt(0), (std::vector<Instant>{midnight + hms(21, 0, 0)}));
    back.clock.setMillis((day2 + hms(20, 59, 0)) * 1000);
    back.runUntil((day2 + hms(21, 0, 30)) * 1000);
    EXPECT_EQ(back.firedAt(0),
              (std::vector<Instant>{midnight + hms(21, 0, 0), day2 + hms(21, 0, 0)}));
}

TEST(SimulatedDay, PausedRowsFireNothingAndAlarmsKeepTheirCountedPositions) {
    Rig rig;
    const Instant t0 = 1781085600;
    rig.clock.setMillis(t0 * 1000);
    rig.start(1, {"1", "0", "0", "0", "0", {alarmValue(120, 'V', "a"), alarmValue(600, 'V', "b")}});
    rig.start(2, {"2", "0", "600", "0", "0", {alarmValue(480, 'V', "c"), alarmValue(0, 'V', "d")}});
    rig.tick();
    rig.runUntil((t0 + 100) * 1000);
    rig.row1.applyCommand(readMoment(rig.clock), RowCommand::Button);
    rig.row2.applyCommand(readMoment(rig.clock), RowCommand::PauseToggle);
    const std::string frozen1 = rig.views[1].display;
    const std::string frozen2 = rig.views[2].display;
    rig.runUntil((t0 + 3700) * 1000);
    EXPECT_TRUE(rig.alarms[1].fired.empty());
    EXPECT_TRUE(rig.alarms[2].fired.empty());
    EXPECT_EQ(rig.views[1].display, frozen1);
    EXPECT_EQ(rig.views[2].display, frozen2);
    rig.row1.applyCommand(readMoment(rig.clock), RowCommand::Button);
    rig.row2.applyCommand(readMoment(rig.clock), RowCommand::PauseToggle);
    rig.runUntil((t0 + 4400) * 1000);
    EXPECT_EQ(rig.firedAt(1), (std::vector<Instant>{t0 + 3720, t0 + 4200}));
    EXPECT_EQ(rig.firedAt(2), (std::vector<Instant>{t0 + 3720, t0 + 4200}));
    EXPECT_EQ(rig.alarms[1].fired[0].display, " 00：02：00 ");
}

// A stalled tick: 200 ms ticks up to 100 ms before alarm A's second, then the
// next tick comes `stallMillis` later, then 200 ms ticks again. Alarm B lies
// ten counted seconds after A.
struct StallCase {
    const char* name;
    int kind;
    std::int64_t stallMillis;
    bool aFires;
};

class StalledTick : public ::testing::TestWithParam<StallCase> {};

TEST_P(StalledTick, LateTickWithinOneSecondStillFires) {
    const StallCase& c = GetParam();
    Rig rig;
    const Instant t0 = 1781085600;  // 10:00:00 UTC
    // Started at t0.000 on both clocks, ticked from 100 ms later on.
    rig.clock.setMillis(t0 * 1000);
    Instant aAt = t0 + 60;
    if (c.kind == Clock) {
        rig.start(0, {"0",
                      "0",
                      "0",
                      "0",
                      "0",
                      {alarmValue(hms(10, 1, 0), 'V', "A"), alarmValue(hms(10, 1, 10), 'V', "B")}});
    } else if (c.kind == Elapsed) {
        rig.start(0,
                  {"1", "0", "0", "0", "0", {alarmValue(60, 'V', "A"), alarmValue(70, 'V', "B")}});
    } else {
        rig.start(
            0, {"2", "0", "300", "0", "0", {alarmValue(240, 'V', "A"), alarmValue(230, 'V', "B")}});
    }
    rig.clock.advanceMillis(100);
    rig.runUntil(aAt * 1000 - 100);
    rig.clock.advanceMillis(c.stallMillis);
    rig.tick();
    rig.runUntil((aAt + 20) * 1000);
    std::vector<std::string> fired;
    for (const auto& f : rig.alarms[0].fired)
        fired.push_back(f.text);
    EXPECT_EQ(fired,
              c.aFires ? (std::vector<std::string>{"A", "B"}) : std::vector<std::string>{"B"});
    if (c.aFires) {
        EXPECT_EQ(rig.alarms[0].fired[0].at, aAt + 1);
    }
    EXPECT_EQ(rig.alarms[0].fired.back().at, aAt + 10);
}

INSTANTIATE_TEST_SUITE_P(Cases, StalledTick,
                         ::testing::Values(StallCase{"ClockLate", Clock, 1500, true},
                                           StallCase{"ClockJump", Clock, 2200, false},
                                           StallCase{"ElapsedLate", Elapsed, 1900, true},
                                           StallCase{"ElapsedJump", Elapsed, 2100, false},
                                           StallCase{"RemainingLate", Remaining, 1300, true},
                                           StallCase{"RemainingJump", Remaining, 5000, false}),
                         [](const auto& row) { return std::string(row.param.name); });

// Europe/Berlin: on 2026-03-29 02:00 CET becomes 03:00 CEST; on 2026-10-25
// 03:00 CEST becomes 02:00 CET.
class DaylightSaving : public ::testing::Test {
  protected:
    ZoneGuard zone{"Europe/Berlin"};
};

TEST_F(DaylightSaving, SpringForwardDay) {
    Rig rig;
    const Instant start = localInstant(2026, 3, 29, 0, 0, 30);
    rig.clock.setMillis(start * 1000);
    StoredSetting clockRow{"0"};
    for (int t : {hms(0, 30, 0), hms(1, 30, 0), hms(2, 30, 0), hms(3, 30, 0), hms(12, 0, 0)})
        clockRow.alarms.push_back(alarmValue(t, 'V', std::to_string(t)));
    rig.start(0, clockRow);
    // Counted from midnight: real seconds, so 10 hours have passed at 11:00 CEST.
    rig.start(1, {"1",
                  "1",
                  "0",
                  "0",
                  "0",
                  {alarmValue(3600, 'V', "1h"), alarmValue(7200, 'V', "2h"),
                   alarmValue(36000, 'V', "10h")}});
    // To 12:00 CEST: 11 hours minus 30 s from 00:00:30 CET.
    rig.start(
        2, {"2", "1", "43200", "0", "0", {alarmValue(3600, 'V', "1h"), alarmValue(0, 'V', "0")}});
    rig.tick();
    EXPECT_EQ(rig.views[2].display, " 10：59：30 ");

    std::string before, after;
    const Instant lastCet = localInstant(2026, 3, 29, 1, 59, 59);
    rig.runUntil(localInstant(2026, 3, 29, 13, 0, 0) * 1000, 200, [&] {
        if (rig.clock.now() == lastCet)
            before = rig.views[0].display;
        if (rig.clock.now() == lastCet + 1)
            after = rig.views[0].display;
    });
    EXPECT_EQ(before, "01：59：59 ");
    EXPECT_EQ(after, "03：00：00 ");
    // 02:30 does not exist that day: that alarm is passed without firing.
    EXPECT_EQ(rig.firedAt(0),
              (std::vector<Instant>{
                  localInstant(2026, 3, 29, 0, 30, 0), localInstant(2026, 3, 29, 1, 30, 0),
                  localInstant(2026, 3, 29, 3, 30, 0), localInstant(2026, 3, 29, 12, 0, 0)}));
    EXPECT_EQ(rig.firedAt(1), (std::vector<Instant>{localInstant(2026, 3, 29, 1, 0, 0),
                                                    localInstant(2026, 3, 29, 3, 0, 0),
                                                    localInstant(2026, 3, 29, 11, 0, 0)}));
    EXPECT_EQ(rig.firedAt(2), (std::vector<Instant>{localInstant(2026, 3, 29, 11, 0, 0),
                                                    localInstant(2026, 3, 29, 12, 0, 0)}));
}

TEST_F(DaylightSaving, FallBackDay) {
    Rig rig;
    const Instant start = localInstant(2026, 10, 25, 0, 0, 30);
    const Instant firstTwoThirty = 1792888200;   // 00:30 UTC = 02:30 CEST
    const Instant secondTwoThirty = 1792891800;  // 01:30 UTC = 02:30 CET
    rig.clock.setMillis(start * 1000);
    rig.start(0, {"0",
                  "0",
                  "0",
                  "0",
                  "0",
                  {alarmValue(hms(2, 30, 0), 'V', "2:30"), alarmValue(hms(4, 0, 0), 'V', "4:00")}});
    rig.start(1, {"1", "1", "0", "0", "0", {alarmValue(3 * 3600, 'V', "3h")}});
    rig.start(2, {"2", "1", "14400", "0", "0", {alarmValue(0, 'V', "0")}});
    rig.tick();
    // To 04:00 CET: five hours minus 30 s from 00:00:30 CEST.
    EXPECT_EQ(rig.views[2].display, " 04：59：30 ");
    std::string repeated;
    rig.runUntil(localInstant(2026, 10, 25, 5, 0, 0) * 1000, 200, [&] {
        if (rig.clock.now() == secondTwoThirty)
            repeated = rig.views[0].display;
    });
    // The clock shows the hour 02:00..02:59 twice; its alarm in that hour
    // fires the first time only, as every alarm fires once a day.
    EXPECT_EQ(repeated, "02：30：00 ");
    EXPECT_EQ(rig.firedAt(0),
              (std::vector<Instant>{firstTwoThirty, localInstant(2026, 10, 25, 4, 0, 0)}));
    // Three real hours after midnight CEST is the second 02:00, in CET.
    EXPECT_EQ(rig.firedAt(1), (std::vector<Instant>{1792890000}));
    EXPECT_EQ(rig.firedAt(2), (std::vector<Instant>{localInstant(2026, 10, 25, 4, 0, 0)}));
}

TEST_F(DaylightSaving, ClockOnTheDayBeforeAChangeShowsTheLocalTime) {
    RowFixture f;
    const Instant noon = localInstant(2026, 3, 28, 12, 0, 0);
    f.start({"0"}, noon);
    f.tick(noon);
    EXPECT_EQ(f.view.display, "12：00：00 ");
    f.start({"0", "0", "3600"}, noon);  // one hour behind
    f.tick(noon);
    EXPECT_EQ(f.view.display, "11：00：00 ");
    const Instant autumn = localInstant(2026, 10, 24, 23, 30, 0);
    f.start({"0", "1", "3600", "1"}, autumn);  // one hour ahead, am/pm
    f.tick(autumn);
    EXPECT_EQ(f.view.display, "am12：30：00");
}

TEST_F(DaylightSaving, YesterdaysStartTimeAcrossTheChange) {
    RowFixture f;
    // 09:00 yesterday (CET) to 08:00 today (CEST) is 22 real hours.
    f.start({"1", "1", "32400", "1"}, localInstant(2026, 3, 29, 8, 0, 0));
    EXPECT_EQ(f.row.baseTime(), localInstant(2026, 3, 28, 9, 0, 0));
    f.tick(localInstant(2026, 3, 29, 8, 0, 0));
    EXPECT_EQ(f.view.display, " 22：00：00 ");
    // 09:00 yesterday (CEST) to 08:00 today (CET) is 24 real hours.
    f.start({"1", "1", "32400", "1"}, localInstant(2026, 10, 25, 8, 0, 0));
    f.tick(localInstant(2026, 10, 25, 8, 0, 0));
    EXPECT_EQ(f.view.display, " 24：00：00 ");
}

TEST_F(DaylightSaving, TimesOfDayThatDoNotExistOrRepeat) {
    RowFixture f;
    const Instant midnight = localInstant(2026, 3, 29, 0, 0, 0);
    // Which instant mktime picks for such a time depends on its earlier calls;
    // the row takes it as it comes, always within the hour around the change.
    // 02:30 does not exist on the spring day: 01:30 CET or 03:30 CEST.
    f.start({"2", "1", "9000"}, midnight);
    EXPECT_TRUE(f.row.baseTime() == midnight + 5400 || f.row.baseTime() == midnight + 9000)
        << f.row.baseTime() - midnight;
    // 02:30 happens twice on the autumn day: the one in CEST or the one in CET.
    f.start({"2", "1", "9000"}, localInstant(2026, 10, 25, 0, 0, 0));
    EXPECT_TRUE(f.row.baseTime() == 1792888200 || f.row.baseTime() == 1792891800)
        << f.row.baseTime();
}

}  // namespace
}  // namespace tallyclock::test
