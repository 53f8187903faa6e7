// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "EngineTestSupport.h"

namespace tallyclock::test {
namespace {

// Drives one row with chosen instants and checks its display text, its overtime flag and the
// alarms it fires. A test starts the row through the fixture with a stored setting, then feeds it
// ticks; the results are read back from the recording view, the recording alarms and the row
// itself. Start already writes the display once, so write counts begin there. In a setting the
// first string picks the kind (0 clock, 1 elapsed, 2 remaining) and the third is a time in
// seconds. The clock cases treat utc() as local time of day, so they need the local zone to be
// UTC.
const Instant kT0 = 1781085600;  // 2026-06-10 10:00:00 UTC

Instant utc(int hour, int minute, int second) {
    // Plain arithmetic without a range check: utc(13, 5, 9) is midnight plus 47109 seconds, and an
    // hour of 24 would land on the next day.
    return 1781049600 + hour * 3600 + minute * 60 + second;  // 2026-06-10 in UTC
}

TEST(Tick, ColonIsFullWidth) {
    RowFixture f;
    f.start({"2", "0", "61"}, kT0);
    f.tick(kT0);
    // The three escaped bytes are U+FF1A in UTF-8. The literal is split after each group because a
    // hex escape swallows every hex digit behind it: \x9A01 would be read as one escape.
    EXPECT_EQ(f.view.display,
              " 00\xEF\xBC\x9A"
              "01\xEF\xBC\x9A"
              "01 ");
}

struct ClockCase {
    // Becomes the suffix of the test name, so it must be unique in the suite and hold only
    // letters, digits and underscores.
    const char* name;
    std::string fmt;
    std::string type3;
    // Used for both the Start and the tick, so no time passes between them.
    Instant when;
    std::string text;
};

class ClockTexts : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockTexts, Format) {
    const ClockCase& c = GetParam();
    RowFixture f;
    // The case lists fmt before type3, but the setting takes them the other way round. The time of
    // 0 leaves the clock unshifted.
    f.start({"0", "0", "0", c.type3, c.fmt}, c.when);
    f.tick(c.when);
    EXPECT_EQ(f.view.display, c.text);
    EXPECT_FALSE(f.row.overtime());
}

// Units count from midnight and drop the remainder: 13:05:09 is 13 * 60 + 5 = 785 min or 47109
// sec, and 00:59 is still 0 hour. In am/pm form hour 0 is written am12 and hour 12 pm12, and the
// half of the day takes the place of the trailing space.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClockTexts,
    ::testing::Values(ClockCase{"HMS", "0", "0", utc(13, 5, 9), "13：05：09 "},
                      ClockCase{"HMSMidnight", "0", "0", utc(0, 0, 0), "00：00：00 "},
                      ClockCase{"Hours", "1", "0", utc(13, 5, 9), "13 hour"},
                      ClockCase{"HoursMidnight", "1", "0", utc(0, 59, 0), "0 hour"},
                      ClockCase{"Minutes", "2", "0", utc(13, 5, 9), "785 min"},
                      ClockCase{"Seconds", "3", "0", utc(13, 5, 9), "47109 sec"},
                      ClockCase{"SecondsLast", "3", "0", utc(23, 59, 59), "86399 sec"},
                      ClockCase{"AmPmAfternoon", "0", "1", utc(13, 5, 9), "pm01：05：09"},
                      ClockCase{"AmPmAfterMidnight", "0", "1", utc(0, 30, 0), "am12：30：00"},
                      ClockCase{"AmPmBeforeNoon", "0", "1", utc(11, 59, 59), "am11：59：59"},
                      ClockCase{"AmPmNoon", "0", "1", utc(12, 0, 0), "pm12：00：00"},
                      ClockCase{"AmPmLastSecond", "0", "1", utc(23, 59, 59), "pm11：59：59"}),
    [](const auto& row) { return std::string(row.param.name); });

// Counted rows: c is the counted second (elapsed: now - start; remaining:
// target - now). Elapsed rows have no alarms here, so they are in overtime.
struct CountedCase {
    const char* name;
    std::string type;
    std::string fmt;
    // Negative before the start of an elapsed row or after the target of a remaining one.
    std::int64_t c;
    std::string text;
    bool overtime;
};

class CountedTexts : public ::testing::TestWithParam<CountedCase> {};

TEST_P(CountedTexts, Format) {
    const CountedCase& c = GetParam();
    RowFixture f;
    f.start({c.type, "0", "0", "0", c.fmt}, kT0);
    // Start and target are both kT0 because the stored time is 0. A remaining count of 3723
    // therefore needs a tick 3723 seconds before the Start, and a count of -1 needs one a second
    // after it.
    const Instant now = c.type == "1" ? kT0 + c.c : kT0 - c.c;
    f.tick(now);
    EXPECT_EQ(f.view.display, c.text);
    EXPECT_EQ(f.row.overtime(), c.overtime);
}

