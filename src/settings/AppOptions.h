// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>

namespace tallyclock {

class SettingsStore;

// The options the program keeps while it runs. Construction reads part of them
// from the store; the appearance pass fills in the colours and the font when
// the timer panel is built.
struct AppOptions {
    explicit AppOptions(const SettingsStore& store);

    bool closeToTray = false;
    // The run started hidden in the tray (TSR): its close box hides it for the
    // whole run, whatever the options dialog stores.
    bool startedResident = false;
    std::int32_t activeAlpha = 255;
    std::int32_t inactiveAlpha = 255;
    // Per row: normal, then overtime. COLORREF values, red in the low byte.
    std::array<std::int32_t, 6> textColors{};
    std::array<std::int32_t, 6> backColors{};
    std::int32_t fontSize = 16;  // display font height in pixels
    bool fontBold = true;
    bool topmost = true;
    bool soundOn = true;
    bool notify = true;
    std::int32_t lateSeconds = 300;    // key Late
    std::int32_t compactPosition = 0;  // -1..4, key MPos
    std::string hourWord;
    std::string minuteWord;
    std::string secondWord;
};

// The two halves of an Alpha value "%03d%03d", each bounded to 0..255; a
// missing half reads as 0.
std::pair<std::int32_t, std::int32_t> parseAlpha(const std::string& text);
// The stored form of the two halves.
std::string formatAlpha(std::int32_t active, std::int32_t inactive);

}  // namespace tallyclock
