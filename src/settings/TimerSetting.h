// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tallyclock {

// What a row shows (key Type).
enum DisplayKind : std::int32_t { Clock = 0, Elapsed = 1, Remaining = 2 };

// How the time is written (key Fmt); a row's format 255 is the 12-hour clock.
enum DisplayFormat : std::int32_t { HMS = 0, Hours = 1, Minutes = 2, Seconds = 3, AmPm = 255 };

struct AlarmEntry {
    std::int32_t time = 0;         // seconds, meaning per display kind
    char kind = '\0';              // the kind's letter (engine/AlarmKinds.h); '\0' when missing
    std::int32_t loopSeconds = 0;  // 0 plays once
    std::string text;
    // The stored value was longer than a reader takes: text is not all of it.
    bool cut = false;
    bool operator==(const AlarmEntry&) const = default;
};

// Stored as Type, Type2, Time, Type3 and Fmt.
struct TimerSetting {
    std::string name;
    std::int32_t displayKind = Clock;  // DisplayKind
    // 1: a Clock runs ahead ("＋") instead of behind; Elapsed and Remaining
    // count from or to the time of day in `time` instead of from Start.
    std::int32_t atTimeOfDay = 0;
    // Seconds: a Clock's difference, a time of day or a Remaining duration.
    std::int32_t time = 0;
    // A Clock shows am/pm (with HMS only); an Elapsed start at a time of day
    // that has not come yet today lies in the past (yesterday).
    bool amPmOrPast = false;
    std::int32_t displayFormat = HMS;  // DisplayFormat
    std::vector<AlarmEntry> alarms;
    bool operator==(const TimerSetting&) const = default;
};

// Readers take at most this many alarms.
inline constexpr std::size_t kMaxAlarms = 50;

// Room, in characters, of a setting's texts.
inline constexpr std::size_t kSettingNameRoom = 63;  // a name as read, also from a row's list
inline constexpr std::size_t kAlarmValueRoom = 299;  // a stored alarm value, and the editor's field
inline constexpr std::size_t kAlarmTextRoom = 279;   // an alarm's text as the editor writes it

// The texts of "S" alarms: a display name, "/", the system sound alias.
inline constexpr std::array<std::string_view, 5> kSystemSoundEntries = {
    "ビープ音/.Default",
    "メッセージ（情報）/SystemAsterisk",
    "メッセージ（問合わせ）/SystemQuestion",
    "メッセージ（警告）/SystemExclamation",
    "システムエラー/SystemHand",
};
bool isSystemSoundEntry(std::string_view text);
// The two halves of a system sound entry: "ビープ音" and ".Default" of
// "ビープ音/.Default". A text without "/" is both.
std::string_view systemSoundName(std::string_view entry);
std::string_view systemSoundAlias(std::string_view entry);

// "%06d" of time, the kind letter, "%04d" of loopSeconds, then the text.
std::string encodeAlarm(const AlarmEntry& alarm);
// The inverse; a short value yields what it holds. Offsets count characters.
AlarmEntry decodeAlarm(std::string_view value);

// Stable sort by time: ascending for Clock and Elapsed, descending for Remaining.
void sortAlarms(std::vector<AlarmEntry>& alarms, std::int32_t displayKind);

}  // namespace tallyclock
