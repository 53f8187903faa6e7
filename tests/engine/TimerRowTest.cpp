// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "EngineTestSupport.h"

namespace tallyclock::test {
namespace {

// June, so that no daylight saving change is near in any zone.
Instant at(int hour, int minute, int second, int day = 10) {
    // Local time, since clocks and times of day are read in the local zone. The day can be given
    // to name the day before, as in at(9, 0, 0, 9).
    return localInstant(2026, 6, day, hour, minute, second);
}

struct StartCase {
    const char* name;
    // Strings in stored order: kind, mode, time in seconds, a third flag, format, then the alarms.
    // Those left out keep their defaults.
    StoredSetting setting;
    Instant startAt;
    RowState state;
    // The format in effect after clamping and the am/pm choice, not the stored one: a stored 0 can
    // become AmPm and a stored 9 becomes Seconds.
    std::int32_t fmt;
    // Of the first tick at the start instant:
    std::string display;
    bool overtime;
};

class StartRules : public ::testing::TestWithParam<StartCase> {};

// Checks the same display and flag twice, after the Start and after a tick in the same second, so
// the first picture a row shows may not differ from the one its ticks keep up.
TEST_P(StartRules, StateFormatAndFirstDisplay) {
    const StartCase& c = GetParam();
    RowFixture f;
    f.start(c.setting, c.startAt);
    EXPECT_EQ(f.row.state(), c.state);
    EXPECT_EQ(f.row.displayFormat(), c.fmt);
    // The view is told the state the row took.
    ASSERT_FALSE(f.view.calls.empty());
    // The recorded text is row index, new state, old state. The numbers are those of RowState: -1
    // idle, 0 stopped, 1 running, 2 running and pausable, 3 paused.
    EXPECT_EQ(f.view.calls.back(),
              "state 0 " + std::to_string(static_cast<int>(c.state)) + " from -1");
    // The Start shows it at once, and the tick in the same second again.
    EXPECT_EQ(f.view.display, c.display);
    EXPECT_EQ(f.row.overtime(), c.overtime);
    f.tick(c.startAt);
    EXPECT_EQ(f.view.display, c.display);
    EXPECT_EQ(f.row.overtime(), c.overtime);
}

// Taken by clocks and by rows bound to a time of day. Their base does not hang on the moment of
// Start, and Pause has no effect on them.
const RowState kRun = RowState::Running;
// Taken by rows counted from the moment of Start, which can be paused because their base can be
// moved.
const RowState kPausable = RowState::RunningPausable;

// 32400 is 09:00:00. With "in the past" the start must lie strictly before now: at 08:00 it is
// yesterday's 09:00, 23 hours ago, and at exactly 09:00 it is also yesterday's, giving 24 hours
// rather than 0. Without it the count at 08:00 is minus one hour. Clamping takes a time of 90000
// to 86399, a kind of 7 to 2 (remaining) and a format of 9 to 3 (seconds), while -5 becomes 0.
// Elapsed rows are in overtime from the first tick because these settings hold no alarms.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartRules,
    ::testing::Values(
        // Clock: behind by Time, ahead by Time, am/pm only with Fmt 0.
        StartCase{"ClockBehind", {"0", "0", "3600"}, at(10, 0, 0), kRun, HMS, "09：00：00 ", false},
        StartCase{"ClockAhead", {"0", "1", "3600"}, at(10, 0, 0), kRun, HMS, "11：00：00 ", false},
        StartCase{"ClockAmPm",
                  {"0", "0", "0", "1", "0"},
                  at(10, 0, 0),
                  kRun,
                  AmPm,
                  "am10：00：00",
                  false},
        StartCase{"ClockType3WithMinutes",
                  {"0", "0", "0", "1", "2"},
                  at(10, 0, 0),
                  kRun,
                  Minutes,
                  "600 min",
                  false},
        StartCase{"ClockType3WithSeconds",
                  {"0", "1", "0", "1", "3"},
                  at(10, 0, 0),
                  kRun,
                  Seconds,
                  "36000 sec",
                  false},
        // Elapsed from a time of day, 09:00:00, with "in the past".
        StartCase{"ElapsedPastBeforeStartTime",
                  {"1", "1", "32400", "1"},
                  at(8, 0, 0),
                  kRun,
                  HMS,
                  " 23：00：00 ",
                  true},
        StartCase{"ElapsedPastAfterStartTime",
                  {"1", "1", "32400", "1"},
                  at(10, 0, 0),
                  kRun,
                  HMS,
                  " 01：00：00 ",
                  true},
        StartCase{"ElapsedPastAtStartTime",
                  {"1", "1", "32400", "1"},
                  at(9, 0, 0),
                  kRun,
                  HMS,
                  " 24：00：00 ",
                  true},
        StartCase{"ElapsedNotPastBeforeStartTime",
                  {"1", "1", "32400", "0"},
                  at(8, 0, 0),
                  kRun,
                  HMS,
                  "-01：00：00 ",
                  true},
        // Remaining to a time of day: a passed time is not moved to tomorrow.
        StartCase{"RemainingToTimeOfDay",
                  {"2", "1", "32400", "1"},
                  at(8, 0, 0),
                  kRun,
                  HMS,
                  " 01：00：00 ",
                  false},
        StartCase{"RemainingTimeOfDayPassed",
                  {"2", "1", "32400"},
                  at(10, 0, 0),
                  kRun,
                  HMS,
                  "-01：00：00 ",
                  true},
        // Counted from the moment of Start.
        StartCase{"RemainingFromStart",
                  {"2", "0", "300"},
                  at(10, 0, 0),
                  kPausable,
                  HMS,
                  " 00：05：00 ",
                  false},
        StartCase{"ElapsedFromStartIgnoresTime",
                  {"1", "0", "32400"},
                  at(10, 0, 0),
                  kPausable,
                  HMS,
                  " 00：00：00 ",
                  true},
        // Stored numbers out of range are clamped; garbage reads as 0.
        StartCase{"TimeClampedTo86399",
                  {"2", "0", "90000"},
                  at(10, 0, 0),
                  kPausable,
                  HMS,
                  " 23：59：59 ",
                  false},
        StartCase{"TypeAndFmtClamped",
                  {"7", "0", "300", "0", "9"},
                  at(10, 0, 0),
                  kPausable,
                  Seconds,
                  " 300 sec",
                  false},
        StartCase{
            "NegativeTimeIsZero", {"0", "1", "-5"}, at(10, 0, 0), kRun, HMS, "10：00：00 ", false},
        StartCase{"GarbageReadsAsZero",
                  {"x", "y", "z", "w", "v"},
                  at(10, 0, 0),
                  kRun,
                  HMS,
                  "10：00：00 ",
                  false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(TimerRowStart, NameWithoutSectionStartsTheCurrentLocalTime) {
    RowFixture f;
    // The row asks the view for the setting's name when it starts, so the name has to be set
    // before the command. Nothing is stored under this one.
    f.view.name = "---";
    f.row.applyCommand(at(13, 5, 9), RowCommand::Start);
    EXPECT_EQ(f.row.displayKind(), Clock);
    // One whole day in seconds, which shifts no time of day: the clock below shows the local time
    // unchanged.
    EXPECT_EQ(f.row.baseTime(), 86400);
    // Only the end marker, since there are no alarms to read.
    ASSERT_EQ(f.row.alarmTable().size(), 1u);
    // The Start shows the clock at once.
    EXPECT_EQ(f.view.display, "13：05：09 ");
}

// Starts one row four times without a Stop between, so each Start must work out its base anew and
// keep nothing of the one before.
TEST(TimerRowStart, TimeOfDayBasesAreTodaysInstantsAndYesterdayForThePast) {
    RowFixture f;
    f.start({"1", "1", "32400", "1"}, at(8, 0, 0));
    // 09:00 is still ahead at 08:00, so the start goes back a day to the 9th.
    EXPECT_EQ(f.row.baseTime(), at(9, 0, 0, 9));
    f.start({"1", "1", "32400", "1"}, at(10, 0, 0));
    EXPECT_EQ(f.row.baseTime(), at(9, 0, 0));
    f.start({"2", "1", "32400"}, at(10, 0, 0));
    // A passed target stays on today's date, which is what makes the count negative.
    EXPECT_EQ(f.row.baseTime(), at(9, 0, 0));
    f.start({"2", "0", "300"}, at(10, 0, 0));
    EXPECT_EQ(f.row.baseTime(), at(10, 5, 0));
}

TEST(TimerRowStart, ReadsTheComboTextUpTo63Characters) {
    RowFixture f;
    const std::string name63(63, 'n');
    storeSetting(f.store, name63, {"2", "0", "300"});
    // 67 characters, of which the row may use the first 63. Were the full name looked up, no
    // setting would be found and the row would start as a clock.
    f.view.name = name63 + "tail";
    f.row.applyCommand(at(10, 0, 0), RowCommand::Start);
    EXPECT_EQ(f.row.displayKind(), Remaining);
}

TEST(TimerRowStart, ReportsTheStateItTookAndTheOneBefore) {
    // Declared first so that it is destroyed last, after the store that works in its directory.
    TempProfile dir;
    SettingsStore store(dir.path());
    storeSetting(store, "P", {"2", "0", "300"});
    storeSetting(store, "C", {"0"});
    RecordingView view;
    RecordingAlarms alarms;
    // Built by hand, not by the fixture, to get a row index other than 0; the 2 is the first
    // number in the reported calls.
    TimerRow row(2, store, view, alarms);

    view.name = "P";
    row.applyCommand(at(10, 0, 0), RowCommand::Start);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"state 2 2 from -1"}));
    view.calls.clear();
    view.name = "C";
    row.applyCommand(at(10, 0, 0), RowCommand::Start);
    // A Start on a running row goes straight to the new state: the state before is 2, with no stop
    // reported in between.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"state 2 1 from 2"}));
}

// Stop is not skipped for a row that never ran: the sound is silenced first, then the change from
// idle to stopped is reported.
TEST(TimerRowStop, IdleRowGetsEveryStopEffect) {
    RowFixture f;
    ASSERT_EQ(f.row.state(), RowState::Idle);
    f.row.applyCommand(at(10, 0, 0), RowCommand::Stop);
    EXPECT_EQ(f.row.state(), RowState::Stopped);
    EXPECT_EQ(f.view.calls, (std::vector<std::string>{"stop sound", "state 0 0 from -1"}));
}

TEST(TimerRowStop, KeepsDisplayAndOvertimeUntilTheNextStart) {
    RowFixture f;
    f.start({"2", "0", "10"}, at(10, 0, 0));
    // 15 seconds into a count of 10, so the row is 5 seconds past its target.
    f.tick(at(10, 0, 15));
    ASSERT_TRUE(f.row.overtime());
    f.row.applyCommand(at(10, 0, 15), RowCommand::Stop);
    // Would bring the display to -00：00：10 if the stopped row still counted.
    f.tick(at(10, 0, 20));
    EXPECT_TRUE(f.row.overtime());
    EXPECT_EQ(f.view.display, "-00：00：05 ");
    f.start({"2", "0", "10"}, at(10, 1, 0));
    EXPECT_FALSE(f.row.overtime());
}

TEST(TimerRowPause, PauseAndRestartMoveTheTargetByThePause) {
    RowFixture f;
    const Instant t0 = at(10, 0, 0);
    f.start({"2", "0", "300"}, t0);
    f.tick(t0 + 10);
    // Drops the calls of the Start, leaving only those of Pause and Restart for the comparison
    // below.
    f.view.calls.clear();
    f.row.applyCommand(t0 + 10, RowCommand::Pause);
    EXPECT_EQ(f.row.state(), RowState::Paused);
    EXPECT_EQ(f.row.pausedAt(), t0 + 10);
    const int writes = f.view.displayWrites;
    f.tick(t0 + 40);
    EXPECT_EQ(f.view.displayWrites, writes);  // frozen
    f.row.applyCommand(t0 + 70, RowCommand::Restart);
    EXPECT_EQ(f.row.state(), RowState::RunningPausable);
    // The pause lasted from 10 to 70, so the target moves 60 seconds on, from t0 + 300 to t0 +
    // 360. The row then has 290 seconds left, just as when it was paused.
    EXPECT_EQ(f.row.baseTime(), t0 + 360);
    EXPECT_EQ(f.view.calls, (std::vector<std::string>{"state 0 3 from 2", "state 0 2 from 3"}));
    f.tick(t0 + 70);
    EXPECT_EQ(f.view.display, " 00：04：50 ");
}

// How a row in each state answers each toggle; "combo" names the setting a
// Start would take: a pausable one.
enum class From { Idle, Stopped, Running, Pausable, Paused };

struct ToggleCase {
    const char* name;
    From from;
    // May also be a number outside the named commands, made with a cast.
    RowCommand commandId;
    RowState to;
};

class Toggles : public ::testing::TestWithParam<ToggleCase> {};

// Brings the row into its first state through commands alone, then sends the command under test
// and compares the state. When the state stays the same, the view must not have been called at
// all.
TEST_P(Toggles, Translate) {
    const ToggleCase& c = GetParam();
    RowFixture f;
    storeSetting(f.store, "C", {"0"});
    // Elapsed from the moment of Start, hence pausable; the clock stored under C is not.
    storeSetting(f.store, "P", {"1", "0"});
    const Instant t = at(10, 0, 0);
    switch (c.from) {
        case From::Idle:
            break;
        case From::Stopped:
            f.row.applyCommand(t, RowCommand::Stop);
            break;
        case From::Running:
            f.view.name = "C";
            f.row.applyCommand(t, RowCommand::Start);
            break;
        case From::Pausable:
        case From::Paused:
            f.view.name = "P";
            f.row.applyCommand(t, RowCommand::Start);
            // Both cases start the same way; only a row wanted as paused takes this extra step.
            if (c.from == From::Paused)
                f.row.applyCommand(t, RowCommand::Pause);
            break;
    }
    const RowState before = f.row.state();
    // Set for every case, also for a row started from C. A toggle that starts the row then ends in
    // RunningPausable, which cannot be mistaken for the earlier clock state.
    f.view.name = "P";
    // Clears what the setup recorded, so that an empty list later means the tested command did
    // nothing.
    f.view.calls.clear();
    f.row.applyCommand(t + 5, c.commandId);
    EXPECT_EQ(f.row.state(), c.to);
    // A command that does not apply leaves the view alone.
    if (f.row.state() == before) {
        EXPECT_TRUE(f.view.calls.empty());
    }
}

// StartStopToggle starts an idle or stopped row and stops any other, paused ones included.
// PauseToggle only switches between pausable and paused and leaves the other states alone. Button
// starts an idle or stopped row, stops a plain running one and pauses or resumes a pausable one.
// Restart on a row that is not paused, Pause on a row that is already paused or cannot pause, and
// the two ids given as casts change nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, Toggles,
    ::testing::Values(
        ToggleCase{"Idle312", From::Idle, RowCommand::StartStopToggle, RowState::RunningPausable},
        ToggleCase{"Idle324", From::Idle, RowCommand::PauseToggle, RowState::Idle},
        ToggleCase{"Idle1021", From::Idle, RowCommand::Button, RowState::RunningPausable},
        ToggleCase{"Stopped312", From::Stopped, RowCommand::StartStopToggle,
                   RowState::RunningPausable},
        ToggleCase{"Stopped324", From::Stopped, RowCommand::PauseToggle, RowState::Stopped},
        ToggleCase{"Stopped1021", From::Stopped, RowCommand::Button, RowState::RunningPausable},
        ToggleCase{"Running312", From::Running, RowCommand::StartStopToggle, RowState::Stopped},
        ToggleCase{"Running324", From::Running, RowCommand::PauseToggle, RowState::Running},
        ToggleCase{"Running1021", From::Running, RowCommand::Button, RowState::Stopped},
        ToggleCase{"RunningPause", From::Running, RowCommand::Pause, RowState::Running},
        ToggleCase{"Pausable312", From::Pausable, RowCommand::StartStopToggle, RowState::Stopped},
        ToggleCase{"Pausable324", From::Pausable, RowCommand::PauseToggle, RowState::Paused},
        ToggleCase{"Pausable1021", From::Pausable, RowCommand::Button, RowState::Paused},
        ToggleCase{"PausableRestart", From::Pausable, RowCommand::Restart,
                   RowState::RunningPausable},
        ToggleCase{"Paused312", From::Paused, RowCommand::StartStopToggle, RowState::Stopped},
        ToggleCase{"Paused324", From::Paused, RowCommand::PauseToggle, RowState::RunningPausable},
        ToggleCase{"Paused1021", From::Paused, RowCommand::Button, RowState::RunningPausable},
        ToggleCase{"PausedPause", From::Paused, RowCommand::Pause, RowState::Paused},
        ToggleCase{"OtherIdIgnored", From::Pausable, static_cast<RowCommand>(313),
                   RowState::RunningPausable},
        ToggleCase{"SettingsIdIgnored", From::Running, static_cast<RowCommand>(305),
                   RowState::Running}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(TimerRowButton, PausableRowNeverStopsFromItsButton) {
    RowFixture f;
    f.start({"2", "0", "300"}, at(10, 0, 0));
    for (int press = 0; press < 6; ++press) {
        f.row.applyCommand(at(10, 0, press), RowCommand::Button);
        // The row is running before press 0, so even presses pause it and odd ones resume it.
        EXPECT_EQ(f.row.state(), press % 2 == 0 ? RowState::Paused : RowState::RunningPausable);
    }
}

TEST(TimerRowAlarms, FiftyAlarmsThenTheEndMarker) {
    RowFixture f;
    StoredSetting s{"1", "0"};
    // Two more than a row takes, so that the limit and not the end of the list stops the reading.
    for (int i = 0; i < 52; ++i) {
        std::string text = "a";
        text += std::to_string(i);
        s.alarms.push_back(alarmValue(i, 'V', text));
    }
    f.start(s, at(10, 0, 0));
    const auto table = f.row.alarmTable();
    ASSERT_EQ(table.size(), 51u);
    EXPECT_EQ(table[49].text, "a49");
    // The largest 32-bit value. An elapsed count rises towards its alarms, so the marker stands
    // above every real one and is not reached.
    EXPECT_EQ(table[50].time, 2147483647);
    // The Start's own tick fired the alarm at 0.
    EXPECT_EQ(f.row.alarmCursor(), 1);
}

TEST(TimerRowAlarms, GapEndsTheListAndRemainingRowsGetTheLowMarker) {
    RowFixture f;
    StoredSetting s{"2", "0", "300"};
    // The empty third value ends the list. The alarm at 0 behind it is not read, which leaves two
    // alarms and the marker.
    s.alarms = {alarmValue(300, 'V', "a"), alarmValue(60, 'S', "ビープ音/.Default", 5), "",
                alarmValue(0, 'V', "behind the gap")};
    f.start(s, at(10, 0, 0));
    const auto table = f.row.alarmTable();
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[1].kind, 'S');
    EXPECT_EQ(table[1].loopSeconds, 5);
    EXPECT_EQ(table[1].text, "ビープ音/.Default");
    // The smallest 32-bit value, as a remaining count falls towards its alarms and the marker must
    // lie below them. It is written as a subtraction because 2147483648 does not fit an int.
    EXPECT_EQ(table[2].time, -2147483647 - 1);
}

TEST(TimerRowAlarms, ShortValueCountsAsFarAsItGoes) {
    RowFixture f;
    // Neither value goes beyond its time digits. The second has five instead of six and is still
    // read as 30, not filled up to 300.
    f.start({"1", "0", "0", "0", "0", {"000120", "00030"}}, at(10, 0, 0));
    const auto table = f.row.alarmTable();
    ASSERT_EQ(table.size(), 3u);
    // A missing kind becomes a zero character, and the missing loop time and text become 0 and
    // empty. The entry keeps its place in the table.
    EXPECT_EQ(table[0], (AlarmEntry{120, '\0', 0, ""}));
    EXPECT_EQ(table[1], (AlarmEntry{30, '\0', 0, ""}));
}

// A clock row's cursor at Start: the last alarm at or before the local time
// of day; entry 0 itself is left to the Start's own tick, which puts the
// cursor before it (-1) when it lies ahead.
struct CursorCase {
    const char* name;
    Instant startAt;
    std::int32_t cursor;
};

class ClockStartCursor : public ::testing::TestWithParam<CursorCase> {};

// In a clock row the cursor marks the last alarm passed, unlike in a counted row, where it marks
// the next one. No tick is sent here, so the position is the work of the Start alone.
TEST_P(ClockStartCursor, Position) {
    RowFixture f;
    StoredSetting s{"0"};
    s.alarms = {alarmValue(8 * 3600, 'V', "8"), alarmValue(12 * 3600, 'V', "12"),
                alarmValue(18 * 3600, 'V', "18")};
    f.start(s, GetParam().startAt);
    EXPECT_EQ(f.row.alarmCursor(), GetParam().cursor);
}

// At 12:00:00 sharp the noon alarm already counts as passed, giving 1, the same as at 13:00. At
// 23:00 the cursor rests on the last alarm, index 2, and not on the end marker.
INSTANTIATE_TEST_SUITE_P(Cases, ClockStartCursor,
                         ::testing::Values(CursorCase{"BeforeAll", at(7, 0, 0), -1},
                                           CursorCase{"AfterFirst", at(9, 0, 0), 0},
                                           CursorCase{"AtSecond", at(12, 0, 0), 1},
                                           CursorCase{"AfterSecond", at(13, 0, 0), 1},
                                           CursorCase{"AfterAll", at(23, 0, 0), 2}),
                         [](const auto& row) { return std::string(row.param.name); });

// Whether Start has speech and sound prepared: only for an alarm that will speak or sound.
struct PrepareCase {
    const char* name;
    std::vector<std::string> alarms;
    // How often speech was asked for during one Start, not how many voice alarms there are.
    int prepared;
    int soundPrepared;
};

// Puts the voice alarm at position sounds + 1 with times rising from 0. With 49 sounds it is the
// fiftieth and last one read; with 50 it falls outside the limit.
std::vector<std::string> soundsThenVoice(int sounds) {
    std::vector<std::string> alarms;
    for (int i = 0; i < sounds; ++i)
        alarms.push_back(alarmValue(i, 'S', "ビープ音/.Default"));
    alarms.push_back(alarmValue(sounds, 'V', "残り{%N}です"));
    return alarms;
}

class StartPreparesOutputs : public ::testing::TestWithParam<PrepareCase> {};

TEST_P(StartPreparesOutputs, Count) {
    RowFixture f;
    f.start({"1", "0", "0", "0", "0", GetParam().alarms}, at(10, 0, 0));
    EXPECT_EQ(f.alarms.speechPrepared, GetParam().prepared);
    EXPECT_EQ(f.alarms.soundPrepared, GetParam().soundPrepared);
}

// Kinds S and W need sound, V needs speech and C neither. An alarm without text needs nothing, as
// it has nothing to play or say. Several sounds still lead to one request: 49 of them give a count
// of 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartPreparesOutputs,
    ::testing::Values(PrepareCase{"VoiceAfterSounds", soundsThenVoice(3), 1, 1},
                      PrepareCase{"VoiceAsTheFiftieth", soundsThenVoice(49), 1, 1},
                      // Readers take 50 alarms: the 51st never fires.
                      PrepareCase{"VoiceAsTheFiftyFirst", soundsThenVoice(50), 0, 1},
                      PrepareCase{"VoiceOnly", soundsThenVoice(0), 1, 0},
                      PrepareCase{"SoundsAndCommands",
                                  {alarmValue(1, 'S', "ビープ音/.Default"),
                                   alarmValue(2, 'W', "/tmp/a.wav"), alarmValue(3, 'C', "true x")},
                                  0,
                                  1},
                      PrepareCase{"SoundFileOnly", {alarmValue(2, 'W', "/tmp/a.wav")}, 0, 1},
                      PrepareCase{"CommandsOnly", {alarmValue(3, 'C', "true x")}, 0, 0},
                      PrepareCase{"SoundWithoutText", {alarmValue(1, 'S', "")}, 0, 0},
                      PrepareCase{"VoiceWithoutText", {alarmValue(1, 'V', "")}, 0, 0},
                      PrepareCase{"NoAlarms", {}, 0, 0}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(TimerRowAlarms, SpeechIsPreparedByEachStartAndForRunningRowsOnly) {
    RowFixture voice;
    RowFixture silent;
    // The two rows differ in the kind of their single alarm, so each can show that it asks only
    // for the output it uses.
    voice.start({"1", "0", "0", "0", "0", soundsThenVoice(0)}, at(10, 0, 0));
    silent.start({"1", "0", "0", "0", "0", {alarmValue(1, 'S', "ビープ音/.Default")}},
                 at(10, 0, 0));
    voice.row.applyCommand(at(10, 0, 1), RowCommand::Pause);
    voice.row.applyCommand(at(10, 0, 2), RowCommand::Restart);
    voice.tick(at(10, 0, 3));
    // Still the one request of the Start; Pause, Restart and ticks add none.
    EXPECT_EQ(voice.alarms.speechPrepared, 1);
    voice.row.applyCommand(at(10, 0, 4), RowCommand::Start);
    EXPECT_EQ(voice.alarms.speechPrepared, 2);

    // After a reload of the engine: the running voice row asks again, a
    // stopped one and a row without voice alarms do not.
    TimerRow* rows[] = {&voice.row, &silent.row};
    prepareOutputs(rows);
    EXPECT_EQ(voice.alarms.speechPrepared, 3);
    // One request came from its Start and one from the call above, which covers sound as well as
    // speech.
    EXPECT_EQ(silent.alarms.soundPrepared, 2);
    voice.row.applyCommand(at(10, 0, 5), RowCommand::Stop);
    silent.row.applyCommand(at(10, 0, 5), RowCommand::Stop);
    // Both rows are stopped now, so the counts must stay where they were.
    prepareOutputs(rows);
    EXPECT_EQ(voice.alarms.speechPrepared, 3);
    EXPECT_EQ(silent.alarms.speechPrepared, 0);
    EXPECT_EQ(silent.alarms.soundPrepared, 2);
}

TEST(TimerRowAlarms, ClockWithoutAlarmsNeverFires) {
    RowFixture f;
    f.start({"0"}, at(0, 0, 0));
    // Covers two days in steps of 997 seconds. The day turns over within the run, and the steps
    // fall on changing seconds of the minute, so neither midnight nor a large jump may make the
    // lone end marker fire.
    for (Instant t = at(0, 0, 0); t < at(0, 0, 0) + 86400 * 2; t += 997)
        f.tick(t);
    EXPECT_TRUE(f.alarms.fired.empty());
}

}  // namespace
}  // namespace tallyclock::test