// A count too small for its unit falls to the next smaller one: in hours, 3599 shows as 59 min and
// 59 as 59 sec. Larger counts are cut, not rounded, so 86399 in minutes is 1439. The hour field
// may grow past two digits: 360061 is 100 hours and 61 seconds. A remaining count of exactly 0 is
// not yet overtime.
INSTANTIATE_TEST_SUITE_P(
    Cases, CountedTexts,
    ::testing::Values(CountedCase{"RemainingZero", "2", "0", 0, " 00：00：00 ", false},
                      CountedCase{"RemainingPastByOne", "2", "0", -1, "-00：00：01 ", true},
                      CountedCase{"RemainingHMS", "2", "0", 3723, " 01：02：03 ", false},
                      CountedCase{"RemainingMinutes90", "2", "2", 90, " 1 min", false},
                      CountedCase{"RemainingMinutes59", "2", "2", 59, " 59 sec", false},
                      CountedCase{"RemainingMinutesPast", "2", "2", -3, "-3 sec", true},
                      CountedCase{"RemainingMinutesLong", "2", "2", 86399, " 1439 min", false},
                      CountedCase{"RemainingHoursPast", "2", "1", -3600, "-1 hour", true},
                      CountedCase{"RemainingSeconds", "2", "3", 7199, " 7199 sec", false},
                      CountedCase{"ElapsedHours7199", "1", "1", 7199, " 1 hour", true},
                      CountedCase{"ElapsedHours3599", "1", "1", 3599, " 59 min", true},
                      CountedCase{"ElapsedHours59", "1", "1", 59, " 59 sec", true},
                      CountedCase{"ElapsedHMSOver100Hours", "1", "0", 360061, " 100：01：01 ",
                                  true},
                      CountedCase{"ElapsedBeforeStart", "1", "0", -61, "-00：01：01 ", true}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(Tick, IdleStoppedAndPausedRowsDoNothing) {
    RowFixture f;
    f.tick(kT0);
    EXPECT_EQ(f.view.displayWrites, 0);
    // The alarm at 5 is what the ticks at kT0 + 5 would fire if the paused or stopped row still
    // ran.
    f.start({"1", "0", "0", "0", "0", {alarmValue(5, 'V', "x")}}, kT0);
    // The commands themselves show their effect; the ticks after them nothing.
    f.row.applyCommand(kT0, RowCommand::Pause);
    // Taken after the command, which may write the display itself; only writes by the tick would
    // then raise it.
    int writes = f.view.displayWrites;
    f.tick(kT0 + 5);
    EXPECT_EQ(f.view.displayWrites, writes);
    f.row.applyCommand(kT0, RowCommand::Stop);
    writes = f.view.displayWrites;
    f.tick(kT0 + 5);
    EXPECT_EQ(f.view.displayWrites, writes);
    EXPECT_TRUE(f.alarms.fired.empty());
}

// The text is written again even when the second, and so the text, has not changed.
TEST(Tick, WritesTheDisplayOnEveryTick) {
    RowFixture f;
    f.start({"0"}, kT0);
    EXPECT_EQ(f.view.displayWrites, 1);  // the Start's own
    for (int i = 0; i < 5; ++i)
        f.tick(kT0);
    EXPECT_EQ(f.view.displayWrites, 6);
}

// An elapsed alarm at 60 seen by ticks at these counted seconds.
struct ToleranceCase {
    const char* name;
    // Seconds after kT0, fed to the row in this order.
    std::vector<int> ticks;
    bool fires;
    // Holds the second of the tick, not of the alarm: 61 when the alarm at 60 fires late. Not read
    // when nothing fires.
    std::string display;  // the display text given with the alarm
};

class ElapsedTolerance : public ::testing::TestWithParam<ToleranceCase> {};

TEST_P(ElapsedTolerance, DueAtItsSecondOrOneLater) {
    const ToleranceCase& c = GetParam();
    RowFixture f;
    // The alarm at 90 keeps one entry ahead, so that the cursor has a real alarm to move to once
    // 60 is passed.
    f.start({"1", "0", "0", "0", "0", {alarmValue(60, 'V', "a"), alarmValue(90, 'V', "b")}}, kT0);
    for (int s : c.ticks)
        f.tick(kT0 + s);
    ASSERT_EQ(f.alarms.fired.size(), c.fires ? 1u : 0u);
    if (c.fires) {
        EXPECT_EQ(f.alarms.fired[0].display, c.display);
    }
    // In a counted row the cursor is the index of the next alarm. A missed alarm is dropped, so it
    // cannot fire at some later tick.
    EXPECT_EQ(f.row.alarmCursor(), 1);  // passed either way
}

// At 62 the alarm is two seconds old and lost, whether the tick before was at 59 or was the
// Start's own. Repeated ticks at 60 and one more at 61 all lie within the tolerance, yet the alarm
// fires once.
INSTANTIATE_TEST_SUITE_P(Cases, ElapsedTolerance,
                         ::testing::Values(ToleranceCase{"Exact", {59, 60}, true, " 00：01：00 "},
                                           ToleranceCase{"OneLate", {59, 61}, true, " 00：01：01 "},
                                           ToleranceCase{"FiveTicksSameSecond",
                                                         {59, 60, 60, 60, 60, 60, 61},
                                                         true,
                                                         " 00：01：00 "},
                                           ToleranceCase{"JumpOfThree", {59, 62}, false, ""},
                                           ToleranceCase{"FirstTickLate", {62}, false, ""}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(Tick, EqualTimesFireInTableOrderInOneTick) {
    RowFixture f;
    f.start({"2",
             "0",
             "100",
             "0",
             "0",
             {alarmValue(50, 'V', "first"), alarmValue(50, 'C', "second"),
              alarmValue(10, 'V', "later")}},
            kT0);
    // 51 seconds are left here, one too early for the alarms at 50; the next tick reaches them.
    f.tick(kT0 + 49);
    EXPECT_TRUE(f.alarms.fired.empty());
    f.tick(kT0 + 50);
    ASSERT_EQ(f.alarms.fired.size(), 2u);
    EXPECT_EQ(f.alarms.fired[0].text, "first");
    EXPECT_EQ(f.alarms.fired[1].text, "second");
    EXPECT_EQ(f.alarms.fired[0].display, " 00：00：50 ");
}

TEST(Tick, RemainingAlarmAtTheFullTimeFiresOnTheFirstTick) {
    RowFixture f;
    f.start({"2",
             "0",
             "300",
             "0",
             "0",
             {alarmValue(300, 'V', "start"), alarmValue(60, 'V', "m"), alarmValue(0, 'V', "end")}},
            kT0);
    // The first tick repeats the instant of the Start, and the last five run past the target;
    // neither may fire an alarm twice.
    for (int s = 0; s <= 305; ++s)
        f.tick(kT0 + s);
    EXPECT_EQ(f.firedTimes(), (std::vector<std::int32_t>{300, 60, 0}));
    EXPECT_EQ(f.alarms.fired[0].at, kT0);
    EXPECT_EQ(f.alarms.fired[2].at, kT0 + 300);
    EXPECT_EQ(f.alarms.fired[2].display, " 00：00：00 ");
    // One past the last of the three alarms, where the end marker stands.
    EXPECT_EQ(f.row.alarmCursor(), 3);
}

// Overtime here depends on the order of ticks, not on time: the tick that fires the last alarm
// still counts as regular, and the next one is overtime even within the same second.
TEST(Tick, ElapsedTurnsOvertimeOnTheTickAfterItsLastAlarm) {
    RowFixture f;
    f.start({"1", "0", "0", "0", "0", {alarmValue(5, 'V', "x")}}, kT0);
    f.tick(kT0 + 5);
    EXPECT_FALSE(f.row.overtime());
    EXPECT_EQ(f.alarms.fired.size(), 1u);
    f.tick(kT0 + 5);
    EXPECT_TRUE(f.row.overtime());
    EXPECT_EQ(f.view.display, " 00：00：05 ");  // the sign stays a space
    EXPECT_EQ(f.alarms.fired.size(), 1u);
}

TEST(Tick, ClockAlarmsCountInTheDisplayedClock) {
    RowFixture f;
    // One hour behind: the alarm at 09:00 of the clock comes at 10:00 local.
    f.start({"0", "0", "3600", "0", "0", {alarmValue(9 * 3600, 'V', "nine")}}, utc(9, 59, 0));
    // The shown clock runs from 08:59:00 to 09:00:59, so it meets the alarm once, on the tick at
    // 10:00:00.
    for (Instant t = utc(9, 59, 0); t < utc(10, 1, 0); ++t)
        f.tick(t);
    ASSERT_EQ(f.alarms.fired.size(), 1u);
    EXPECT_EQ(f.alarms.fired[0].at, utc(10, 0, 0));
    EXPECT_EQ(f.alarms.fired[0].display, "09：00：00 ");
}

// A clock alarm whose second has come when the row starts is taken as passed.
struct ClockStartCase {
    const char* name;
    Instant startAt;
    // Alarm times in seconds of the day, in firing order: 28800 is 08:00:00.
    std::vector<std::int32_t> fired;  // within the next 30 seconds
};

class ClockAlarmAtStart : public ::testing::TestWithParam<ClockStartCase> {};

TEST_P(ClockAlarmAtStart, Fires) {
    RowFixture f;
    f.start({"0",
             "0",
             "0",
             "0",
             "0",
             {alarmValue(8 * 3600, 'V', "8"), alarmValue(8 * 3600 + 10, 'V', "8+10")}},
            GetParam().startAt);
    // Begins at the start instant itself, so an alarm of that very second would show up here if
    // the Start had not passed it.
    for (Instant t = GetParam().startAt; t < GetParam().startAt + 30; ++t)
        f.tick(t);
    EXPECT_EQ(f.firedTimes(), GetParam().fired);
}

// At 08:00:00 the first alarm is already passed and only the one ten seconds later fires. This
// differs from a remaining row, which does fire an alarm due at its full time on the first tick.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClockAlarmAtStart,
    ::testing::Values(ClockStartCase{"SecondBefore", utc(7, 59, 59), {28800, 28810}},
                      ClockStartCase{"AtFirst", utc(8, 0, 0), {28810}},
                      ClockStartCase{"AtSecond", utc(8, 0, 10), {}}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tallyclock::test
