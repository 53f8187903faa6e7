// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimerSettingStore.h"

#include <algorithm>
#include <unordered_set>

#include "Text.h"
#include "TextHelpers.h"

namespace tallyclock {

namespace keys = setting_keys;

namespace {

// Keeps timer settings in the store: a numbered list of names in the current section, and one
// section per setting with its values and numbered alarms. Both lists end at the first empty
// entry, so writers remove the key just after their last one. Saving and deleting first check that
// the name is usable, and loading rebuilds a setting through the same entries and alarm format
// that saving uses.
std::string nameKey(std::size_t index) {
    return numberedKey(keys::kNamePrefix, index);
}

std::string alarmKey(std::size_t index) {
    return numberedKey(keys::kAlarmPrefix, index);
}

// The alarm keys of a section, as the program writes them (Alarm and a
// decimal index without leading zeros), that no reader reaches: from the
// 51st on, beyond what is being written. Older files hold such keys.
std::vector<std::string> unreadAlarmKeys(const SettingsStore& store, std::string_view section,
                                         std::size_t count) {
    const std::string_view prefix = keys::kAlarmPrefix;
    std::vector<std::string> stale;
    for (const std::string& key : store.keyNames(section)) {
        // The prefix matches in any letter case, and at least one character must follow it.
        if (key.size() <= prefix.size() ||
            !equalsIgnoringAsciiCase(key.substr(0, prefix.size()), prefix))
            continue;
        const std::string_view digits = std::string_view(key).substr(prefix.size());
        // "Alarm0" passes, while "Alarm07" and "AlarmX" are left alone because they are not keys
        // this code writes.
        if (std::any_of(digits.begin(), digits.end(), [](char c) { return c < '0' || c > '9'; }) ||
            (digits.size() > 1 && digits.front() == '0'))
            continue;
        // The length test comes first so that stoul never sees a number too large for it. With 3
        // alarms the limit is still 50, so Alarm50 is listed and Alarm49 is not; with 60 it is 60.
        if (digits.size() > 9 || std::stoul(std::string(digits)) >= std::max(count, kMaxAlarms))
            stale.push_back(key);
    }
    return stale;
}

}  // namespace

std::vector<std::string> readSettingNames(const SettingsStore& store) {
    SettingsStore::ReadSnapshot snapshot(store);
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    for (int i = 0; i < kMaxNameKeys; ++i) {
        std::string name = store.readText(nameKey(i), "", kSettingNameRoom + 1);
        // A name of blanks alone also ends the list, since it is empty once trimmed.
        if (!trimBlanks(kTrimBoth, name))
            break;
        // The folded form serves only for comparing; the first spelling is the one returned. A
        // skipped duplicate still uses up one of the indexes.
        if (seen.insert(foldCase(name)).second)
            names.push_back(std::move(name));
    }
    return names;
}

void writeSettingNames(SettingsStore& store, const std::vector<std::string>& names) {
    SettingsStore::WriteBatch batch(store);
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string name = names[i];
        trimBlanks(kTrimBoth, name);
        store.writeText(nameKey(i), name);
    }
    // With 3 names this removes Name3. Any later keys stay, but reading stops before them. An
    // empty list removes Name0.
    store.removeKey(nameKey(names.size()));
}

bool isUsableSettingName(const SettingsStore& store, std::string_view name) {
    std::string trimmed(name);
    // Refusing the current section keeps a save or delete from touching the options and the name
    // list held there.
    return trimBlanks(kTrimBoth, trimmed) &&
           !equalsIgnoringCase(singleLine(name), SettingsStore::kDefaultSectionName) &&
           !equalsIgnoringCase(singleLine(name), store.currentSection());
}

TimerSetting loadTimerSetting(const SettingsStore& store, std::string_view name) {
    TimerSetting setting;
    setting.name = std::string(name);
    // An empty section name would mean the store's current section, so the defaults are returned
    // before anything is read.
    if (name.empty())
        return setting;
    SettingsStore::ReadSnapshot snapshot(store);
    setting.displayKind = keys::kDisplayKind.read(store, name);
    setting.atTimeOfDay = keys::kAtTimeOfDay.read(store, name);
    setting.time = keys::kTime.read(store, name);
    setting.amPmOrPast = keys::kAmPmOrPast.read(store, name);
    setting.displayFormat = keys::kDisplayFormat.read(store, name);
    for (std::size_t i = 0; i < kMaxAlarms; ++i) {
        // One character more than the room shows a value that does not fit.
        std::string value = store.readText(alarmKey(i), "", kAlarmValueRoom + 2, name);
        if (value.empty())
            break;
        // A value of 300 or more characters arrives as 300, one above the room of 299, and is
        // marked as cut.
        const bool cut = utf8Length(value) > kAlarmValueRoom;
        if (cut)
            utf8Truncate(value, kAlarmValueRoom);
        AlarmEntry alarm = decodeAlarm(value);
        // Set after decoding, because decodeAlarm returns a new entry whose cut is false.
        alarm.cut = cut;
        setting.alarms.push_back(std::move(alarm));
    }
    return setting;
}

void saveTimerSetting(SettingsStore& store, const TimerSetting& setting) {
    if (!isUsableSettingName(store, setting.name))
        return;
    const std::string& name = setting.name;
    // Collected before the batch begins, from the keys the section holds at that point.
    const std::vector<std::string> unread = unreadAlarmKeys(store, name, setting.alarms.size());
    SettingsStore::WriteBatch batch(store);
    // Values go out unbounded and are clamped only on loading: a time of 90000 would come back as
    // 86399.
    keys::kDisplayKind.write(store, setting.displayKind, name);
    keys::kAtTimeOfDay.write(store, setting.atTimeOfDay, name);
    keys::kAmPmOrPast.write(store, setting.amPmOrPast, name);
    keys::kTime.write(store, setting.time, name);
    keys::kDisplayFormat.write(store, setting.displayFormat, name);
    for (std::size_t i = 0; i < setting.alarms.size(); ++i)
        store.writeText(alarmKey(i), encodeAlarm(setting.alarms[i]), name);
    // With 3 alarms this removes Alarm3, where loading then stops. Alarm4 to Alarm49 may remain
    // unread; a later save of 4 alarms removes Alarm4 in turn, so old entries do not reappear.
    store.removeKey(alarmKey(setting.alarms.size()), name);
    for (const std::string& key : unread)
        store.removeKey(key, name);
}

void deleteTimerSetting(SettingsStore& store, std::string_view name) {
    if (!isUsableSettingName(store, name))
        return;
    store.removeSection(name);
}

std::optional<std::string> timerSettingRefusal(const SettingsStore& store,
                                               const TimerSetting& setting) {
    SettingsStore::ReadSnapshot snapshot(store);
    // The name is tested first, then the alarms in order, and the first refusal is returned.
    // saveTimerSetting does not make this check itself, so a caller that wants the message asks
    // before saving.
    if (auto refusal = store.textRefusal(setting.name))
        return refusal;
    for (const AlarmEntry& alarm : setting.alarms) {
        if (auto refusal = store.textRefusal(alarm.text))
            return refusal;
    }
    return std::nullopt;
}

}  // namespace tallyclock
