// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace tallyclock {

class SettingsStore;

// Engine kinds, as stored in the key SAPI. Any other value behaves as none.
inline constexpr std::int32_t kEngineNone = 0;
inline constexpr std::int32_t kEngineSapi4 = 4;  // served by speech-dispatcher
inline constexpr std::int32_t kEngineSapi5 = 5;  // served by espeak-ng

// What a back end is created from: read from the store, or taken from the
// speech dialog's controls. An unset value leaves the engine's own alone; the
// back ends bound and scale the values.
struct SpeechSettings {
    std::int32_t engineKind = kEngineNone;
    std::string voiceName;  // displayed name, at most 299 characters; empty: no preference
    bool speedUnset = false;
    std::int32_t speed = 0;
    bool volumeUnset = false;
    std::int8_t volume = 0;  // percent; a stored number keeps only its low 8 bits
    bool pitchUnset = false;
    std::int32_t pitch = 0;

    bool operator==(const SpeechSettings&) const = default;
};

// The speech keys of the store's current section. Only an empty text counts
// as unset; a stored "0" is a value. Only SAPI is bounded here (0..5).
SpeechSettings readSpeechSettings(const SettingsStore& store);

// The settings of a profile that holds none of the speech keys.
SpeechSettings defaultSpeechSettings();

}  // namespace tallyclock
