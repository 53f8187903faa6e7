// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/TimeSource.h"

namespace tallyclock::test {
namespace {

// 2026-06-10 10:00:00 UTC, the wall clock's whole second the rigs start near.
constexpr Instant kT0 = 1781085600;

// Records each fired alarm with the wall clock's millisecond.
class StampedAlarms final : public AlarmHandler {
  public:
    explicit StampedAlarms(const TimeSource& clock) : clock_(clock) {}
    struct Fired {
        std::int32_t time;
        std::int64_t wallMs;
    };
    std::vector<Fired> fired;
    std::vector<MissedAlarms> missed;
    void fireAlarm(const AlarmEntry& alarm, std::string_view) override {
        fired.push_back({alarm.time, clock_.wallMillis()});
    }
    void reportMissed(int, const MissedAlarms& report) override { missed.push_back(report); }
    void prepareSpeech() override {}

  private:
    const TimeSource& clock_;
};

// Records each display change with the wall clock's millisecond.
class StampedView final : public RowView {
  public:
    explicit StampedView(const TimeSource& clock) : clock_(clock) {}
    std::string name;
    std::string display;
    std::vector<std::int64_t> flips;
    std::string comboText(int) override { return name; }
    void setDisplayText(int, std::string_view text) override {
        if (text != display)
            flips.push_back(clock_.wallMillis());
        display.assign(text);
    }
    void showRowState(int, RowState, RowState) override {}
    void stopAlarmSound() override {}

  private:
    const TimeSource& clock_;
};

// Three rows driven as the main window drives them: the timer wakes at the
// next change of a running row's second, and the ticker ticks them all.
class Rig {
  public:
    TempProfile dir;
    SettingsStore store{dir.path()};
    FakeTimeSource clock;
    std::array<StampedView, 3> views{StampedView{clock}, StampedView{clock}, StampedView{clock}};
    std::array<StampedAlarms, 3> alarms{StampedAlarms{clock}, StampedAlarms{clock},
                                        StampedAlarms{clock}};
    TimerRow row0{0, store, views[0], alarms[0]};
    TimerRow row1{1, store, views[1], alarms[1]};
    TimerRow row2{2, store, views[2], alarms[2]};
    std::array<TimerRow*, 3> rows{&row0, &row1, &row2};
    RowTicker ticker{clock, rows};
    std::vector<GapKind> gaps;
    int wakeups = 0;

    // The wall clock at `wallMs`; the boot clock elsewhere in its second, so
    // counting on the wrong clock shows.
    explicit Rig(std::int64_t wallMs) {
        clock.advanceMillis(123'456'789);
        clock.setMillis(wallMs);
    }

