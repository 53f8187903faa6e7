// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/UiLanguage.h"

#include <atomic>
#include <cstdlib>
#include <string_view>

#include "settings/Text.h"

namespace tallyclock {

namespace {

// Decides between Japanese and English and holds the choice for the whole process.
// chooseUiLanguage works only on the strings it is given and changes nothing; its result takes
// effect once passed to setCurrentUiLanguage. The translator is installed separately, so changing
// the language alone does not change what uiText returns.
std::atomic<UiLanguage> current{UiLanguage::Japanese};
std::atomic<UiTextTranslator> translator{nullptr};

// An unset variable and an empty one both come out as "", so later steps treat them alike.
std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// "ja_JP.UTF-8", "ja-JP", "JA" give "ja".
std::string primaryOf(std::string_view locale) {
    std::string out;
    for (char c : locale) {
        if (c == '-' || c == '_' || c == '.' || c == '@')
            break;
        out += lowerAscii(c);
    }
    return out;
}

UiLanguage ofPrimary(const std::string& primary) {
    return primary == "ja" ? UiLanguage::Japanese : UiLanguage::English;
}

}  // namespace

LanguageEnvironment LanguageEnvironment::ofProcess() {
    // The order must match the fields of LanguageEnvironment, as they are filled by position.
    return {env("TALLYCLOCK_LANG"), env("LANGUAGE"), env("LC_ALL"), env("LC_MESSAGES"),
            env("LANG")};
}

UiLanguage chooseUiLanguage(const LanguageEnvironment& environment) {
    const std::string chosen = primaryOf(environment.chosen);
    if (chosen == "ja")
        return UiLanguage::Japanese;
    if (chosen == "en")
        return UiLanguage::English;
    // The first value that is not empty wins: with LC_ALL empty, LC_MESSAGES "en_US" and LANG
    // "ja_JP", the locale is "en_US".
    std::string locale;
    for (const std::string* value :
         {&environment.lcAll, &environment.lcMessages, &environment.lang})
        if (!value->empty()) {
            locale = *value;
            break;
        }
    const std::string primary = primaryOf(locale);
    // "C.UTF-8" is cut to "c" and ends here, before LANGUAGE is looked at.
    if (primary.empty() || primary == "c" || primary == "posix")
        return UiLanguage::Japanese;
    std::string_view list = environment.languages;
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        const std::string first = primaryOf(list.substr(0, colon));
        // Only the first usable entry counts: ":ja:en" gives Japanese, but "fr:ja" gives English.
        if (!first.empty())
            return ofPrimary(first);
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    // Reached when LANGUAGE is empty or holds only empty entries.
    return ofPrimary(primary);
}

UiLanguage currentUiLanguage() {
    return current.load();
}

void setCurrentUiLanguage(UiLanguage language) {
    current.store(language);
}

void setUiTextTranslator(UiTextTranslator t) {
    translator.store(t);
}

std::string uiText(const char* context, const char* source) {
    // Loaded once, so the pointer tested is the one called even if another thread replaces it in
    // between.
    const UiTextTranslator t = translator.load();
    return t != nullptr ? t(context, source) : std::string(source);
}

std::string fillIn(std::string_view pattern, std::initializer_list<std::string_view> arguments) {
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // One digit is read, so "%10" is the first argument followed by "0".
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const auto n = static_cast<std::size_t>(pattern[i + 1] - '1');
            // A number without an argument stays as written: "%3" with two arguments is copied
            // unchanged.
            if (n < arguments.size()) {
                out += *(arguments.begin() + n);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

}  // namespace tallyclock
