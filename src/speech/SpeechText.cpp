// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/SpeechText.h"

#include <cstdlib>

#include "settings/Text.h"
#include "settings/UiLanguage.h"

namespace tallyclock {

// Works out which language a voice should speak, from the locale variables and the program's own
// interface language. Codes are cut at the first separator and lower-cased before any comparison,
// so "ja_JP.UTF-8" becomes "ja".
std::string primaryLanguage(std::string_view language) {
    std::string out;
    for (char c : language) {
        if (c == '-' || c == '_' || c == '.' || c == '@')
            break;
        out += lowerAscii(c);
    }
    return out;
}

std::string userInterfaceLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value)
            continue;
        std::string language = primaryLanguage(value);
        // "C.UTF-8" has been cut to "c" here. It ends the search, so later variables are not
        // consulted.
        if (language == "c" || language == "posix")
            return {};
        return language;
    }
    return {};
}

std::string defaultVoiceLanguage() {
    const std::string user = userInterfaceLanguage();
    // Under the English interface a "ja" locale gives "en", while "fr" stays "fr".
    if (currentUiLanguage() == UiLanguage::English)
        return user.empty() || user == "ja" ? "en" : user;
    return user.empty() ? "ja" : user;
}

bool isJapaneseLanguage(std::string_view language) {
    return primaryLanguage(language) == "ja";
}

}  // namespace tallyclock
