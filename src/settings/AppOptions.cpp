// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppOptions.h"

#include <cstdio>
#include <tuple>
#include <utility>

#include "OptionSchema.h"
#include "SettingsStore.h"
#include "Text.h"
#include "TextHelpers.h"

namespace tallyclock {

// Fills the run's options from the settings store and converts the opacity pair between two
// numbers and its stored text, which is cut after three characters, so that "128255" gives 128 and
// 255.
std::pair<std::int32_t, std::int32_t> parseAlpha(const std::string& text) {
    auto half = [](std::string_view part) {
        return boundInt(static_cast<std::int32_t>(parseLeadingNumber(part, 3)), 0, 255);
    };
    std::string_view rest = std::string_view(text).substr(utf8PrefixBytes(text, 3));
    return {half(text), half(rest)};
}

std::string formatAlpha(std::int32_t active, std::int32_t inactive) {
    char text[16];
    // The zero padding keeps the cut in place: 5 and 255 become "005255", whereas "5255" would
    // read back as 255 (525 bounded) and 5.
    std::snprintf(text, sizeof text, "%03d%03d", active, inactive);
    return text;
}

AppOptions::AppOptions(const SettingsStore& store) {
    SettingsStore::ReadSnapshot snapshot(store);
    startedResident = options::kResident.read(store);
    // Needs startedResident to be read first: a resident start closes to the tray even when the
    // stored flag is off.
    closeToTray = options::kCloseToTray.read(store) || startedResident;
    topmost = options::kTopmost.read(store);
    soundOn = options::kSoundOn.read(store);
    notify = options::kNotify.read(store);
    lateSeconds = options::kLateSeconds.read(store);
    std::tie(activeAlpha, inactiveAlpha) = parseAlpha(options::kOpacity.read(store));
    compactPosition = options::kCompactPosition.read(store);
    hourWord = options::kHourWord.read(store);
    minuteWord = options::kMinuteWord.read(store);
    secondWord = options::kSecondWord.read(store);
}

}  // namespace tallyclock
