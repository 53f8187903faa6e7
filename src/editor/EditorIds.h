// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tallyclock {

// Control ids of the timer settings dialog "DATADLG".
namespace editorid {
inline constexpr int kSaveAndClose = 11;
inline constexpr int kClose = 12;
inline constexpr int kNameCombo = 2001;  // general mode: editable list of names
inline constexpr int kRowName = 2002;    // row mode: the row's name, the only item
inline constexpr int kSave = 2011;
inline constexpr int kDelete = 2012;
inline constexpr int kMoveUp = 2013;
inline constexpr int kMoveDown = 2014;
inline constexpr int kKindClock = 2101;
inline constexpr int kKindElapsed = 2102;
inline constexpr int kKindRemaining = 2103;
inline constexpr int kClockBehind = 2104;
inline constexpr int kClockAhead = 2105;
inline constexpr int kElapsedFromStart = 2106;
inline constexpr int kElapsedAtTime = 2107;
inline constexpr int kRemainingFromStart = 2108;
inline constexpr int kRemainingAtTime = 2109;
inline constexpr int kClockOffset = 2201;
inline constexpr int kAmPm = 2202;
inline constexpr int kElapsedStart = 2203;
inline constexpr int kElapsedPast = 2204;
inline constexpr int kDuration = 2205;
inline constexpr int kDurationUnit = 2206;
inline constexpr int kRemainingEnd = 2207;
inline constexpr int kDurationSpin = 2208;
inline constexpr int kFormatHms = 2211;
inline constexpr int kFormatHours = 2212;
inline constexpr int kFormatMinutes = 2213;
inline constexpr int kFormatSeconds = 2214;
inline constexpr int kAlarmArea = 2221;
inline constexpr int kAlarmList = 2222;
inline constexpr int kAlarmTime = 2223;
inline constexpr int kAlarmSecondsSpin = 2224;
inline constexpr int kAlarmSeconds = 2225;
inline constexpr int kAlarmKindSound = 2231;
inline constexpr int kAlarmKindVoice = 2232;
inline constexpr int kAlarmKindCommand = 2233;
inline constexpr int kAlarmTextCaption = 2241;
inline constexpr int kAlarmText = 2242;
inline constexpr int kChooseFile = 2243;
inline constexpr int kPlayOnce = 2244;
inline constexpr int kPlayLoop = 2245;
inline constexpr int kLoopSeconds = 2246;
inline constexpr int kLoopSpin = 2247;
inline constexpr int kTest = 2248;
inline constexpr int kPlaceholder = 2249;
inline constexpr int kSortAlarms = 2250;
inline constexpr int kAddAlarm = 2251;
inline constexpr int kRevertAlarm = 2252;
inline constexpr int kDeleteAlarm = 2253;
inline constexpr int kUpdateAlarm = 2254;
}  // namespace editorid

}  // namespace tallyclock
