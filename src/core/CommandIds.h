// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/TimerRow.h"

namespace tallyclock::command {

// Application commands; the row commands live with the rows.
inline constexpr int kHelp = 201;
inline constexpr int kAbout = 202;
inline constexpr int kExit = 203;
inline constexpr int kClose = 204;
inline constexpr int kOptions = 205;
inline constexpr int kTopmost = 211;
inline constexpr int kSoundSwitch = 212;
inline constexpr int kCompactWindow = 213;
inline constexpr int kSpeech = 214;
inline constexpr int kToTray = 215;
inline constexpr int kStopSound = 216;
// Desktop notifications on or off, beside the sound switch.
inline constexpr int kNotifySwitch = 217;
// Brings the main window up, from the tray or minimised; in no menu (the
// command line, the session bus and notifications ask for it).
inline constexpr int kShowMainWindow = 218;
inline constexpr int kAllStartStop = 301;
inline constexpr int kAllPauseRestart = 303;
inline constexpr int kSettingsEditor = 305;
// Row i's popup item that opens the editor on its selected setting: 336 + i.
inline constexpr int kSettingCheck = 336;

// The settings editor opened for no particular row.
inline constexpr int kEditorNoRow = -31;

// Controls of the timer panel, row i at base + i.
inline constexpr int kComboBase = 1001;
inline constexpr int kDisplayBase = 1011;

inline constexpr int kRowCount = 3;

}  // namespace tallyclock::command
