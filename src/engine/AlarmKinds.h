// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "settings/TimerSetting.h"

namespace tallyclock {

struct AppOptions;
class AlarmOutputs;

// What an alarm does when it fires.
enum class AlarmKind { SystemSound, SoundFile, Voice, Command };

// What a notice tells of an alarm's text.
enum class AlarmTelling {
    SoundName,   // the display name of a system sound entry
    FileName,    // the file's name without its folder
    SpokenText,  // the text as spoken, the time put in
    Text,        // the text as stored
};

// Everything that differs between the kinds, in one row per kind: a new kind
// is a new row here (and, for a new radio, a row in the editor's radios).
struct AlarmKindInfo {
    AlarmKind kind;
    char letter;               // stored in the profile (see encodeAlarm)
    std::string_view busName;  // the kind argument of the bus signal AlarmFired
    AlarmTelling telling;      // what notices and the bus show of the text
    bool needsSoundSwitch;     // fires only with the sound switch on
    AlarmKind shownAs;         // the editor's kind radio that shows it
    bool loops;                // a loop time applies (the editor's play controls)
    // Carries the alarm out; the text is not empty and the switch allows it.
    void (*fire)(const AppOptions& options, AlarmOutputs& outputs, const AlarmEntry& alarm,
                 std::string_view displayText);
};

// The kind of a stored letter; null for a letter of no kind (such an alarm
// is kept as stored and does nothing).
const AlarmKindInfo* findAlarmKind(char letter);
const AlarmKindInfo& alarmKindInfo(AlarmKind kind);

}  // namespace tallyclock
