// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

#include "StoredEntry.h"

// Every option of the store's current section, one typed entry each, for
// every reader and writer.
namespace tallyclock::options {

// The main window's start-up place: a text, parsed only when not empty.
inline constexpr TextEntry kStartX{"X", "", 63};
inline constexpr TextEntry kStartY{"Y", "", 63};
// The same keys as the options dialog shows and writes them.
inline constexpr std::int32_t kPositionLimit = 9999;
inline constexpr IntEntry kDialogStartX{"X", "0", -kPositionLimit, kPositionLimit};
inline constexpr IntEntry kDialogStartY{"Y", "0", -kPositionLimit, kPositionLimit};

inline constexpr IntEntry kTickInterval{"Int", "200", 100, 600000};
inline constexpr FlagEntry kTopmost{"Top", "1"};
inline constexpr FlagEntry kSoundOn{"Wav", "1"};
// Desktop notifications of alarms and of alarms passed in a gap.
inline constexpr FlagEntry kNotify{"Notify", "1"};
// How many seconds late the newest alarm passed in a gap (a suspend, a clock
// change) may still fire; 0 fires nothing late.
inline constexpr IntEntry kLateSeconds{"Late", "300", 0, 86400};
inline constexpr FlagEntry kResident{"TSR", "0"};
inline constexpr FlagEntry kCloseToTray{"Close", "0"};
// Active and inactive opacity, "%03d%03d".
inline constexpr TextEntry kOpacity{"Alpha", "255255", 63};
inline constexpr IntEntry kFontSize{"FSize", "16", 9, 99};
inline constexpr FlagEntry kFontBold{"FBold", "1"};
// -1 the fixed place below, 0 unmoved, 1..4 a corner of the main window.
inline constexpr IntEntry kCompactPosition{"MPos", "0", -1, 4};
inline constexpr IntEntry kCompactX{"MPosX", "0", -kPositionLimit, kPositionLimit};
inline constexpr IntEntry kCompactY{"MPosY", "0", -kPositionLimit, kPositionLimit};
// The unit words of a spoken time; an English interface offers English words
// until the user stores others.
inline constexpr TextEntry kHourWord{"RHour", "時間", 23, "hours"};
inline constexpr TextEntry kMinuteWord{"RMin", "分", 23, "minutes"};
inline constexpr TextEntry kSecondWord{"RSec", "秒", 23, "seconds"};
inline constexpr FlagEntry kSaveSelection{"Save", "0"};
inline constexpr FlagEntry kAutoStart{"Auto", "0"};
// Rows counted from their Start go on after the program ended while they ran.
inline constexpr FlagEntry kResume{"Resume", "1"};
// What a row that runs or is paused needs to go on at the next start-up;
// written at its Start, Pause, Restart and Stop.
inline constexpr std::array<TextEntry, 3> kRunRecord{{
    {"Run0", "", 299},
    {"Run1", "", 299},
    {"Run2", "", 299},
}};
// Each row's saved selection.
inline constexpr std::array<TextEntry, 3> kSelection{{
    {"Select0", "---", 299},
    {"Select1", "---", 299},
    {"Select2", "---", 299},
}};

// Speech: the engine kind, the voice's name and the optional numbers.
inline constexpr IntEntry kSpeechEngine{"SAPI", "5", 0, 5};
inline constexpr TextEntry kVoiceName{"Voice", "", 299};
inline constexpr OptionalIntEntry kSpeechSpeed{"Speed", 15};
inline constexpr OptionalIntEntry kSpeechVolume{"Volume", 15};
inline constexpr OptionalIntEntry kSpeechPitch{"Pitch", 15};

// Colours: TColor<row><0 normal|1 overtime> for text, BColor.. for background.
inline constexpr std::int32_t kBlack = 0x000000;
inline constexpr std::int32_t kOvertimeRed = 0x0000F0;  // red 240 as a COLORREF
inline constexpr std::int32_t kWhite = 0xFFFFFF;

// Indexed [row][overtime], row 0..2, overtime 0 or 1.
inline constexpr ColorEntry kTextColor[3][2] = {
    {{"TColor00", kBlack}, {"TColor01", kOvertimeRed}},
    {{"TColor10", kBlack}, {"TColor11", kOvertimeRed}},
    {{"TColor20", kBlack}, {"TColor21", kOvertimeRed}},
};
inline constexpr ColorEntry kBackColor[3][2] = {
    {{"BColor00", kWhite}, {"BColor01", kWhite}},
    {{"BColor10", kWhite}, {"BColor11", kWhite}},
    {{"BColor20", kWhite}, {"BColor21", kWhite}},
};

}  // namespace tallyclock::options
