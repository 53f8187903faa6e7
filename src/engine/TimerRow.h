// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "RowState.h"
#include "RunRecord.h"
#include "TickGap.h"
#include "TimeSource.h"
#include "settings/TimerSetting.h"

namespace tallyclock {

class AlarmHandler;
class RowView;
class SettingsStore;

// What a row is told to do: the four moves, and the toggles that pick one
// by the row's state (the Start/STOP and PAUSE items, the row's button).
enum class RowCommand { Start, Stop, Pause, Restart, StartStopToggle, PauseToggle, Button };

// End markers of the alarm table.
inline constexpr std::int32_t kEndMarkerAscending = 2147483647;
inline constexpr std::int32_t kEndMarkerDescending = -2147483647 - 1;

// One of the three rows of the timer panel. It reads its setting from the
// store at Start and talks to the window system only through its view.
class TimerRow {
  public:
    TimerRow(int index, const SettingsStore& store, RowView& view, AlarmHandler& alarms);
    TimerRow(const TimerRow&) = delete;
    TimerRow& operator=(const TimerRow&) = delete;

    // Start, Stop, Pause, Restart and the three toggles.
    // The display shows the command's effect at once: a row that starts or
    // restarts ticks at `now`, one that pauses or stops shows its value then.
    void applyCommand(Moment now, RowCommand command);
    // Writes the display of a running row and fires the alarms that are due.
    // After a gap the alarms it passed are reported to the alarm handler and
    // the newest of them fires late when the gap allows it. A wall clock set
    // forward or back is no gap for a row counted from its Start.
    void tick(Moment now, const TickGap& gap = {});
    // A row that is not running shows what the setting now in its list would
    // show if started at `now`, with its colours; it fires nothing.
    void showSelection(Moment now);

    // What the row needs to go on after the program ended: for a row counted
    // from its Start that runs or is paused; nothing otherwise.
    std::optional<RunRecord> runRecord(Moment now) const;
    // Goes on from a record of the setting in the row's list, unchanged since:
    // running from the recorded start, or paused at its value. The alarms
    // that passed meanwhile are handled as after a gap, the newest firing up
    // to lateLimit seconds late. False, and nothing changed, for a record
    // that does not fit (another or a changed setting, a clock before the
    // start); so for a running row.
    bool resume(Moment now, const RunRecord& record, std::int64_t lateLimit);
    // The same, but the row stays stopped, showing where it would be; its
    // next Start goes on from the record, unless another setting is chosen.
    bool offerResume(Moment now, const RunRecord& record, std::int64_t lateLimit);
    bool resumable() const { return pendingResume_.has_value(); }

    // Milliseconds from `now` to the next change of the row's counted second,
    // 1..1000; -1 while the row does not tick.
    std::int64_t msToNextSecond(Moment now) const;
    // Counts from its Start on the boot clock (Elapsed and Remaining with a
    // duration) rather than following the wall clock.
    bool countsFromStart() const { return displayKind_ != Clock && atTimeOfDay_ != 1; }
    // The counted value in milliseconds of an elapsed or remaining row that
    // runs or is paused (negative in overtime); nothing for a clock or a
    // stopped row.
    std::optional<std::int64_t> countedMillis(Moment now) const;
    // The wall-clock instant in milliseconds at which a running remaining row
    // reaches zero.
    std::optional<std::int64_t> zeroAtWallMillis(Moment now) const;

    // While the row runs with a voice or a sound alarm, has its alarm handler
    // prepare speech or sound; every Start does it too, whatever its route.
    void prepareOutputs();

    int index() const { return index_; }
    RowState state() const { return state_; }
    bool isRunning() const { return static_cast<int>(state_) > 0; }
    bool overtime() const { return overtime_; }

    // The values taken at Start, and the scheduling position.
    std::int32_t displayKind() const { return displayKind_; }
    std::int32_t atTimeOfDay() const { return atTimeOfDay_; }
    std::int32_t displayFormat() const { return displayFormat_; }
    Instant baseTime() const { return baseTime_; }
    Instant pausedAt() const { return pausedAt_; }
    std::int32_t alarmCursor() const { return alarmCursor_; }
    // The loaded alarms followed by the end marker.
    std::span<const AlarmEntry> alarmTable() const { return alarms_; }
    // The text the last tick wrote.
    std::string_view displayText() const { return {display_.data(), displayLength_}; }

