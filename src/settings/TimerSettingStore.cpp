// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimerSettingStore.h"

#include <unordered_set>

#include "Text.h"
#include "TextHelpers.h"

namespace tallyclock {

namespace {

// Names are read with room for 63 characters, alarm values for 299.
constexpr std::size_t kNameBuffer = 64;
constexpr std::size_t kAlarmBuffer = 300;

std::string indexedKey(std::string_view prefix, std::size_t index) {
    return std::string(prefix) + std::to_string(index);
}

}  // namespace

std::vector<std::string> readSettingNames(const SettingsStore& store) {
    SettingsStore::ReadSnapshot snapshot(store);
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    for (int i = 0; i < kMaxNameKeys; ++i) {
        std::string name = store.readText(indexedKey("Name", i), "", kNameBuffer);
        if (!trimBlanks(kTrimBoth, name))
            break;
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
        store.writeText(indexedKey("Name", i), name);
    }
    store.removeKey(indexedKey("Name", names.size()));
}

bool isUsableSettingName(const SettingsStore& store, std::string_view name) {
    std::string trimmed(name);
    return trimBlanks(kTrimBoth, trimmed) &&
           !equalsIgnoringCase(singleLine(name), SettingsStore::kDefaultSectionName) &&
           !equalsIgnoringCase(singleLine(name), store.currentSection());
}

TimerSetting loadTimerSetting(const SettingsStore& store, std::string_view name) {
    TimerSetting setting;
    setting.name = std::string(name);
    if (name.empty())
        return setting;
    SettingsStore::ReadSnapshot snapshot(store);
    setting.type = store.readInt("Type", "0", 0, 2, name);
    setting.type2 = store.readInt("Type2", "0", 0, 1, name);
    setting.time = store.readInt("Time", "0", 0, 86399, name);
    setting.type3 = store.readFlag("Type3", "0", name);
    setting.fmt = store.readInt("Fmt", "0", 0, 3, name);
    for (std::size_t i = 0; i < kMaxAlarms; ++i) {
        std::string value = store.readText(indexedKey("Alarm", i), "", kAlarmBuffer, name);
        if (value.empty())
            break;
        setting.alarms.push_back(decodeAlarm(value));
    }
    return setting;
}

void saveTimerSetting(SettingsStore& store, const TimerSetting& setting) {
    if (!isUsableSettingName(store, setting.name))
        return;
    const std::string& name = setting.name;
    SettingsStore::WriteBatch batch(store);
    store.writeInt("Type", setting.type, name);
    store.writeInt("Type2", setting.type2, name);
    store.writeFlag("Type3", setting.type3, name);
    store.writeInt("Time", setting.time, name);
    store.writeInt("Fmt", setting.fmt, name);
    for (std::size_t i = 0; i < setting.alarms.size(); ++i)
        store.writeText(indexedKey("Alarm", i), encodeAlarm(setting.alarms[i]), name);
    store.removeKey(indexedKey("Alarm", setting.alarms.size()), name);
}

void deleteTimerSetting(SettingsStore& store, std::string_view name) {
    if (!isUsableSettingName(store, name))
        return;
    store.removeSection(name);
}

}  // namespace tallyclock
