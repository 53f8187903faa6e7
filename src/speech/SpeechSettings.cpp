// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpeechSettings.h"

#include "settings/OptionSchema.h"
#include "settings/SettingsStore.h"
#include "settings/TextHelpers.h"

namespace tallyclock {

namespace {

// Builds the settings a speech back end is created from, either out of the store or as defaults
// for an empty profile. An optional number travels as a flag and a value: an absent entry raises
// the flag and leaves the value at its initial 0, so callers must test the flag first.
template <typename Value, typename Convert>
void readOptionalNumber(const SettingsStore& store, const OptionalIntEntry& entry, bool& unset,
                        Value& value, Convert convert) {
    const std::optional<std::int64_t> number = entry.read(store);
    unset = !number;
    if (number)
        value = convert(*number);
}

// Wraps instead of clamping: 4294967297 becomes 1. The back ends bound the result later.
std::int32_t low32(std::int64_t v) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

// Wraps the same way into -128..127, so a stored 200 becomes -56.
std::int8_t low8(std::int64_t v) {
    return static_cast<std::int8_t>(static_cast<std::uint8_t>(v));
}

}  // namespace

SpeechSettings readSpeechSettings(const SettingsStore& store) {
    SettingsStore::ReadSnapshot snapshot(store);
    SpeechSettings settings;
    settings.engineKind = options::kSpeechEngine.read(store);
    settings.voiceName = options::kVoiceName.read(store);
    readOptionalNumber(store, options::kSpeechSpeed, settings.speedUnset, settings.speed, low32);
    readOptionalNumber(store, options::kSpeechVolume, settings.volumeUnset, settings.volume, low8);
    readOptionalNumber(store, options::kSpeechPitch, settings.pitchUnset, settings.pitch, low32);
    return settings;
}

SpeechSettings defaultSpeechSettings() {
    const auto& engine = options::kSpeechEngine;
    SpeechSettings settings;
    // The default text goes through the same option's bounds.
    settings.engineKind = engine.bound(parseInteger32(engine.defaultText));
    settings.speedUnset = settings.volumeUnset = settings.pitchUnset = true;
    return settings;
}

}  // namespace tallyclock
