// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <array>

#include "EngineTestSupport.h"

namespace tallyclock::test {
namespace {

// This is 20614 whole days of 86400 s, so adding hms() gives the instant of that UTC time of day:
// kDay0 + hms(10, 0, 0) is 1781085600.
constexpr Instant kDay0 = 1781049600;  // 2026-06-10 00:00:00 UTC (tests run in UTC)

// Serves both as a time of day and as a length: hms(23, 59, 0) is 86340 and hms(1, 5, 0) is 3900.
// Nothing is range-checked or wrapped at midnight.
constexpr std::int32_t hms(int h, int m, int s) {
    return h * 3600 + m * 60 + s;
}

// The writer's return value is used as the text's length, so the zero fill behind it stays out of
// the string. Expected texts come from the engine's writer and need no literals here.
std::string clockText(std::int32_t second) {
    std::array<char, 64> buffer{};
    return std::string(buffer.data(), writeClockText(buffer, second, HMS));
}

// Takes the alarm's own time, not the count at the tick that found it: an alarm at 400 found at
// 610 is expected in the report as the text for 400.
std::string countedText(std::int32_t value) {
    std::array<char, 64> buffer{};
    return std::string(buffer.data(), writeCountedText(buffer, value, false, HMS));
}

// How a test makes its gap. The table expects a different GapKind for each: Suspend, ClockChange
// and LateTick.
enum class Jump { Suspend, SetClock, LateTick };

// One row ticked by the row ticker every 200 ms, with one gap in between.
class GapRig {
  public:
    // Members are built in this order and each initializer uses earlier ones: the store needs the
    // directory, the row needs store, view and alarms, and the ticker needs clock and rows. Moving
    // one above what it uses would hand out an object that is not yet constructed.
    TempProfile dir;
    SettingsStore store{dir.path()};
    FakeTimeSource clock;
    RecordingView view;
    RecordingAlarms alarms;
    TimerRow row{0, store, view, alarms};
    std::array<TimerRow*, 1> rows{&row};
    RowTicker ticker{clock, rows};
    // Passed to the ticker on every tick, in seconds: how old the newest passed alarm may be and
    // still fire. A test that wants another limit sets it before the gap.
    std::int64_t late = 300;
    // Gets one entry per tick, so back() tells the gap's kind only until the next run() appends
    // its own ticks.
    std::vector<GapKind> kinds;

