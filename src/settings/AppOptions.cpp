// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppOptions.h"

#include <tuple>
#include <utility>

#include "OptionKeys.h"
#include "SettingsStore.h"
#include "Text.h"
#include "TextHelpers.h"

namespace tallyclock {

namespace {

bool readFlag(const SettingsStore& store, const options::FlagKey& key) {
    return store.readFlag(key.key, key.defaultText);
}

std::string readText(const SettingsStore& store, const options::TextKey& key) {
    return store.readText(key.key, key.defaultText, key.bufferSize);
}

}  // namespace

std::pair<std::int32_t, std::int32_t> parseAlpha(const std::string& text) {
    auto half = [](std::string_view part) {
        return boundInt(static_cast<std::int32_t>(parseLeadingNumber(part, 3)), 0, 255);
    };
    std::string_view rest = std::string_view(text).substr(utf8PrefixBytes(text, 3));
    return {half(text), half(rest)};
}

AppOptions::AppOptions(const SettingsStore& store) {
    SettingsStore::ReadSnapshot snapshot(store);
    rowHeight = -1;
    closeToTray = readFlag(store, options::kClose);
    if (!closeToTray)
        closeToTray = readFlag(store, options::kTsr);
    topmost = readFlag(store, options::kTop);
    soundOn = readFlag(store, options::kWav);
    notify = readFlag(store, options::kNotify);
    lateSeconds = store.readInt(options::kLate.key, options::kLate.defaultText, options::kLate.min,
                                options::kLate.max);
    std::tie(activeAlpha, inactiveAlpha) = parseAlpha(readText(store, options::kAlpha));
    const auto& mpos = options::kMPos;
    compactPosition = store.readInt(mpos.key, mpos.defaultText, mpos.min, mpos.max);
    hourWord = readText(store, options::kRHour);
    minuteWord = readText(store, options::kRMin);
    secondWord = readText(store, options::kRSec);
    alarmListBusy = false;
}

}  // namespace tallyclock
