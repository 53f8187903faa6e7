// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace tallyclock {

// Turns the kanji of a UTF-8 text into their hiragana reading, so that a
// Japanese voice says "残り 5分です" as のこり 5ふんです. Kana, Latin letters,
// digits and anything the converter cannot take pass unchanged; without the
// converter's module or its dictionary the text comes back as it was. Safe to call
// from any thread: the converter is shared by the process and used under a
// lock.
std::string japaneseReading(std::string_view text);

// Whether the converter and its dictionary could be set up.
bool japaneseReadingAvailable();

}  // namespace tallyclock
