// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AlarmActions.h"
#include "engine/RowView.h"
#include "engine/TimerRow.h"
#include "settings/SettingsStore.h"
#include "support/TempProfile.h"

namespace tallyclock::test {

// Sets TZ for one test and puts the previous zone back afterwards.
class ZoneGuard {
  public:
    explicit ZoneGuard(const char* zone) {
        if (const char* old = std::getenv("TZ"))
            old_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ZoneGuard() {
        if (old_) {
            ::setenv("TZ", old_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    ZoneGuard(const ZoneGuard&) = delete;
    ZoneGuard& operator=(const ZoneGuard&) = delete;

  private:
    std::optional<std::string> old_;
};

// The instant of a local wall time in the current zone.
inline Instant localInstant(int year, int month, int day, int hour, int minute, int second) {
    std::tm broken{};
    broken.tm_year = year - 1900;
    broken.tm_mon = month - 1;
    broken.tm_mday = day;
    broken.tm_hour = hour;
    broken.tm_min = minute;
    broken.tm_sec = second;
    broken.tm_isdst = -1;
    return static_cast<Instant>(std::mktime(&broken));
}

// Records what a row asks of the window system.
class RecordingView final : public RowView {
  public:
    std::string name;  // the combo box text
    std::string display;
    int displayWrites = 0;
    int soundStops = 0;
    int handledTicks = 0;  // ticks that said alarms had their turn
    // Every call but the display writes, in order: "state <row> <state> from
    // <previous>" for a state report.
    std::vector<std::string> calls;

    std::string comboText(int) override { return name; }
    void setDisplayText(int, std::string_view text) override {
        display.assign(text);
        ++displayWrites;
    }
    void showRowState(int row, RowState previous, RowState state) override {
        calls.push_back("state " + std::to_string(row) + " " +
                        std::to_string(static_cast<int>(state)) + " from " +
                        std::to_string(static_cast<int>(previous)));
    }
    void stopAlarmSound() override {
        ++soundStops;
        calls.push_back("stop sound");
    }
    void alarmsHandled(int) override { ++handledTicks; }
};

struct FiredAlarm {
    std::int32_t time;
    std::string text;
    std::string display;
    Instant at;  // the instant of the tick that fired it
};

// Records fired alarms with the instant of the tick that fired them, and the
// reports of alarms that a gap passed.
class RecordingAlarms final : public AlarmHandler {
  public:
    Instant now = 0;
    std::vector<FiredAlarm> fired;
    std::vector<MissedAlarms> missed;
    int speechPrepared = 0;
    int soundPrepared = 0;
    void fireAlarm(const AlarmEntry& alarm, std::string_view displayText) override {
        fired.push_back({alarm.time, alarm.text, std::string(displayText), now});
    }
    void reportMissed(int, const MissedAlarms& report) override { missed.push_back(report); }
    void prepareSpeech() override { ++speechPrepared; }
    void prepareSound() override { ++soundPrepared; }
};

// One stored setting: the scalar keys as stored texts, the alarms as values.
struct StoredSetting {
    StoredSetting(std::string typeText = "0", std::string type2Text = "0",
                  std::string timeText = "0", std::string type3Text = "0",
                  std::string fmtText = "0", std::vector<std::string> alarmTexts = {})
        : type(std::move(typeText)),
          type2(std::move(type2Text)),
          time(std::move(timeText)),
          type3(std::move(type3Text)),
          fmt(std::move(fmtText)),
          alarms(std::move(alarmTexts)) {}
    std::string type;
    std::string type2;
    std::string time;
    std::string type3;
    std::string fmt;
    std::vector<std::string> alarms;
};

inline void storeSetting(SettingsStore& store, std::string_view name, const StoredSetting& s) {
    SettingsStore::WriteBatch batch(store);
    store.writeText("Type", s.type, name);
    store.writeText("Type2", s.type2, name);
    store.writeText("Time", s.time, name);
    store.writeText("Type3", s.type3, name);
    store.writeText("Fmt", s.fmt, name);
    for (std::size_t i = 0; i < s.alarms.size(); ++i)
        store.writeText("Alarm" + std::to_string(i), s.alarms[i], name);
}

// An alarm value: "%06d" time, kind, "%04d" loop, text.
inline std::string alarmValue(int time, char kind, std::string_view text, int loop = 0) {
    return encodeAlarm(AlarmEntry{time, kind, loop, std::string(text)});
}

// A row over a temporary profile, a recording view and recorded alarms.
class RowFixture {
  public:
    TempProfile dir;
    SettingsStore store{dir.path()};
    RecordingView view;
    RecordingAlarms alarms;
    TimerRow row{0, store, view, alarms};

    // Stores the setting "T" and starts the row with it at `now`.
    void start(const StoredSetting& setting, Instant now) {
        storeSetting(store, "T", setting);
        view.name = "T";
        alarms.now = now;
        row.applyCommand(now, RowCommand::Start);
    }
    void tick(Instant now) {
        alarms.now = now;
        row.tick(now);
    }
    std::vector<std::int32_t> firedTimes() const {
        std::vector<std::int32_t> times;
        for (const auto& f : alarms.fired)
            times.push_back(f.time);
        return times;
    }
};

}  // namespace tallyclock::test
