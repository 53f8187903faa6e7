// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/JapaneseReading.h"

#include <gtest/gtest.h>

#include "speech/SpeechText.h"

namespace tallyclock {
namespace {

TEST(JapaneseReading, KanjiBecomeHiraganaAndEverythingElsePasses) {
    // Without the reading module text passes through unchanged, and the kanji rows would fail for
    // that reason alone.
    ASSERT_TRUE(japaneseReadingAvailable());
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"残り 5分です", "のこり 5ふんです"},
        {"ひらがな カタカナ ｶﾀｶﾅ", "ひらがな カタカナ ｶﾀｶﾅ"},
        {"Tea 12:05 ok", "Tea 12:05 ok"},
        {"００：０４：５９ ", "００：０４：５９ "},
        {"", ""},
        // Characters that EUC-JP lacks go past the converter untouched and
        // the kanji around them are still read.
        {"残り😀分", "のこり😀ふん"},
        {"時間～終了", "じかん～しゅうりょう"},
        // A broken byte does not swallow the rest of the text.
        {"残り\xff分", "のこり\xffふん"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(japaneseReading(c.in), c.out) << c.in;
}

TEST(SpeechText, UserLanguageComesFromTheLocaleVariables) {
    // LC_ALL comes before LC_MESSAGES and that before LANG, with empty values passed over. C or
    // POSIX names no language but still ends the search: with LC_ALL=C.UTF-8 the result is empty
    // although LANG says ja_JP.
    struct Case {
        const char* all;
        const char* messages;
        const char* lang;
        const char* language;
    } cases[] = {
        {"", "", "ja_JP.UTF-8", "ja"},
        {"", "de_DE.UTF-8", "ja_JP.UTF-8", "de"},
        {"fr_FR@euro", "de_DE", "ja_JP", "fr"},
        {"C.UTF-8", "", "ja_JP", ""},
        {"", "", "POSIX", ""},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        // A null entry removes the variable, while an empty string leaves it set but empty; the
        // code must cope with both.
        for (auto [name, value] : {std::pair{"LC_ALL", c.all}, std::pair{"LC_MESSAGES", c.messages},
                                   std::pair{"LANG", c.lang}}) {
            if (value)
                setenv(name, value, 1);
            else
                unsetenv(name);
        }
        EXPECT_EQ(userInterfaceLanguage(), c.language) << (c.lang ? c.lang : "(none)");
    }
    // The last row removed the variables; this leaves a neutral locale for whatever runs next in
    // the process.
    setenv("LANG", "C.UTF-8", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    EXPECT_TRUE(isJapaneseLanguage("ja-JP"));
    // Javanese: sharing the first letter is not enough.
    EXPECT_FALSE(isJapaneseLanguage("jv"));
}

}  // namespace
}  // namespace tallyclock