  private:
    void start(Moment now);
    void stop(Moment now);
    void pause(Moment now);
    void restart(Moment now);
    // Takes the setting in the row's list as Start does, without changing
    // the state.
    void load(Moment now);
    // The counted second at `now` and the display text for it.
    std::int64_t countedSecond(Moment now) const;
    void show(Moment now);
    // Loads the record's setting and says how far it has counted, in ms;
    // nothing when the record does not fit. The state stays as it was.
    std::optional<std::int64_t> fitRecord(Moment now, const RunRecord& record);
    // Puts the cursor past the alarms reached by `countedMs` since Start.
    void passAlarmsUpTo(std::int64_t countedMs);
    // The counted display for second c, and the overtime flag.
    void writeCounted(std::int64_t c);
    void loadAlarms(std::vector<AlarmEntry>&& alarms);

    class MissedCollector;

    // An alarm's time as the row's display would show it.
    std::string shownAt(std::int32_t time) const;
    void formatClock(std::int64_t second);
    void formatCounted(std::int64_t value, bool overtime);
    void scheduleClock(std::int64_t second, std::int64_t day, const TickGap& gap);
    // True when it fired or reported an alarm.
    bool scheduleCounted(std::int64_t second, const TickGap& gap);
    void finishGap(MissedCollector& missed, bool firedOnTime, const TickGap& gap);
    void fire(std::size_t entry);

    const SettingsStore& store_;
    RowView& view_;
    AlarmHandler& alarmHandler_;

    RowState state_ = RowState::Idle;
    bool overtime_ = false;
    int index_ = 0;
    std::int32_t displayKind_ = Clock;
    std::int32_t atTimeOfDay_ = 0;
    Instant baseTime_ = 0;
    std::int32_t displayFormat_ = HMS;
    Instant pausedAt_ = 0;
    // A row counted from its Start: the boot clock at Start, moved later by
    // every pause, and the boot clock when the pause began.
    std::int64_t startBootMs_ = 0;
    std::int64_t pausedBootMs_ = 0;
    // The Start on the wall clock, moved later by every pause as the boot
    // clock's start is; kept, not derived, so each record repeats it.
    std::int64_t startWallMs_ = 0;
    // Counted milliseconds up to which the alarms have had their turn
    // (fired, reported, or passed at a resume); -1 for none since the Start.
    std::int64_t handledMs_ = -1;
    std::int32_t duration_ = 0;  // a remaining row's length in seconds
    std::string settingName_;    // the setting taken at Start
    std::string settingHash_;    // and its section's hash then
    std::optional<RunRecord> pendingResume_;
    std::int64_t pendingLateLimit_ = 0;
    std::int32_t alarmCursor_ = 0;
    // The displayed clock's day at the last tick; kNoDay until the first one.
    static constexpr std::int64_t kNoDay = INT64_MIN;
    std::int64_t clockDay_ = kNoDay;
    // The displayed clock's second at the last tick.
    std::int64_t clockSecond_ = 0;
    // An elapsed or remaining row has ticked since its Start.
    bool counted_ = false;
    std::vector<AlarmEntry> alarms_;  // loaded alarms, then the end marker
    std::size_t alarmCount_ = 0;      // the index of the end marker

    std::array<char, 64> display_{};
    std::size_t displayLength_ = 0;
};

// The display texts, written into a zero-filled 64-byte buffer; they return
// the length written. A clock's second of the day; a counted value with its sign.
std::size_t writeClockText(std::array<char, 64>& buffer, std::int64_t second, std::int32_t format);
std::size_t writeCountedText(std::array<char, 64>& buffer, std::int64_t value, bool overtime,
                             std::int32_t format);

// The main window reads the instant once per tick and gives the same instant
// to every row, in order.
void tickRows(const TimeSource& clock, std::span<TimerRow* const> rows);

// Rows whose seconds change this close together share one tick: the tick
// looks this far ahead, so the later of them flips at most this early.
inline constexpr std::int64_t kSharedTickMs = 2;

// Milliseconds to the next change of any ticking row's second, -1 when none
// ticks.
std::int64_t msToNextSecond(std::span<TimerRow* const> rows, Moment now);

// prepareOutputs on each row: after the speech engine was (re)loaded or the
// sound switched on.
void prepareOutputs(std::span<TimerRow* const> rows);

// tickRows that also knows whether the tick comes after a gap.
class RowTicker {
  public:
    RowTicker(const TimeSource& clock, std::span<TimerRow* const> rows)
        : clock_(clock), rows_(rows) {}
    // One tick of all rows; the newest alarm a gap passed may fire up to
    // lateLimit seconds late. Returns the kind of gap the tick came after.
    GapKind tick(std::int64_t lateLimit);
    // The ticks stopped while no row ran: the next one is not after a gap.
    void resumeAfterRest() { gaps_.reset(); }
    // The instant the last tick gave the rows.
    Instant lastInstant() const { return last_; }

  private:
    const TimeSource& clock_;
    std::span<TimerRow* const> rows_;
    GapDetector gaps_;
    Instant last_ = 0;
};

}  // namespace tallyclock