    // The setting and the view's name must be in place before Start is applied, as the row finds
    // its setting through that name. The clock begins 100 ms into the second, so the 200 ms ticks
    // fall at .1, .3, .5, .7 and .9 and miss the exact second. The closing tick gives the ticker a
    // reading from which a later gap is measured.
    void start(const StoredSetting& setting, Instant at) {
        clock.setMillis(at * 1000 + 100);
        storeSetting(store, "T", setting);
        view.name = "T";
        row.applyCommand(readMoment(clock), RowCommand::Start);
        tick();
    }
    // The instant is noted before the ticker runs, because fireAlarm() copies it into each record
    // during the tick. Set afterwards, it would stamp alarms with the previous tick's instant.
    void tick() {
        alarms.now = clock.now();
        kinds.push_back(ticker.tick(late));
    }
    // Five ticks of 200 ms make a second, so run(10) ticks 50 times. Each step is far too short to
    // count as a gap. Zero or a negative length does nothing.
    void run(std::int64_t seconds) {
        for (std::int64_t i = 0; i < seconds * 5; ++i) {
            clock.advanceMillis(200);
            tick();
        }
    }
    // Moves the clock in one step and ticks once after it, so the ticker meets the whole gap in a
    // single tick. A negative length is used only with SetClock.
    void jump(Jump how, std::int64_t seconds) {
        switch (how) {
            case Jump::Suspend:
                clock.suspend(seconds);
                break;
            case Jump::SetClock:
                // Set relative to the current reading, which keeps the 100 ms fraction the rig
                // started with.
                clock.setMillis(clock.wallMillis() + seconds * 1000);
                break;
            case Jump::LateTick:
                clock.advance(seconds);
                break;
        }
        tick();
    }
    std::vector<std::int32_t> firedTimes() const {
        std::vector<std::int32_t> times;
        for (const auto& f : alarms.fired)
            times.push_back(f.time);
        return times;
    }
};

// The table fills these fields by position, so their order is part of every row in it.
struct GapCase {
    const char* name;
    StoredSetting setting;
    Instant start;
    Jump jump;
    std::int64_t seconds;  // the gap, ten seconds after the Start
    // Elapsed10min and Elapsed10minStrict differ only here: with 300 the alarm at 400 fires at
    // 610, with 0 it is reported but does not fire.
    std::int64_t late;
    // Includes alarms that fired on time before the gap, such as the 5 in Elapsed10min, as well as
    // the one fired late.
    std::vector<std::int32_t> fired;  // every alarm that fired, in order
    GapKind kind;
    // Texts in the order the alarms were passed, at most ten of them. ElapsedMoreThanTen passes
    // twelve and expects the texts for 20 to 110.
    std::vector<std::string> shown;
    // Counts every passed alarm, including those left out of the shown texts: 12 against ten texts
    // in ElapsedMoreThanTen.
    std::uint64_t total;
    // False when the newest alarm counts as on time. In Elapsed10minNewerOnTime the row wakes at
    // 610, so 609 fires normally and only 100 is reported; in Elapsed3s it wakes at 13 and 11, two
    // seconds old, is a late one.
    bool firedLate;
};

// Counts up from the Start, so an alarm at 11 is due eleven seconds after it.
StoredSetting elapsed(std::vector<std::int32_t> times) {
    StoredSetting s{"1", "0"};
    for (std::int32_t t : times)
        s.alarms.push_back(alarmValue(t, 'V', "v"));
    return s;
}

// Elapsed since 10:00:00 today, the time of day the rig starts at.
StoredSetting elapsedFromTen(std::vector<std::int32_t> times) {
    StoredSetting s = elapsed(std::move(times));
    // This switches the count's origin from the Start to the time of day stored below, which is
    // why setting the wall clock moves this row.
    s.type2 = "1";
    s.time = std::to_string(10 * 3600);
    return s;
}

// Counts down from 10000, so alarms are passed from the largest to the smallest: ten seconds after
// the Start the row is at 9990 and has passed 9995 but not 9989.
StoredSetting remaining(std::vector<std::int32_t> times) {
    StoredSetting s{"2", "0", "10000"};
    for (std::int32_t t : times)
        s.alarms.push_back(alarmValue(t, 'V', "v"));
    return s;
}

// Alarm times here are times of day, so one can be passed again on each further day.
StoredSetting clockRow(std::vector<std::int32_t> times) {
    StoredSetting s{"0"};
    for (std::int32_t t : times)
        s.alarms.push_back(alarmValue(t, 'V', "v"));
    return s;
}

// Keeps the order given, which has to be the order of passing: downwards for a countdown.
std::vector<std::string> counted(std::vector<std::int32_t> times) {
    std::vector<std::string> out;
    for (std::int32_t t : times)
        out.push_back(countedText(t));
    return out;
}

std::vector<std::string> clocks(std::vector<std::int32_t> times) {
    std::vector<std::string> out;
    for (std::int32_t t : times)
        out.push_back(clockText(t));
    return out;
}

const Instant kTen = kDay0 + hms(10, 0, 0);
// Ten minutes before midnight, so that gaps of 720 s and 1200 s both end on the next day.
const Instant kLate = kDay0 + hms(23, 50, 0);
// Two more than a report shows. All lie after the 10 s before the gap and before the 610 at its
// end, so one gap passes the lot.
const std::vector<std::int32_t> kTwelve = {20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130};

// The plain tests below share this name but do not use this fixture; the table's tests run under
// the prefix Table/Gaps.
class Gaps : public ::testing::TestWithParam<GapCase> {};

TEST_P(Gaps, NewestPassedAlarmFiresLateWithinLimitAndAllAreReported) {
    const GapCase& c = GetParam();
    GapRig rig;
    rig.late = c.late;
    rig.start(c.setting, c.start);
    rig.run(10);
    rig.jump(c.jump, c.seconds);
    // Checked before the next run(), whose ticks would put their own kinds at the back.
    EXPECT_EQ(rig.kinds.back(), c.kind);
    // Ten more seconds: nothing fires a second time.
    rig.run(10);
    EXPECT_EQ(rig.firedTimes(), c.fired);
    // One gap gives one report however many alarms it passed, and the ten seconds of ticks after
    // it add none.
    ASSERT_EQ(rig.alarms.missed.size(), 1u);
    const MissedAlarms& missed = rig.alarms.missed.front();
    EXPECT_EQ(missed.kind, c.kind);
    EXPECT_EQ(missed.shown, c.shown);
    EXPECT_EQ(missed.total, c.total);
    EXPECT_EQ(missed.firedLate, c.firedLate);
}

// Each gap starts 10 s after the Start. Elapsed10min wakes at 610, where 400 is 210 s old, within
// 300, and fires. Elapsed2hTooLate wakes at 7210, where 6000 is 1210 s old, so nothing fires late.
// Remaining2h wakes at 2790, 210 s past 3000. ClockMidnightNewestAfter goes from 23:50:10 to
// 00:10:10 and fires 00:06:00; ClockMidnightNewestBefore stops at 00:02:10, so 23:59:00 is the
// newest. ClockTwoDays passes both alarms twice, and the last, 08:00:00, is two hours old.
INSTANTIATE_TEST_SUITE_P(
    Table, Gaps,
    ::testing::Values(GapCase{"Elapsed3s",
                              elapsed({5, 11, 30}),
                              kTen,
                              Jump::Suspend,
                              3,
                              300,
                              {5, 11},
                              GapKind::Suspend,
                              counted({11}),
                              1,
                              true},
                      GapCase{"Elapsed10min",
                              elapsed({5, 100, 400, 700}),
                              kTen,
                              Jump::Suspend,
                              600,
                              300,
                              {5, 400},
                              GapKind::Suspend,
                              counted({100, 400}),
                              2,
                              true},
                      GapCase{"Elapsed10minStrict",
                              elapsed({5, 100, 400, 700}),
                              kTen,
                              Jump::Suspend,
                              600,
                              0,
                              {5},
                              GapKind::Suspend,
                              counted({100, 400}),
                              2,
                              false},
                      GapCase{"Elapsed10minNewerOnTime",
                              elapsed({100, 609}),
                              kTen,
                              Jump::Suspend,
                              600,
                              300,
                              {609},
                              GapKind::Suspend,
                              counted({100}),
                              1,
                              false},
                      GapCase{"Elapsed2hTooLate",
                              elapsed({5, 3600, 6000}),
                              kTen,
                              Jump::Suspend,
                              7200,
                              300,
                              {5},
                              GapKind::Suspend,
                              counted({3600, 6000}),
                              2,
                              false},
                      GapCase{"ElapsedMoreThanTen",
                              elapsed(kTwelve),
                              kTen,
                              Jump::Suspend,
                              600,
                              300,
                              {},
                              GapKind::Suspend,
                              counted({20, 30, 40, 50, 60, 70, 80, 90, 100, 110}),
                              12,
                              false},
                      // Counted from a time of day: the row follows the wall clock.
                      GapCase{"ElapsedFromTimeOfDayClockSetForward",
                              elapsedFromTen({400}),
                              kTen,
                              Jump::SetClock,
                              600,
                              300,
                              {400},
                              GapKind::ClockChange,
                              counted({400}),
                              1,
                              true},
                      GapCase{"ElapsedHeldUp",
                              elapsed({400}),
                              kTen,
                              Jump::LateTick,
                              600,
                              300,
                              {400},
                              GapKind::LateTick,
                              counted({400}),
                              1,
                              true},
                      GapCase{"Remaining3s",
                              remaining({9989}),
                              kTen,
                              Jump::Suspend,
                              3,
                              300,
                              {9989},
                              GapKind::Suspend,
                              counted({9989}),
                              1,
                              true},
                      GapCase{"Remaining10min",
                              remaining({9995, 9800, 9500, 9000}),
                              kTen,
                              Jump::Suspend,
                              600,
                              300,
                              {9995, 9500},
                              GapKind::Suspend,
                              counted({9800, 9500}),
                              2,
                              true},
                      GapCase{"Remaining2h",
                              remaining({5000, 3000}),
                              kTen,
                              Jump::Suspend,
                              7200,
                              300,
                              {3000},
                              GapKind::Suspend,
                              counted({5000, 3000}),
                              2,
                              true},
                      GapCase{"Clock3s",
                              clockRow({hms(10, 0, 11)}),
                              kTen,
                              Jump::Suspend,
                              3,
                              300,
                              {hms(10, 0, 11)},
                              GapKind::Suspend,
                              clocks({hms(10, 0, 11)}),
                              1,
                              true},
                      GapCase{"Clock10min",
                              clockRow({hms(9, 0, 0), hms(10, 3, 0), hms(10, 6, 0)}),
                              kTen,
                              Jump::Suspend,
                              600,
                              300,
                              {hms(10, 6, 0)},
                              GapKind::Suspend,
                              clocks({hms(10, 3, 0), hms(10, 6, 0)}),
                              2,
                              true},
                      GapCase{"Clock2h",
                              clockRow({hms(11, 0, 0), hms(11, 58, 0)}),
                              kTen,
                              Jump::Suspend,
                              7200,
                              300,
                              {hms(11, 58, 0)},
                              GapKind::Suspend,
                              clocks({hms(11, 0, 0), hms(11, 58, 0)}),
                              2,
                              true},
                      GapCase{"ClockSetForward",
                              clockRow({hms(10, 6, 0)}),
                              kTen,
                              Jump::SetClock,
                              600,
                              300,
                              {hms(10, 6, 0)},
                              GapKind::ClockChange,
                              clocks({hms(10, 6, 0)}),
                              1,
                              true},
                      // Across midnight: the rest of the old day, then the new day's first alarms.
                      GapCase{"ClockMidnightNewestAfter",
                              clockRow({hms(0, 6, 0), hms(23, 55, 0), hms(23, 59, 0)}),
                              kLate,
                              Jump::Suspend,
                              1200,
                              300,
                              {hms(0, 6, 0)},
                              GapKind::Suspend,
                              clocks({hms(23, 55, 0), hms(23, 59, 0), hms(0, 6, 0)}),
                              3,
                              true},
                      GapCase{"ClockMidnightNewestBefore",
                              clockRow({hms(1, 0, 0), hms(23, 55, 0), hms(23, 59, 0)}),
                              kLate,
                              Jump::Suspend,
                              720,
                              300,
                              {hms(23, 59, 0)},
                              GapKind::Suspend,
                              clocks({hms(23, 55, 0), hms(23, 59, 0)}),
                              2,
                              true},
                      GapCase{"ClockTwoDays",
                              clockRow({hms(8, 0, 0), hms(20, 0, 0)}),
                              kTen,
                              Jump::Suspend,
                              2 * 86400,
                              300,
                              {},
                              GapKind::Suspend,
                              clocks({hms(20, 0, 0), hms(8, 0, 0), hms(20, 0, 0), hms(8, 0, 0)}),
                              4,
                              false}),
    [](const auto& row) { return std::string(row.param.name); });

// The sleep lasts from 10:00:10 to 10:10:10, so 10:06:00 fires 250 s late. The 30 s run then
// reaches 10:10:30, whose alarm has to fire at its own second: the late firing must not use up
// later alarms.
TEST(Gaps, ClockThatGoesOnAfterAGapFiresTheNextAlarmsOnTime) {
    GapRig rig;
    rig.start(clockRow({hms(10, 6, 0), hms(10, 10, 30)}), kTen);
    rig.run(10);
    rig.jump(Jump::Suspend, 600);
    rig.run(30);
    EXPECT_EQ(rig.firedTimes(), (std::vector<std::int32_t>{hms(10, 6, 0), hms(10, 10, 30)}));
    EXPECT_EQ(rig.alarms.fired.back().at, kDay0 + hms(10, 10, 30));
}

TEST(Gaps, ClockSetBackFiresNothingTwice) {
    struct Case {
        const char* name;
        Instant start;
        std::vector<std::int32_t> times;
        std::int64_t back;
        std::vector<std::int32_t> fired;
    };
    // The first case goes from 10:00:10 back to 09:00:10 and meets 10:00:05 again. The second goes
    // from 00:00:12 back to 23:59:52 and meets both 23:59:58, which did not fire before, and
    // 00:00:05, which did; neither may fire now.
    const Case cases[] = {
        {"WithinTheDay", kTen, {hms(10, 0, 5)}, -3600, {hms(10, 0, 5)}},
        // Back past midnight: the day before had its turn.
        {"PastMidnight", kDay0 + 2, {hms(0, 0, 5), hms(23, 59, 58)}, -20, {hms(0, 0, 5)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GapRig rig;
        rig.start(clockRow(c.times), c.start);
        rig.run(10);
        rig.jump(Jump::SetClock, c.back);
        EXPECT_EQ(rig.kinds.back(), GapKind::ClockChange);
        // The step back is negative, so this runs the clock to 20 s past the reading it had before
        // it was set back, over all the repeated time.
        rig.run(-c.back + 20);
        EXPECT_EQ(rig.firedTimes(), c.fired);
        EXPECT_TRUE(rig.alarms.missed.empty());
    }
}

// Both alarms fire five seconds after the Start. If the 30 s were taken off the progress made, the
// row would come past its alarm again within the 60 s run and a second firing would show.
TEST(Gaps, CountedRowsSetBackFireNothingTwice) {
    for (const StoredSetting& setting : {elapsed({5}), remaining({9995})}) {
        GapRig rig;
        rig.start(setting, kTen);
        rig.run(10);
        rig.jump(Jump::SetClock, -30);
        rig.run(60);
        EXPECT_EQ(rig.alarms.fired.size(), 1u);
        EXPECT_TRUE(rig.alarms.missed.empty());
    }
}

TEST(Gaps, FirstTickAfterStartIsNoGap) {
    // An elapsed row counted from yesterday's 09:00 passes its early alarms
    // at once; they lie before the Start and are neither fired nor reported.
    GapRig rig;
    rig.clock.setMillis(kTen * 1000);
    // Ticks the idle row so that the ticker has a reading from before the sleep; the first tick
    // after the Start then spans 600 s that the row did not run through.
    rig.tick();
    rig.clock.suspend(600);
    StoredSetting s{"1", "1", std::to_string(hms(9, 0, 0))};
    // The second alarm is the telling one: 09:00:00 plus 1:05:00 is 10:05:00, inside the sleep and
    // 300 s before the Start at 10:10:00, so its age alone would not rule it out.
    s.alarms = {alarmValue(60, 'V', "v"), alarmValue(hms(1, 5, 0), 'V', "v")};
    storeSetting(rig.store, "T", s);
    rig.view.name = "T";
    rig.row.applyCommand(readMoment(rig.clock), RowCommand::Start);
    rig.tick();
    rig.run(5);
    EXPECT_TRUE(rig.alarms.fired.empty());
    EXPECT_TRUE(rig.alarms.missed.empty());
}

TEST(GapDetector, TellsSuspendFromClockChangeFromLateTick) {
    FakeTimeSource clock(kTen);
    GapDetector gaps;
    // The first reading has nothing to be compared with, so it is no gap whatever the clock says.
    EXPECT_EQ(gaps.observe(clock), GapKind::None);
    struct Step {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything and act
        // only on the clock they are given.
        void (*move)(FakeTimeSource&);
        GapKind kind;
    };
    // The steps share one clock and one detector, so each is measured from the reading before it.
    // Two seconds is still an ordinary tick and three is a late one, while a clock set back by
    // five seconds is a change too. The last step shows that a gap is told once and not carried
    // into the next reading.
    const Step steps[] = {
        {"tick", [](FakeTimeSource& c) { c.advanceMillis(200); }, GapKind::None},
        {"two seconds", [](FakeTimeSource& c) { c.advance(2); }, GapKind::None},
        {"three seconds", [](FakeTimeSource& c) { c.advance(3); }, GapKind::LateTick},
        {"suspend", [](FakeTimeSource& c) { c.suspend(30); }, GapKind::Suspend},
        {"set forward", [](FakeTimeSource& c) { c.set(c.now() + 600); }, GapKind::ClockChange},
        {"set back", [](FakeTimeSource& c) { c.set(c.now() - 5); }, GapKind::ClockChange},
        {"after", [](FakeTimeSource& c) { c.advanceMillis(200); }, GapKind::None},
    };
    for (const Step& step : steps) {
        step.move(clock);
        EXPECT_EQ(gaps.observe(clock), step.kind) << step.name;
    }
}

}  // namespace
}  // namespace tallyclock::test
