// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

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
