// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace tallyclock {

// UTF-16 to UTF-8 for the Linux engines, which take UTF-8. An unpaired
// surrogate becomes U+FFFD, so any text can be handed over.
std::string utf16ToUtf8(std::u16string_view text);

// The language of the user's interface as a lower-case ISO code ("ja", "en"),
// from LC_ALL, LC_MESSAGES or LANG, the first that is set and not empty; empty
// for the C and POSIX locales or when none is set.
std::string userInterfaceLanguage();

// Whether a language code ("ja", "ja-JP", "JA_jp") names Japanese.
bool isJapaneseLanguage(std::string_view language);

// The primary part of a language code, lower case: "en-GB" and "en_GB" give "en".
std::string primaryLanguage(std::string_view language);

// Equality ignoring the case of the letters A to Z only.
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace tallyclock
