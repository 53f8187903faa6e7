// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpeechSettings.h"

#include "settings/OptionKeys.h"
#include "settings/SettingsStore.h"
#include "settings/TextHelpers.h"

namespace tallyclock {

namespace {

// Reads a text key that holds a number when it is not empty.
template <typename Value, typename Convert>
void readOptionalNumber(const SettingsStore& store, const options::TextKey& key, bool& unset,
                        Value& value, Convert convert) {
    std::string text = store.readText(key.key, key.defaultText, key.bufferSize);
    unset = text.empty();
    if (!unset)
        value = convert(parseInteger(text));
}

std::int32_t low32(std::int64_t v) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

std::int8_t low8(std::int64_t v) {
    return static_cast<std::int8_t>(static_cast<std::uint8_t>(v));
}

}  // namespace

SpeechSettings readSpeechSettings(const SettingsStore& store) {
    SettingsStore::ReadSnapshot snapshot(store);
    SpeechSettings settings;
    const auto& sapi = options::kSapi;
    settings.engineKind = store.readInt(sapi.key, sapi.defaultText, sapi.min, sapi.max);
    settings.voiceName = store.readText(options::kVoice.key, options::kVoice.defaultText,
                                        options::kVoice.bufferSize);
    readOptionalNumber(store, options::kSpeed, settings.speedUnset, settings.speed, low32);
    readOptionalNumber(store, options::kVolume, settings.volumeUnset, settings.volume, low8);
    readOptionalNumber(store, options::kPitch, settings.pitchUnset, settings.pitch, low32);
    return settings;
}

SpeechSettings defaultSpeechSettings() {
    const auto& sapi = options::kSapi;
    SpeechSettings settings;
    settings.engineKind = boundInt(parseInteger32(sapi.defaultText), sapi.min, sapi.max);
    settings.speedUnset = settings.volumeUnset = settings.pitchUnset = true;
    return settings;
}

}  // namespace tallyclock
