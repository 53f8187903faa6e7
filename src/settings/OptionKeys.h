// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The keys of the store's current section with their defaults and bounds, in
// one place for every reader and writer.
namespace tallyclock::options {

struct IntKey {
    std::string_view key;
    std::string_view defaultText;
    std::int32_t min;
    std::int32_t max;
};
struct FlagKey {
    std::string_view key;
    std::string_view defaultText;
};
struct TextKey {
    std::string_view key;
    std::string_view defaultText;
    std::size_t bufferSize;  // the value is at most bufferSize - 1 characters
};

inline constexpr TextKey kX{"X", "", 64};
inline constexpr TextKey kY{"Y", "", 64};
inline constexpr IntKey kXDialog{"X", "0", -9999, 9999};
inline constexpr IntKey kYDialog{"Y", "0", -9999, 9999};
inline constexpr IntKey kInt{"Int", "200", 100, 600000};
inline constexpr FlagKey kTop{"Top", "1"};
inline constexpr FlagKey kWav{"Wav", "1"};
// Desktop notifications of alarms and of alarms passed in a gap.
inline constexpr FlagKey kNotify{"Notify", "1"};
// How many seconds late the newest alarm passed in a gap (a suspend, a clock
// change) may still fire; 0 fires nothing late.
inline constexpr IntKey kLate{"Late", "300", 0, 86400};
inline constexpr FlagKey kTsr{"TSR", "0"};
inline constexpr FlagKey kClose{"Close", "0"};
inline constexpr TextKey kAlpha{"Alpha", "255255", 64};
inline constexpr IntKey kFSize{"FSize", "16", 9, 99};
inline constexpr FlagKey kFBold{"FBold", "1"};
inline constexpr IntKey kMPos{"MPos", "0", -1, 4};
inline constexpr IntKey kMPosX{"MPosX", "0", -9999, 9999};
inline constexpr IntKey kMPosY{"MPosY", "0", -9999, 9999};
inline constexpr TextKey kRHour{"RHour", "時間", 24};
inline constexpr TextKey kRMin{"RMin", "分", 24};
inline constexpr TextKey kRSec{"RSec", "秒", 24};
inline constexpr FlagKey kSave{"Save", "0"};
inline constexpr FlagKey kAuto{"Auto", "0"};
inline constexpr TextKey kSelect0{"Select0", "---", 300};
inline constexpr TextKey kSelect1{"Select1", "---", 300};
inline constexpr TextKey kSelect2{"Select2", "---", 300};
inline constexpr IntKey kSapi{"SAPI", "5", 0, 5};
inline constexpr TextKey kVoice{"Voice", "", 300};
inline constexpr TextKey kSpeed{"Speed", "", 16};
inline constexpr TextKey kVolume{"Volume", "", 16};
inline constexpr TextKey kPitch{"Pitch", "", 16};

// Colour keys: TColor<row><0 normal|1 overtime> for text, BColor.. for background.
inline constexpr std::int32_t kNoColor = -1;
inline constexpr std::int32_t kBlack = 0x000000;
inline constexpr std::int32_t kOvertimeRed = 0x0000F0;  // red 240 as a COLORREF
inline constexpr std::int32_t kWhite = 0xFFFFFF;

// "TColor01" and so on; row 0..2, overtime 0 or 1.
inline constexpr std::string_view textColorKey(int row, int overtime) {
    constexpr std::string_view keys[] = {"TColor00", "TColor01", "TColor10",
                                         "TColor11", "TColor20", "TColor21"};
    return keys[row * 2 + overtime];
}
inline constexpr std::string_view backColorKey(int row, int overtime) {
    constexpr std::string_view keys[] = {"BColor00", "BColor01", "BColor10",
                                         "BColor11", "BColor20", "BColor21"};
    return keys[row * 2 + overtime];
}
inline constexpr std::int32_t textColorDefault(int overtime) {
    return overtime ? kOvertimeRed : kBlack;
}
inline constexpr std::int32_t backColorDefault(int /*overtime*/) {
    return kWhite;
}

}  // namespace tallyclock::options