    void command(int row, RowCommand id) { rows[row]->applyCommand(readMoment(clock), id); }
    void start(int row, const StoredSetting& setting) {
        const std::string name = "Row" + std::to_string(row);
        storeSetting(store, name, setting);
        views[row].name = name;
        command(row, RowCommand::Start);
    }
    // Sleeps until each wakeup as the tick timer does, for `ms` in all.
    void run(std::int64_t ms) {
        while (ms > 0) {
            const std::int64_t next = msToNextSecond(rows, readMoment(clock));
            if (next < 0 || next > ms) {
                clock.advanceMillis(ms);
                return;
            }
            clock.advanceMillis(next);
            ms -= next;
            ++wakeups;
            gaps.push_back(ticker.tick(300));
        }
    }
};

StoredSetting countdown(std::int32_t seconds, std::vector<std::int32_t> alarms) {
    StoredSetting s{"2", "0", std::to_string(seconds)};
    for (std::int32_t t : alarms)
        s.alarms.push_back(alarmValue(t, 'V', std::to_string(t)));
    return s;
}

struct StartPhaseCase {
    const char* name;
    std::int64_t phaseMs;  // where in the wall clock's second Start is pressed
};

class StartPhase : public ::testing::TestWithParam<StartPhaseCase> {};

// A 3-second countdown lasts 3 s to the millisecond wherever in its second
// it starts; each displayed second lasts a whole second.
TEST_P(StartPhase, CountdownLastsItsLength) {
    const std::int64_t startMs = kT0 * 1000 + GetParam().phaseMs;
    Rig rig(startMs);
    rig.start(0, countdown(3, {3, 0}));
    EXPECT_EQ(rig.views[0].display, " 00：00：03 ");
    rig.run(5000);
    ASSERT_EQ(rig.alarms[0].fired.size(), 2u);
    EXPECT_EQ(rig.alarms[0].fired[0].wallMs, startMs);
    EXPECT_EQ(rig.alarms[0].fired[1].wallMs, startMs + 3000);
    const std::vector<std::int64_t> flips{startMs,        startMs + 1000, startMs + 2000,
                                          startMs + 3000, startMs + 4000, startMs + 5000};
    EXPECT_EQ(rig.views[0].flips, flips);
    // One wakeup per displayed second, none between.
    EXPECT_EQ(rig.wakeups, 5);
}

INSTANTIATE_TEST_SUITE_P(Cases, StartPhase,
                         ::testing::Values(StartPhaseCase{"AtTheSecond", 0},
                                           StartPhaseCase{"OneMsIn", 1},
                                           StartPhaseCase{"Halfway", 500},
                                           StartPhaseCase{"Late", 977},
                                           StartPhaseCase{"LastMs", 999}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(CountFromStart, PauseKeepsTheFractionOfTheSecond) {
    const std::int64_t startMs = kT0 * 1000 + 250;
    Rig rig(startMs);
    rig.start(0, countdown(10, {0}));
    rig.run(2500);
    rig.command(0, RowCommand::Pause);
    EXPECT_EQ(rig.views[0].display, " 00：00：08 ");
    EXPECT_EQ(rig.row0.countedMillis(readMoment(rig.clock)), 7500);
    rig.run(7300);
    EXPECT_EQ(rig.wakeups, 2);  // none while paused
    rig.command(0, RowCommand::Restart);
    rig.run(20000);
    ASSERT_EQ(rig.alarms[0].fired.size(), 1u);
    EXPECT_EQ(rig.alarms[0].fired[0].wallMs, startMs + 10000 + 7300);
}

TEST(CountFromStart, SuspendCountsAndIsAGap) {
    Rig rig(kT0 * 1000 + 400);
    rig.start(0, countdown(900, {800, 500, 100}));
    rig.run(10'000);
    rig.clock.suspend(600);
    rig.run(1000);
    EXPECT_EQ(rig.gaps.back(), GapKind::Suspend);
    EXPECT_EQ(rig.views[0].display, " 00：04：49 ");
    ASSERT_EQ(rig.alarms[0].missed.size(), 1u);
    EXPECT_EQ(rig.alarms[0].missed[0].kind, GapKind::Suspend);
    EXPECT_EQ(rig.alarms[0].missed[0].total, 2u);  // 800 and 500
    EXPECT_TRUE(rig.alarms[0].missed[0].firedLate);
}

// Setting the wall clock moves nothing on a countdown and reports nothing;
// on a clock row it is a gap, as ever.
TEST(CountFromStart, WallClockSetIsNoGapForACountdown) {
    const std::int64_t startMs = kT0 * 1000 + 700;
    Rig rig(startMs);
    rig.start(0, countdown(120, {100, 0}));
    rig.run(5000);
    rig.clock.setMillis(rig.clock.wallMillis() - 3600 * 1000);
    rig.run(5000);
    rig.clock.setMillis(rig.clock.wallMillis() + 40 * 1000);
    rig.run(1000);
    EXPECT_EQ(rig.gaps.back(), GapKind::ClockChange);
    EXPECT_EQ(rig.views[0].display, " 00：01：49 ");
    rig.run(200'000);
    ASSERT_EQ(rig.alarms[0].fired.size(), 2u);
    // The alarms keep their places on the boot clock: 20 s and 120 s on,
    // on a wall clock now 3560 s behind.
    const std::int64_t shift = -3600 * 1000 + 40 * 1000;
    EXPECT_EQ(rig.alarms[0].fired[0].wallMs, startMs + 20'000 + shift);
    EXPECT_EQ(rig.alarms[0].fired[1].wallMs, startMs + 120'000 + shift);
    EXPECT_TRUE(rig.alarms[0].missed.empty());
}

TEST(CountFromStart, WallClockSetIsAGapForAClockRow) {
    Rig rig(kT0 * 1000 + 700);
    StoredSetting clockRow{"0"};
    clockRow.alarms = {alarmValue(10 * 3600 + 20, 'V', "a")};
    rig.start(0, clockRow);
    rig.run(5000);
    rig.clock.setMillis(rig.clock.wallMillis() + 40 * 1000);
    rig.run(1000);
    EXPECT_EQ(rig.gaps.back(), GapKind::ClockChange);
    ASSERT_EQ(rig.alarms[0].missed.size(), 1u);
    EXPECT_EQ(rig.alarms[0].missed[0].kind, GapKind::ClockChange);
    EXPECT_EQ(rig.alarms[0].fired.size(), 1u);  // late, within Late
}

// Three rows started at three phases flip each at its own seconds, the
// clock row at the wall clock's; the timer wakes once per flip.
TEST(CountFromStart, RowsAtThreePhasesFlipAtTheirOwnSeconds) {
    const std::int64_t t = kT0 * 1000 + 100;
    Rig rig(t);
    rig.start(0, countdown(60, {}));
    rig.run(300);
    rig.start(1, StoredSetting{"1", "0"});
    rig.run(300);
    rig.start(2, StoredSetting{"0"});
    for (auto& view : rig.views)
        view.flips.clear();
    rig.wakeups = 0;
    rig.run(3000);
    EXPECT_EQ(rig.views[0].flips, (std::vector<std::int64_t>{t + 1000, t + 2000, t + 3000}));
    EXPECT_EQ(rig.views[1].flips, (std::vector<std::int64_t>{t + 1300, t + 2300, t + 3300}));
    const std::int64_t wall = kT0 * 1000;
    EXPECT_EQ(rig.views[2].flips,
              (std::vector<std::int64_t>{wall + 1000, wall + 2000, wall + 3000}));
    EXPECT_EQ(rig.wakeups, 9);
}

// Rows whose seconds change within 2 ms of each other share one wakeup.
TEST(CountFromStart, NearlyEqualPhasesShareAWakeup) {
    const std::int64_t t = kT0 * 1000 + 100;
    Rig rig(t);
    rig.start(0, countdown(60, {}));
    rig.clock.advanceMillis(2);
    rig.start(1, countdown(60, {}));
    rig.run(3000);
    EXPECT_EQ(rig.wakeups, 3);
    EXPECT_EQ(rig.views[0].flips.back(), t + 3002);
    EXPECT_EQ(rig.views[1].flips.back(), t + 3002);
}

TEST(CountFromStart, StatusValuesInMilliseconds) {
    const std::int64_t startMs = kT0 * 1000 + 640;
    Rig rig(startMs);
    rig.start(0, countdown(300, {}));
    rig.start(1, StoredSetting{"1", "0"});
    rig.start(2, StoredSetting{"0"});
    rig.run(1500);
    const Moment now = readMoment(rig.clock);
    EXPECT_EQ(rig.row0.countedMillis(now), 298'500);
    EXPECT_EQ(rig.row0.zeroAtWallMillis(now), startMs + 300'000);
    EXPECT_EQ(rig.row1.countedMillis(now), 1500);
    EXPECT_EQ(rig.row1.zeroAtWallMillis(now), std::nullopt);
    EXPECT_EQ(rig.row2.countedMillis(now), std::nullopt);
    rig.command(0, RowCommand::Pause);
    EXPECT_EQ(rig.row0.zeroAtWallMillis(now), std::nullopt);
    rig.command(1, RowCommand::Stop);
    EXPECT_EQ(rig.row1.countedMillis(now), std::nullopt);
}

// A stopped row shows the setting chosen in its list as a Start now would.
TEST(CountFromStart, SelectionShowsOnAStoppedRow) {
    Rig rig(kT0 * 1000 + 300);
    storeSetting(rig.store, "Egg", countdown(300, {}));
    rig.views[0].name = "Egg";
    rig.row0.showSelection(readMoment(rig.clock));
    EXPECT_EQ(rig.views[0].display, " 00：05：00 ");
    EXPECT_EQ(rig.row0.state(), RowState::Idle);
    EXPECT_EQ(msToNextSecond(rig.rows, readMoment(rig.clock)), -1);
}

}  // namespace
}  // namespace tallyclock::test
