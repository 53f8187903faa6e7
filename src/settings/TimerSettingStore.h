// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "SettingsStore.h"
#include "StoredEntry.h"
#include "TimerSetting.h"

namespace tallyclock {

// Readers look at Name0 .. Name998.
inline constexpr int kMaxNameKeys = 999;

// The stored form of a setting: the list of names in the current section, and
// in the setting's own section its keys and the numbered alarms.
namespace setting_keys {
inline constexpr std::string_view kNamePrefix = "Name";
inline constexpr std::string_view kAlarmPrefix = "Alarm";
inline constexpr IntEntry kDisplayKind{"Type", "0", 0, 2};
inline constexpr IntEntry kAtTimeOfDay{"Type2", "0", 0, 1};
inline constexpr IntEntry kTime{"Time", "0", 0, 86399};
inline constexpr FlagEntry kAmPmOrPast{"Type3", "0"};
inline constexpr IntEntry kDisplayFormat{"Fmt", "0", 0, 3};
}  // namespace setting_keys

// The list of setting names from the store's current section: trimmed, up to
// the first empty one, later names equal to an earlier one (ignoring case) skipped.
std::vector<std::string> readSettingNames(const SettingsStore& store);

// Writes the names as Name0.. in one replacement and ends the list after them.
void writeSettingNames(SettingsStore& store, const std::vector<std::string>& names);

// Whether a name can be a setting's section: not empty, not "Default" and not
// the section that holds the options and the list of names (ignoring case).
bool isUsableSettingName(const SettingsStore& store, std::string_view name);

// Reads Type, Type2, Time, Type3, Fmt with their clamps, then Alarm0.. up to the
// first empty value or 50 alarms. An absent section reads as all defaults.
TimerSetting loadTimerSetting(const SettingsStore& store, std::string_view name);

// Writes Type, Type2, Type3, Time, Fmt and the alarms (already in stored order)
// in one replacement, and ends the alarm list after them. A name that is not
// usable changes nothing.
void saveTimerSetting(SettingsStore& store, const TimerSetting& setting);

// The refusal to show when the name or an alarm text of the setting cannot be
// stored in the profile's encoding; nothing when everything can.
std::optional<std::string> timerSettingRefusal(const SettingsStore& store,
                                               const TimerSetting& setting);

// Removes the setting's section; the list of names is not touched. A name that
// is not usable changes nothing.
void deleteTimerSetting(SettingsStore& store, std::string_view name);

}  // namespace tallyclock
