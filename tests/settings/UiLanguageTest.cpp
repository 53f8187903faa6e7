// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/UiLanguage.h"

#include <gtest/gtest.h>

namespace tallyclock {
namespace {

// Checks how the interface language is chosen from environment values, and two helpers for texts.
// A known override decides first; after that a C or POSIX locale means Japanese, and in another
// locale LANGUAGE goes before the locale's own language. The translator is set for the whole
// process, so the test that installs one also removes it, or later tests would get translated
// texts.
struct LanguageCase {
    const char* what;
    LanguageEnvironment environment;
    UiLanguage expected;
};

TEST(UiLanguage, ChosenFromTheEnvironment) {
    using L = UiLanguage;
    // The strings are the override, LANGUAGE, LC_ALL, LC_MESSAGES and LANG, in that order. A
    // language that is neither Japanese nor English, such as de_DE, gives English.
    const LanguageCase cases[] = {
        {"nothing set", {}, L::Japanese},
        {"C locale", {"", "", "", "", "C.UTF-8"}, L::Japanese},
        {"POSIX locale", {"", "", "POSIX", "", ""}, L::Japanese},
        {"Japanese locale", {"", "", "", "", "ja_JP.UTF-8"}, L::Japanese},
        {"English locale", {"", "", "", "", "en_GB.UTF-8"}, L::English},
        {"any other locale", {"", "", "", "", "de_DE.UTF-8"}, L::English},
        {"LC_ALL over LANG", {"", "", "ja_JP.UTF-8", "", "fr_FR.UTF-8"}, L::Japanese},
        {"LC_MESSAGES over LANG", {"", "", "", "fr_FR.UTF-8", "ja_JP.UTF-8"}, L::English},
        {"LANGUAGE list first", {"", "ja:en", "", "", "en_US.UTF-8"}, L::Japanese},
        {"LANGUAGE skips empty entries", {"", ":de_DE", "", "", "ja_JP.UTF-8"}, L::English},
        {"LANGUAGE ignored in the C locale", {"", "en", "", "", "C"}, L::Japanese},
        {"override ja", {"ja", "", "", "", "en_US.UTF-8"}, L::Japanese},
        {"override en in the C locale", {"en", "", "", "", "C"}, L::English},
        {"override in another case", {"EN", "", "", "", ""}, L::English},
        {"unknown override ignored", {"fr", "", "", "", "ja_JP.UTF-8"}, L::Japanese},
    };
    for (const LanguageCase& c : cases)
        EXPECT_EQ(chooseUiLanguage(c.environment), c.expected) << c.what;
}

TEST(UiLanguage, TextsBelowTheInterfaceAreTranslatedOnlyWithATranslator) {
    EXPECT_EQ(uiText("Profile", "パスが長すぎます"), "パスが長すぎます");
    setUiTextTranslator(
        [](const char*, const char* source) { return std::string("[") + source + "]"; });
    EXPECT_EQ(uiText("Profile", "x"), "[x]");
    setUiTextTranslator(nullptr);
    EXPECT_EQ(uiText("Profile", "x"), "x");
}

TEST(UiLanguage, FillInReplacesNumberedPlacesOnce) {
    // Text that was filled in is not searched again: the %2 inside the path stays and is not
    // replaced by "denied".
    EXPECT_EQ(fillIn("%1: %2", {"/tmp/a%2", "denied"}), "/tmp/a%2: denied");
    EXPECT_EQ(fillIn("%2 before %1", {"a", "b"}), "b before a");
    // A place without an argument and a lone % stay as they are.
    EXPECT_EQ(fillIn("100% %3 %", {"a"}), "100% %3 %");
}

}  // namespace
}  // namespace tallyclock
