// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimerRow.h"

#include <algorithm>
#include <ctime>
#include <optional>
#include <string>

#include "AlarmActions.h"
#include "RowView.h"
#include "settings/Text.h"
#include "settings/TimerSettingStore.h"

namespace tallyclock {

namespace {

constexpr std::int64_t kDaySeconds = 86400;
constexpr std::string_view kColon = "：";  // U+FF1A
constexpr char kSign[2] = {' ', '-'};

std::tm localTime(Instant instant) {
    const std::time_t t = static_cast<std::time_t>(instant);
    std::tm broken{};
    ::localtime_r(&t, &broken);
    return broken;
}

std::int64_t secondOfDay(const std::tm& broken) {
    return broken.tm_hour * 3600 + broken.tm_min * 60 + broken.tm_sec;
}

// Days since 1970-01-01 of the local calendar date in broken.
std::int64_t dayNumber(const std::tm& broken) {
    // The civil-from-days inverse, for the proleptic Gregorian calendar.
    std::int64_t y = broken.tm_year + 1900;
    const std::int64_t m = broken.tm_mon + 1;
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + broken.tm_mday - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The instant of the local time of day `secs` on the day of `now`, moved by
// `dayShift` calendar days. Whether daylight saving time applies is left to
// mktime, so a time on the other side of a change that day comes out right.
Instant localTimeOfDay(Instant now, std::int32_t secs, int dayShift) {
    std::tm broken = localTime(now);
    broken.tm_hour = secs / 3600;
    broken.tm_min = (secs % 3600) / 60;
    broken.tm_sec = secs % 60;
    broken.tm_mday += dayShift;
    broken.tm_isdst = -1;
    return static_cast<Instant>(std::mktime(&broken));
}

// Appends to a fixed buffer and keeps it zero-terminated; never allocates.
class TextWriter {
  public:
    explicit TextWriter(std::array<char, 64>& buffer) : buffer_(buffer) { buffer_.fill('\0'); }

    void put(char c) {
        if (length_ + 1 < buffer_.size())
            buffer_[length_++] = c;
    }
    void put(std::string_view text) {
        for (char c : text)
            put(c);
    }
    void number(std::uint64_t value) {
        char digits[20];
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (n > 0)
            put(digits[--n]);
    }
    // At least two digits, as "%02d".
    void twoDigits(std::uint64_t value) {
        if (value < 10)
            put('0');
        number(value);
    }
    std::size_t length() const { return length_; }

  private:
    std::array<char, 64>& buffer_;
    std::size_t length_ = 0;
};

bool isDue(std::int64_t lateBy) {
    return lateBy == 0 || lateBy == 1;
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

std::int64_t msToSecondChange(std::int64_t ms) {
    return 1000 - (ms - floorDiv(ms, 1000) * 1000);
}

}  // namespace

TimerRow::TimerRow(int index, const SettingsStore& store, RowView& view, AlarmHandler& alarms)
    : store_(store), view_(view), alarmHandler_(alarms), index_(index) {
    alarms_.reserve(kMaxAlarms + 1);
    alarms_.push_back(AlarmEntry{kEndMarkerAscending, '\0', 0, {}});
}

void TimerRow::applyCommand(Moment now, RowCommand command) {
    RowCommand effective = command;
    switch (command) {
        case RowCommand::StartStopToggle:
            effective = isRunning() ? RowCommand::Stop : RowCommand::Start;
            break;
        case RowCommand::PauseToggle:
            effective =
                state_ == RowState::RunningPausable ? RowCommand::Pause : RowCommand::Restart;
            break;
        case RowCommand::Button:
            effective = state_ == RowState::Running           ? RowCommand::Stop
                        : state_ == RowState::RunningPausable ? RowCommand::Pause
                        : state_ == RowState::Paused          ? RowCommand::Restart
                                                              : RowCommand::Start;
            break;
        default:
            break;
    }
    switch (effective) {
        case RowCommand::Start:
            start(now);
            break;
        case RowCommand::Stop:
            stop(now);
            break;
        case RowCommand::Pause:
            pause(now);
            break;
        case RowCommand::Restart:
            restart(now);
            break;
        default:
            break;
    }
}

void TimerRow::start(Moment now) {
    if (pendingResume_) {
        const RunRecord record = *pendingResume_;
        pendingResume_.reset();
        if (resume(now, record, pendingLateLimit_))
            return;
    }
    const RowState previous = state_;
    load(now);
    view_.showRowState(index_, previous, state_);
    tick(now);
    prepareOutputs();
}

void TimerRow::showSelection(Moment now) {
    if (isRunning())
        return;
    pendingResume_.reset();
    const RowState kept = state_;
    load(now);
    show(now);
    state_ = kept;
}

std::optional<RunRecord> TimerRow::runRecord(Moment now) const {
    if (!countsFromStart() || (state_ != RowState::RunningPausable && state_ != RowState::Paused))
        return std::nullopt;
    const bool paused = state_ == RowState::Paused;
    const std::int64_t counted = (paused ? pausedBootMs_ : now.bootMs) - startBootMs_;
    RunRecord record;
    record.paused = paused;
    record.startWallMs = startWallMs_;
    record.pausedMs = paused ? counted : 0;
    // Pauses move the start and keep the counted time, so this stays true.
    record.seenWallMs = handledMs_ >= 0 ? startWallMs_ + handledMs_ : 0;
    record.hash = settingHash_;
    record.name = settingName_;
    return record;
}

std::optional<std::int64_t> TimerRow::fitRecord(Moment now, const RunRecord& record) {
    if (isRunning())
        return std::nullopt;
    std::string name = view_.comboText(index_);
    utf8Truncate(name, kSettingNameRoom);
    if (name != record.name)
        return std::nullopt;
    const RowState kept = state_;
    load(now);
    state_ = kept;
    if (!countsFromStart() || settingHash_ != record.hash)
        return std::nullopt;
    const std::int64_t counted = record.paused ? record.pausedMs : now.wallMs - record.startWallMs;
    if (counted < 0)
        return std::nullopt;
    return counted;
}

void TimerRow::passAlarmsUpTo(std::int64_t countedMs) {
    const std::int64_t seconds = floorDiv(countedMs, 1000);
    const std::int64_t c = displayKind_ == Elapsed ? seconds : duration_ - seconds;
    while (static_cast<std::size_t>(alarmCursor_) < alarmCount_ &&
           (displayKind_ == Elapsed ? alarms_[static_cast<std::size_t>(alarmCursor_)].time <= c
                                    : alarms_[static_cast<std::size_t>(alarmCursor_)].time >= c))
        ++alarmCursor_;
}

bool TimerRow::resume(Moment now, const RunRecord& record, std::int64_t lateLimit) {
    const std::optional<std::int64_t> counted = fitRecord(now, record);
    if (!counted)
        return false;
    pendingResume_.reset();
    const RowState previous = state_;
    startBootMs_ = now.bootMs - *counted;
    startWallMs_ = record.paused ? now.wallMs - *counted : record.startWallMs;
    // What the record says had its turn (every alarm fired or reported is
    // written at once, so this holds after a crash too) is not passed again;
    // with nothing known, at least what the Start's own tick fired.
    if (record.paused)
        handledMs_ = *counted;
    else if (record.seenWallMs <= 0)
        handledMs_ = -1;
    else
        handledMs_ = std::clamp<std::int64_t>(record.seenWallMs - record.startWallMs, 0, *counted);
    passAlarmsUpTo(std::max<std::int64_t>(handledMs_, 0));
    counted_ = true;
    if (record.paused) {
        pausedBootMs_ = now.bootMs;
        pausedAt_ = now.seconds();
        state_ = RowState::Paused;
        view_.showRowState(index_, previous, state_);
        show(now);
    } else {
        state_ = RowState::RunningPausable;
        view_.showRowState(index_, previous, state_);
        tick(now, TickGap{GapKind::NotRunning, lateLimit});
    }
    // Paused too: its Restart is no Start, and its alarms are still to come.
    prepareOutputs();
    return true;
}

bool TimerRow::offerResume(Moment now, const RunRecord& record, std::int64_t lateLimit) {
    const std::optional<std::int64_t> counted = fitRecord(now, record);
    if (!counted)
        return false;
    // Shown as it would be, frozen: a paused display until the Start.
    startBootMs_ = now.bootMs - *counted;
    pausedBootMs_ = now.bootMs;
    const RowState kept = state_;
    state_ = RowState::Paused;
    show(now);
    state_ = kept;
    pendingResume_ = record;
    pendingLateLimit_ = lateLimit;
    return true;
}

void TimerRow::load(Moment moment) {
    const Instant now = moment.seconds();
    std::string name = view_.comboText(index_);
    utf8Truncate(name, kSettingNameRoom);

    TimerSetting setting = loadTimerSetting(store_, name);
    settingHash_ = sectionHash(store_, name);
    settingName_ = name;
    displayKind_ = setting.displayKind;
    atTimeOfDay_ = setting.atTimeOfDay;
    const std::int32_t secs = setting.time;
    displayFormat_ = setting.displayFormat;
    overtime_ = false;

    if (displayKind_ == Clock) {
        // A clock behind by secs runs as one a day minus secs ahead.
        baseTime_ = atTimeOfDay_ == 1 ? secs : kDaySeconds - secs;
        if (setting.amPmOrPast && displayFormat_ == HMS)
            displayFormat_ = AmPm;
        state_ = RowState::Running;
    } else if (atTimeOfDay_ == 1) {
        baseTime_ = localTimeOfDay(now, secs, 0);
        // "In the past": a start time that has not passed yet today is yesterday's.
        if (displayKind_ == Elapsed && setting.amPmOrPast && baseTime_ >= now)
            baseTime_ = localTimeOfDay(now, secs, -1);
        state_ = RowState::Running;
    } else {
        baseTime_ = displayKind_ == Elapsed ? now : now + secs;
        startBootMs_ = moment.bootMs;
        startWallMs_ = moment.wallMs;
        duration_ = displayKind_ == Elapsed ? 0 : secs;
        state_ = RowState::RunningPausable;
    }

    loadAlarms(std::move(setting.alarms));

    alarmCursor_ = 0;
    handledMs_ = -1;
    clockDay_ = kNoDay;
    counted_ = false;
    if (displayKind_ == Clock) {
        // Alarms already past today are skipped; entry 0 is left to the tick.
        const std::int64_t g = secondOfDay(localTime(now));
        while (static_cast<std::size_t>(alarmCursor_) + 1 < alarmCount_ &&
               alarms_[alarmCursor_ + 1].time <= g)
            ++alarmCursor_;
    }
}

void TimerRow::prepareOutputs() {
    if (!isRunning())
        return;
    const auto loaded = std::span<const AlarmEntry>(alarms_).first(alarmCount_);
    if (std::ranges::any_of(loaded, isVoiceAlarm))
        alarmHandler_.prepareSpeech();
    // Loaded at the Start rather than at the first sound, which would come late by the
    // module's loading.
    if (std::ranges::any_of(loaded, isSoundAlarm))
        alarmHandler_.prepareSound();
}

void prepareOutputs(std::span<TimerRow* const> rows) {
    for (TimerRow* row : rows)
        row->prepareOutputs();
}

void TimerRow::loadAlarms(std::vector<AlarmEntry>&& alarms) {
    if (alarms.size() > kMaxAlarms)
        alarms.resize(kMaxAlarms);
    alarms_ = std::move(alarms);
    alarms_.reserve(kMaxAlarms + 1);
    alarmCount_ = alarms_.size();
    const std::int32_t marker =
        displayKind_ == Remaining ? kEndMarkerDescending : kEndMarkerAscending;
    alarms_.push_back(AlarmEntry{marker, '\0', 0, {}});
}

void TimerRow::stop(Moment now) {
    const RowState previous = state_;
    // The display keeps the value of the moment it stopped.
    if (state_ == RowState::Running || state_ == RowState::RunningPausable)
        show(now);
    state_ = RowState::Stopped;
    view_.stopAlarmSound();
    view_.showRowState(index_, previous, state_);
}

void TimerRow::pause(Moment now) {
    if (state_ != RowState::RunningPausable)
        return;
    // What is due up to the pause still fires, and the display keeps the
    // paused value.
    tick(now);
    pausedAt_ = now.seconds();
    pausedBootMs_ = now.bootMs;
    state_ = RowState::Paused;
    view_.showRowState(index_, RowState::RunningPausable, state_);
}

void TimerRow::restart(Moment now) {
    if (state_ != RowState::Paused)
        return;
    // The start (elapsed) or the target (remaining) moves by the pause, to
    // the millisecond: the fraction of the second stays.
    baseTime_ += now.seconds() - pausedAt_;
    startBootMs_ += now.bootMs - pausedBootMs_;
    startWallMs_ += now.bootMs - pausedBootMs_;
    state_ = RowState::RunningPausable;
    view_.showRowState(index_, RowState::Paused, state_);
    tick(now);
}

std::int64_t TimerRow::countedSecond(Moment now) const {
    if (countsFromStart()) {
        const std::int64_t bootMs = state_ == RowState::Paused ? pausedBootMs_ : now.bootMs;
        const std::int64_t seconds = floorDiv(bootMs - startBootMs_, 1000);
        return displayKind_ == Elapsed ? seconds : duration_ - seconds;
    }
    return displayKind_ == Elapsed ? now.seconds() - baseTime_ : baseTime_ - now.seconds();
}

std::optional<std::int64_t> TimerRow::countedMillis(Moment now) const {
    if (displayKind_ == Clock || !isRunning())
        return std::nullopt;
    if (countsFromStart()) {
        const std::int64_t bootMs = state_ == RowState::Paused ? pausedBootMs_ : now.bootMs;
        const std::int64_t elapsed = bootMs - startBootMs_;
        return displayKind_ == Elapsed ? elapsed : std::int64_t{duration_} * 1000 - elapsed;
    }
    return displayKind_ == Elapsed ? now.wallMs - baseTime_ * 1000 : baseTime_ * 1000 - now.wallMs;
}

std::optional<std::int64_t> TimerRow::zeroAtWallMillis(Moment now) const {
    if (displayKind_ != Remaining ||
        (state_ != RowState::Running && state_ != RowState::RunningPausable))
        return std::nullopt;
    return now.wallMs + *countedMillis(now);
}

std::int64_t TimerRow::msToNextSecond(Moment now) const {
    if (state_ != RowState::Running && state_ != RowState::RunningPausable)
        return -1;
    return msToSecondChange(countsFromStart() ? now.bootMs - startBootMs_ : now.wallMs);
}

std::int64_t msToNextSecond(std::span<TimerRow* const> rows, Moment now) {
    std::int64_t soonest = -1;
    for (const TimerRow* row : rows) {
        const std::int64_t ms = row->msToNextSecond(now);
        if (ms > 0 && (soonest < 0 || ms < soonest))
            soonest = ms;
    }
    // Wake at the last change of the ones close to the soonest, so one tick
    // sees them all.
    std::int64_t wake = soonest;
    for (const TimerRow* row : rows) {
        const std::int64_t ms = row->msToNextSecond(now);
        if (ms > wake && ms <= soonest + kSharedTickMs)
            wake = ms;
    }
    return wake;
}

void TimerRow::show(Moment now) {
    if (displayKind_ == Clock) {
        const std::tm local = localTime(now.seconds());
        formatClock((secondOfDay(local) + baseTime_) % kDaySeconds);
    } else {
        writeCounted(countedSecond(now));
    }
    view_.setDisplayText(index_, displayText());
}

void TimerRow::writeCounted(std::int64_t c) {
    overtime_ = c < 0;
    formatCounted(overtime_ ? -c : c, overtime_);
    // An elapsed row past its last alarm (or with none) shows overtime colours.
    if (displayKind_ == Elapsed && static_cast<std::size_t>(alarmCursor_) >= alarmCount_)
        overtime_ = true;
}

void TimerRow::tick(Moment moment, const TickGap& gap) {
    if (state_ != RowState::Running && state_ != RowState::RunningPausable)
        return;

    if (displayKind_ == Clock) {
        // The offset is applied to the local time of day, not to the instant,
        // so a daylight saving change tomorrow does not move today's clock.
        const std::tm local = localTime(moment.seconds());
        const std::int64_t shifted = secondOfDay(local) + baseTime_;
        const std::int64_t c = shifted % kDaySeconds;
        formatClock(c);
        view_.setDisplayText(index_, displayText());
        scheduleClock(c, dayNumber(local) + shifted / kDaySeconds, gap);
        return;
    }

    const std::int64_t c = countedSecond(moment);
    writeCounted(c);
    view_.setDisplayText(index_, displayText());
    // The boot clock a row counts on is not moved by setting the wall clock.
    TickGap counted = gap;
    if (countsFromStart() && gap.kind == GapKind::ClockChange)
        counted.kind = GapKind::None;
    if (scheduleCounted(c, counted) && countsFromStart()) {
        handledMs_ = moment.bootMs - startBootMs_;
        view_.alarmsHandled(index_);
    }
}

std::size_t writeClockText(std::array<char, 64>& buffer, std::int64_t c, std::int32_t format) {
    TextWriter out(buffer);
    const std::int64_t hour = c / 3600;
    const std::int64_t minute = (c / 60) % 60;
    const std::int64_t second = c % 60;
    switch (format) {
        case HMS:
            out.twoDigits(hour);
            out.put(kColon);
            out.twoDigits(minute);
            out.put(kColon);
            out.twoDigits(second);
            out.put(' ');
            break;
        case Hours:
            out.number(hour);
            out.put(" hour");
            break;
        case Minutes:
            out.number(hour * 60 + minute);
            out.put(" min");
            break;
        case Seconds:
            out.number(c);
            out.put(" sec");
            break;
        default:
            // The 12-hour clock with the C locale's AM/PM in lower case.
            out.put(hour < 12 ? "am" : "pm");
            out.twoDigits(hour % 12 == 0 ? 12 : hour % 12);
            out.put(kColon);
            out.twoDigits(minute);
            out.put(kColon);
            out.twoDigits(second);
            break;
    }
    return out.length();
}

std::size_t writeCountedText(std::array<char, 64>& buffer, std::int64_t v, bool overtime,
                             std::int32_t format) {
    TextWriter out(buffer);
    out.put(kSign[overtime ? 1 : 0]);
    const auto value = static_cast<std::uint64_t>(v);
    if (format == HMS) {
        out.twoDigits(value / 3600);
        out.put(kColon);
        out.twoDigits((value / 60) % 60);
        out.put(kColon);
        out.twoDigits(value % 60);
        out.put(' ');
    } else if (format == Hours && value >= 3600) {
        out.number(value / 3600);
        out.put(" hour");
    } else if (format <= Minutes && value >= 60) {
        out.number(value / 60);
        out.put(" min");
    } else {
        out.number(value);
        out.put(" sec");
    }
    return out.length();
}

void TimerRow::formatClock(std::int64_t c) {
    displayLength_ = writeClockText(display_, c, displayFormat_);
}

void TimerRow::formatCounted(std::int64_t v, bool overtime) {
    displayLength_ = writeCountedText(display_, v, overtime, displayFormat_);
}

void TimerRow::fire(std::size_t entry) {
    alarmHandler_.fireAlarm(alarms_[entry], displayText());
}

// The alarms a gap passed, listed as the row would have shown them, and the
// newest of them with how late it would fire now.
class TimerRow::MissedCollector {
  public:
    MissedCollector(const TimerRow& row, GapKind kind) : row_(row) { missed_.kind = kind; }

    void add(std::size_t entry, std::int64_t lateBy) {
        ++missed_.total;
        newest_ = entry;
        newestLateBy_ = lateBy;
        if (missed_.shown.size() < MissedAlarms::kShownLimit)
            missed_.shown.push_back(row_.shownAt(row_.alarms_[entry].time));
    }
    // Counted, not listed: the list is full.
    void addUnlisted(std::uint64_t count) { missed_.total += count; }
    void setNewest(std::size_t entry, std::int64_t lateBy) {
        newest_ = entry;
        newestLateBy_ = lateBy;
    }
    bool listFull() const { return missed_.shown.size() >= MissedAlarms::kShownLimit; }
    bool empty() const { return missed_.total == 0; }
    std::size_t newest() const { return newest_; }
    std::int64_t newestLateBy() const { return newestLateBy_; }
    MissedAlarms& missed() { return missed_; }

  private:
    const TimerRow& row_;
    MissedAlarms missed_;
    std::size_t newest_ = 0;
    std::int64_t newestLateBy_ = 0;
};

std::string TimerRow::shownAt(std::int32_t time) const {
    std::array<char, 64> buffer{};
    std::size_t length = 0;
    if (displayKind_ == Clock) {
        const std::int64_t c = ((time % kDaySeconds) + kDaySeconds) % kDaySeconds;
        length = writeClockText(buffer, c, displayFormat_);
    } else {
        length = writeCountedText(buffer, time < 0 ? -static_cast<std::int64_t>(time) : time,
                                  time < 0, displayFormat_);
    }
    return std::string(buffer.data(), length);
}

void TimerRow::finishGap(MissedCollector& missed, bool firedOnTime, const TickGap& gap) {
    if (missed.empty())
        return;
    // Only the newest passed alarm may still ring, and only when nothing
    // newer rang on time and it is not too late for it.
    if (!firedOnTime && gap.lateLimit > 0 && missed.newestLateBy() <= gap.lateLimit) {
        fire(missed.newest());
        missed.missed().firedLate = true;
    }
    alarmHandler_.reportMissed(index_, missed.missed());
}

void TimerRow::scheduleClock(std::int64_t c, std::int64_t day, const TickGap& gap) {
    // A displayed clock set back past midnight shows days that have had their
    // alarms already: nothing fires until it reaches the newest day again.
    if (clockDay_ != kNoDay && day < clockDay_)
        return;
    const bool afterGap =
        gap.kind != GapKind::None && clockDay_ != kNoDay && (day > clockDay_ || c > clockSecond_);
    std::optional<MissedCollector> missed;
    if (afterGap) {
        missed.emplace(*this, gap.kind);
        if (day > clockDay_) {
            // The rest of the last day shown, then any whole days slept through.
            for (std::size_t k = static_cast<std::size_t>(alarmCursor_ + 1); k < alarmCount_; ++k) {
                if (alarms_[k].time > clockSecond_)
                    missed->add(k, (day - clockDay_) * kDaySeconds + c - alarms_[k].time);
            }
            const std::int64_t wholeDays = day - clockDay_ - 1;
            for (std::int64_t d = 0; d < wholeDays && alarmCount_ > 0; ++d) {
                if (missed->listFull()) {
                    missed->addUnlisted(static_cast<std::uint64_t>(wholeDays - d) * alarmCount_);
                    break;
                }
                for (std::size_t k = 0; k < alarmCount_; ++k)
                    missed->add(k, 0);
            }
            if (wholeDays > 0 && alarmCount_ > 0)
                missed->setNewest(alarmCount_ - 1, kDaySeconds + c - alarms_[alarmCount_ - 1].time);
        }
    }

    // On the first tick an alarm at the cursor that lies ahead means the first
    // alarm is still to come: scan the day from the beginning. After that the
    // day's alarms start again when the displayed clock enters a new day, and
    // only then: a clock that goes back within the same day (the repeated hour
    // when daylight saving time ends, the system clock set back) fires none of
    // them twice, and an alarm at 00:00:00 comes round again every day.
    const bool sameDay = day == clockDay_;
    if (clockDay_ == kNoDay) {
        if (alarmCursor_ >= 0 && alarms_[alarmCursor_].time > c)
            alarmCursor_ = -1;
    } else if (!sameDay) {
        alarmCursor_ = -1;
    }
    clockDay_ = day;
    const std::int64_t lastSecond = clockSecond_;
    clockSecond_ = c;
    bool firedOnTime = false;
    std::int32_t lastMissedToday = -1;
    for (std::size_t k = static_cast<std::size_t>(alarmCursor_ + 1);
         k < alarmCount_ && alarms_[k].time <= c; ++k) {
        // The cursor moves only onto alarms that fire.
        if (isDue(c - alarms_[k].time)) {
            fire(k);
            alarmCursor_ = static_cast<std::int32_t>(k);
            firedOnTime = true;
        } else if (missed && (!sameDay || alarms_[k].time > lastSecond)) {
            missed->add(k, c - alarms_[k].time);
            lastMissedToday = static_cast<std::int32_t>(k);
        }
    }
    if (!missed)
        return;
    // What the gap passed today has had its turn, rung late or reported.
    if (lastMissedToday > alarmCursor_)
        alarmCursor_ = lastMissedToday;
    finishGap(*missed, firedOnTime, gap);
}

bool TimerRow::scheduleCounted(std::int64_t c, const TickGap& gap) {
    // Elapsed alarms stand in ascending order, remaining ones in descending
    // order; either way the cursor passes every alarm whose time has come
    // and fires the due ones.
    const bool elapsed = displayKind_ == Elapsed;
    auto at = [this] { return static_cast<std::size_t>(alarmCursor_); };
    auto reached = [&](std::size_t k) {
        return elapsed ? alarms_[k].time <= c : alarms_[k].time >= c;
    };
    auto lateBy = [&](std::size_t k) {
        return elapsed ? c - alarms_[k].time : alarms_[k].time - c;
    };
    // The first tick after Start passes what lay before the Start; that is
    // no gap.
    const bool afterGap = gap.kind != GapKind::None && counted_;
    counted_ = true;
    if (at() >= alarmCount_ || !reached(at()))
        return false;
    std::optional<MissedCollector> missed;
    if (afterGap)
        missed.emplace(*this, gap.kind);
    bool firedOnTime = false;
    do {
        if (isDue(lateBy(at()))) {
            fire(at());
            firedOnTime = true;
        } else if (missed) {
            missed->add(at(), lateBy(at()));
        }
        ++alarmCursor_;
    } while (at() < alarmCount_ && reached(at()));
    if (!missed)
        return firedOnTime;
    finishGap(*missed, firedOnTime, gap);
    return firedOnTime || !missed->empty();
}

void tickRows(const TimeSource& clock, std::span<TimerRow* const> rows) {
    const Moment now = readMoment(clock);
    for (TimerRow* row : rows)
        row->tick(now);
}

GapKind RowTicker::tick(std::int64_t lateLimit) {
    const GapKind kind = gaps_.observe(clock_);
    const TickGap gap{kind, lateLimit};
    const Moment now = readMoment(clock_);
    last_ = now.seconds();
    for (TimerRow* row : rows_)
        row->tick(now, gap);
    return kind;
}

}  // namespace tallyclock
