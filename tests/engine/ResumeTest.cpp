// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/RunRecord.h"

namespace tallyclock::test {
namespace {

constexpr Instant kT0 = 1781085600;  // 2026-06-10 10:00:00 UTC
constexpr std::int64_t kLate = 300;

// One program runs a row and ends; a second one on the same profile, its
// boot clock elsewhere, goes on from the record the first one left.
class Rig {
  public:
    TempProfile dir;
    SettingsStore store{dir.path()};
    FakeTimeSource clock{kT0};
    RecordingView firstView;
    RecordingAlarms firstAlarms;
    TimerRow first{0, store, firstView, firstAlarms};
    RecordingView view;
    RecordingAlarms alarms;
    TimerRow second{0, store, view, alarms};

    Rig() { clock.advanceMillis(250); }
    void start(const StoredSetting& setting) {
        storeSetting(store, "T", setting);
        firstView.name = "T";
        view.name = "T";
        first.applyCommand(readMoment(clock), RowCommand::Start);
    }
    // The record as the row writes it after `ms`; `orderly` ends the program
    // in order then, so the record knows when it stopped.
    RunRecord end(std::int64_t ms, bool orderly) {
        clock.advanceMillis(ms);
        RunRecord record = *first.runRecord(readMoment(clock));
        if (orderly)
            record.seenWallMs = clock.wallMillis();
        EXPECT_EQ(decodeRunRecord(encodeRunRecord(record)), record);
        return record;
    }
    // The second program starts `ms` later, on a fresh boot clock.
    Moment later(std::int64_t ms) {
        clock.advanceMillis(ms);
        return {clock.wallMillis(), 5'000};
    }
};

StoredSetting countdown(std::int32_t seconds, std::vector<std::int32_t> times) {
    StoredSetting s{"2", "0", std::to_string(seconds)};
    for (std::int32_t t : times)
        s.alarms.push_back(alarmValue(t, 'V', std::to_string(t)));
    return s;
}

struct AwayCase {
    const char* name;
    std::int64_t awayMs;
    std::string display;
};

class ResumeAway : public ::testing::TestWithParam<AwayCase> {};

// An elapsed row goes on from its Start however long the program was away.
TEST_P(ResumeAway, ElapsedGoesOnFromItsStart) {
    Rig rig;
    StoredSetting s{"1", "0"};
    s.alarms = {alarmValue(5 * 86400, 'V', "far")};
    rig.start(s);
    const RunRecord record = rig.end(4000, true);
    const Moment now = rig.later(GetParam().awayMs - 4000);
    ASSERT_TRUE(rig.second.resume(now, record, kLate));
    EXPECT_EQ(rig.second.state(), RowState::RunningPausable);
    EXPECT_EQ(rig.view.display, GetParam().display);
    EXPECT_EQ(rig.second.countedMillis(now), GetParam().awayMs);
    EXPECT_TRUE(rig.alarms.missed.empty());
    // Its seconds still change on the Start's millisecond.
    EXPECT_EQ(rig.second.msToNextSecond(now), 1000);
}

INSTANTIATE_TEST_SUITE_P(Cases, ResumeAway,
                         ::testing::Values(AwayCase{"TenSeconds", 10'000, " 00：00：10 "},
                                           AwayCase{"OneHour", 3'600'000, " 01：00：00 "},
                                           AwayCase{"ThreeDays", 3 * 86'400'000LL, " 72：00：00 "}),
                         [](const auto& row) { return std::string(row.param.name); });

// A countdown whose end passed while the program was not running: the end
// rings late within Late and everything passed is reported; what passed
// before an orderly end is not, and after a kill what the Start rang.
struct PassedCase {
    const char* name;
    bool orderly;
    std::int64_t late;
    std::vector<std::int32_t> fired;  // by the second program
    std::uint64_t reported;
    bool firedLate;
};

class ResumePassed : public ::testing::TestWithParam<PassedCase> {};

TEST_P(ResumePassed, HandledLikeAGap) {
    const PassedCase& c = GetParam();
    Rig rig;
    // The alarm at 60 rings at the Start itself; it is never passed again.
    rig.start(countdown(60, {60, 50, 30, 0}));
    const RunRecord record = rig.end(15'000, c.orderly);  // 50 has rung
    const Moment now = rig.later(85'000);                 // 40 s past the end
    ASSERT_TRUE(rig.second.resume(now, record, c.late));
    std::vector<std::int32_t> fired;
    for (const auto& f : rig.alarms.fired)
        fired.push_back(f.time);
    EXPECT_EQ(fired, c.fired);
    ASSERT_EQ(rig.alarms.missed.size(), 1u);
    EXPECT_EQ(rig.alarms.missed[0].kind, GapKind::NotRunning);
    EXPECT_EQ(rig.alarms.missed[0].total, c.reported);
    EXPECT_EQ(rig.alarms.missed[0].firedLate, c.firedLate);
    EXPECT_EQ(rig.view.display, "-00：00：40 ");
}

INSTANTIATE_TEST_SUITE_P(Cases, ResumePassed,
                         ::testing::Values(PassedCase{"OrderlyEnd", true, kLate, {0}, 2, true},
                                           PassedCase{"Killed", false, kLate, {0}, 3, true},
                                           PassedCase{"TooLate", true, 30, {}, 2, false}),
                         [](const auto& row) { return std::string(row.param.name); });

// A crash shortly after an alarm: the record written when it rang says so,
// and the restart neither rings nor reports it again; what fell due after
// the crash rings once, late, and is reported. The first program runs 12 s
// with a tick each second (pausing half a second before the crash where
// asked) and keeps the record as the window writes it: at every state
// change and after every tick that handled alarms.
struct CrashCase {
    const char* name;
    std::vector<std::int32_t> alarms;  // of a 60 s countdown; 50 rings 10 s in
    bool pausedBeforeCrash;
    std::vector<std::int32_t> fired;  // by the program started 20 s in
    std::uint64_t reported;
};

class ResumeAfterCrash : public ::testing::TestWithParam<CrashCase> {};

TEST_P(ResumeAfterCrash, AlarmThatRangIsNotRungAgain) {
    const CrashCase& c = GetParam();
    Rig rig;
    rig.start(countdown(60, c.alarms));
    std::optional<RunRecord> written = rig.first.runRecord(readMoment(rig.clock));
    int handled = 0;
    auto keep = [&] {
        written = rig.first.runRecord(readMoment(rig.clock));
        handled = rig.firstView.handledTicks;
    };
    for (int s = 1; s <= 11; ++s) {
        rig.clock.advanceMillis(1000);
        rig.first.tick(readMoment(rig.clock));
        if (rig.firstView.handledTicks != handled)
            keep();
    }
    ASSERT_EQ(rig.firstAlarms.fired.size(), 1u);
    EXPECT_EQ(rig.firstView.handledTicks, 1);  // plain ticks write nothing
    if (c.pausedBeforeCrash) {
        rig.clock.advanceMillis(200);
        rig.first.applyCommand(readMoment(rig.clock), RowCommand::Pause);
        rig.clock.advanceMillis(300);
        rig.first.applyCommand(readMoment(rig.clock), RowCommand::Restart);
        keep();
    }
    ASSERT_TRUE(written.has_value());
    EXPECT_GT(written->seenWallMs, 0);
    EXPECT_EQ(decodeRunRecord(encodeRunRecord(*written)), written);

    // Crashed at 12 s; started again 10 s after the alarm.
    rig.clock.advanceMillis(c.pausedBeforeCrash ? 500 : 1000);
    const Moment now = rig.later(8000);
    ASSERT_TRUE(rig.second.resume(now, *written, kLate));
    std::vector<std::int32_t> fired;
    for (const auto& f : rig.alarms.fired)
        fired.push_back(f.time);
    EXPECT_EQ(fired, c.fired);
    std::uint64_t reported = 0;
    for (const MissedAlarms& m : rig.alarms.missed)
        reported += m.total;
    EXPECT_EQ(reported, c.reported);

    // A second crash right after: the late alarm has had its turn too.
    RecordingView thirdView;
    thirdView.name = "T";
    RecordingAlarms thirdAlarms;
    TimerRow third{0, rig.store, thirdView, thirdAlarms};
    const RunRecord again = *rig.second.runRecord(now);
    rig.clock.advanceMillis(1000);
    ASSERT_TRUE(third.resume({rig.clock.wallMillis(), 9'000}, again, kLate));
    EXPECT_TRUE(thirdAlarms.fired.empty());
    EXPECT_TRUE(thirdAlarms.missed.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ResumeAfterCrash,
                         ::testing::Values(CrashCase{"RangBeforeCrash", {50}, false, {}, 0},
                                           CrashCase{"RangBeforePauseAndCrash", {50}, true, {}, 0},
                                           CrashCase{"OneDueAfterCrash", {50, 44}, false, {44}, 1}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(Resume, PausedRowStaysPausedAtItsValue) {
    Rig rig;
    rig.start(countdown(60, {0}));
    rig.clock.advanceMillis(7500);
    rig.first.applyCommand(readMoment(rig.clock), RowCommand::Pause);
    const RunRecord record = rig.end(1000, false);
    EXPECT_TRUE(record.paused);
    const Moment now = rig.later(3'600'000);
    ASSERT_TRUE(rig.second.resume(now, record, kLate));
    EXPECT_EQ(rig.second.state(), RowState::Paused);
    EXPECT_EQ(rig.view.display, " 00：00：53 ");
    EXPECT_EQ(rig.second.countedMillis(now), 52'500);
    // Its alarms are still to come, and its Restart is no Start: prepared at the resume.
    EXPECT_EQ(rig.alarms.speechPrepared, 1);
    // Restart keeps the fraction: 52.5 s to the end.
    rig.second.applyCommand(now, RowCommand::Restart);
    EXPECT_EQ(rig.second.msToNextSecond(now), 500);
    EXPECT_EQ(rig.alarms.speechPrepared, 1);
}

// Records that do not fit are refused and change nothing.
TEST(Resume, RecordThatDoesNotFitIsRefused) {
    struct Case {
        const char* name;
        void (*meddle)(Rig&);
        std::int64_t awayMs;
    };
    const Case cases[] = {
        {"SettingChanged", [](Rig& r) { r.store.writeText("Time", "61", "T"); }, 1000},
        {"SettingDeleted", [](Rig& r) { r.store.removeSection("T"); }, 1000},
        {"OtherSettingChosen", [](Rig& r) { r.view.name = "U"; }, 1000},
        {"ClockBeforeTheStart", [](Rig&) {}, -3'600'000},
        {"ClockRow",
         [](Rig& r) {
             storeSetting(r.store, "T", StoredSetting{"0"});
             r.view.name = "T";
         },
         1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.start(countdown(60, {0}));
        RunRecord record = rig.end(1000, false);
        c.meddle(rig);
        // A clock row under the same hash still cannot go on.
        if (std::string_view(c.name) == "ClockRow")
            record.hash = sectionHash(rig.store, "T");
        const Moment now = rig.later(c.awayMs);
        EXPECT_FALSE(rig.second.resume(now, record, kLate));
        EXPECT_FALSE(rig.second.offerResume(now, record, kLate));
        EXPECT_EQ(rig.second.state(), RowState::Idle);
        EXPECT_TRUE(rig.alarms.fired.empty());
    }
}

// Without Auto the row waits, showing where it would be; its Start goes on
// from the record, a new choice in its list drops it.
TEST(Resume, OfferedRowGoesOnAtItsStart) {
    Rig rig;
    rig.start(countdown(30, {0}));
    const RunRecord record = rig.end(5000, false);
    Moment now = rig.later(3000);
    ASSERT_TRUE(rig.second.offerResume(now, record, kLate));
    EXPECT_EQ(rig.second.state(), RowState::Idle);
    EXPECT_TRUE(rig.second.resumable());
    EXPECT_EQ(rig.view.display, " 00：00：22 ");
    now = rig.later(2000);
    rig.second.applyCommand(now, RowCommand::Start);
    EXPECT_EQ(rig.second.state(), RowState::RunningPausable);
    EXPECT_EQ(rig.second.countedMillis(now), 20'000);
    EXPECT_FALSE(rig.second.resumable());

    Rig other;
    other.start(countdown(30, {0}));
    const RunRecord otherRecord = other.end(5000, false);
    ASSERT_TRUE(other.second.offerResume(other.later(3000), otherRecord, kLate));
    other.second.showSelection(readMoment(other.clock));
    EXPECT_FALSE(other.second.resumable());
    other.second.applyCommand(readMoment(other.clock), RowCommand::Start);
    EXPECT_EQ(other.second.countedMillis(readMoment(other.clock)), 30'000);
}

TEST(RunRecordText, RejectsWhatIsNotARecord) {
    RunRecord record{false, 1781085600250, 0, 0, "0123456789abcdef", "お茶, 濃いめ"};
    EXPECT_EQ(decodeRunRecord(encodeRunRecord(record)), record);
    for (const char* text :
         {"", "R", "X,1,0,0,h,n", "R,1,0,0,h,", "R,x,0,0,h,n", "R,1,0", "R,1,0,0,,n"})
        EXPECT_EQ(decodeRunRecord(text), std::nullopt) << text;
}

}  // namespace
}  // namespace tallyclock::test
