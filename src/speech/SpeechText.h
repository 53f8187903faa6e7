// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace tallyclock {

// The language of the user's interface as a lower-case ISO code ("ja", "en"),
// from LC_ALL, LC_MESSAGES or LANG, the first that is set and not empty; empty
// for the C and POSIX locales or when none is set.
std::string userInterfaceLanguage();

// The language a voice is chosen for when none is stored. With the English
// interface: the user's language, English when the locale names none or
// Japanese. Otherwise the user's language, Japanese when it names none.
std::string defaultVoiceLanguage();

// Whether a language code ("ja", "ja-JP", "JA_jp") names Japanese.
bool isJapaneseLanguage(std::string_view language);

// The primary part of a language code, lower case: "en-GB" and "en_GB" give "en".
std::string primaryLanguage(std::string_view language);

}  // namespace tallyclock
