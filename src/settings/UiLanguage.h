// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tallyclock {

// The language of the program's own texts. Japanese is the original; the
// English interface is a translation of it.
enum class UiLanguage { Japanese, English };

// What the choice is made from, as the process environment holds it.
struct LanguageEnvironment {
    std::string chosen;      // TALLYCLOCK_LANG: "ja" or "en" overrides
    std::string languages;   // LANGUAGE: the user's ordered list, "en_GB:fr"
    std::string lcAll;       // LC_ALL
    std::string lcMessages;  // LC_MESSAGES
    std::string lang;        // LANG

    static LanguageEnvironment ofProcess();
};

// Japanese for a Japanese locale and for the C and POSIX locales (or none),
// English for any other; TALLYCLOCK_LANG=ja|en decides over the locale, and
// any other value of it is ignored. LANGUAGE counts only outside the C
// locale, as gettext reads it.
UiLanguage chooseUiLanguage(const LanguageEnvironment& environment);

// The language the interface shows; Japanese until the interface sets one.
UiLanguage currentUiLanguage();
void setCurrentUiLanguage(UiLanguage language);

// A text the user sees that is made below the interface (reasons in a
// refusal or a profile problem). `source` is the Japanese text; the
// interface installs the translator for the chosen language, and without one
// the text comes back as it is.
using UiTextTranslator = std::string (*)(const char* context, const char* source);
void setUiTextTranslator(UiTextTranslator translator);
std::string uiText(const char* context, const char* source);

// The text with %1, %2, ... replaced by the arguments in one pass, so an
// argument that holds "%2" itself stays as it is.
std::string fillIn(std::string_view pattern, std::initializer_list<std::string_view> arguments);

}  // namespace tallyclock
