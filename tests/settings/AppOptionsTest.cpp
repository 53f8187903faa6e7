// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "settings/AppOptions.h"
#include "settings/SettingsStore.h"
#include "settings/UiLanguage.h"
#include "support/TempProfile.h"

using namespace tallyclock;

// Each test writes a small profile to a temporary file, opens it with a SettingsStore, builds
// AppOptions from that store and compares the resulting fields. Between them the tests cover
// absent keys, which give defaults, stored values taken as they are, and stored values brought
// back into range. The profile text and the interface language have to be in place before the
// options are built. The language is not passed in but set for the whole program, and the Japanese
// unit words expected here depend on it.
TEST(AppOptions, EmptyProfileGivesTheDefaults) {
    TempProfile profile;
    profile.write("");
    SettingsStore store(profile.path());
    AppOptions options(store);
    EXPECT_FALSE(options.closeToTray);
    EXPECT_TRUE(options.topmost);
    EXPECT_TRUE(options.soundOn);
    EXPECT_TRUE(options.notify);
    EXPECT_EQ(options.lateSeconds, 300);
    EXPECT_EQ(options.activeAlpha, 255);
    EXPECT_EQ(options.inactiveAlpha, 255);
    EXPECT_EQ(options.compactPosition, 0);
    EXPECT_EQ(options.hourWord, "時間");
    EXPECT_EQ(options.minuteWord, "分");
    EXPECT_EQ(options.secondWord, "秒");
}

// The English interface offers English unit words where none is stored, and
// takes stored ones, Japanese too, as they are; reading writes nothing.
TEST(AppOptions, UnitWordsFollowTheInterfaceUntilStored) {
    TempProfile fresh;
    fresh.write("");
    TempProfile stored;
    stored.write("[Default]\nRMin=分\nRSec=\n");
    // The language applies while the options are built, so it is switched just around the two
    // constructions. Left at English, it would make later tests in the same run that expect 時間
    // fail.
    setCurrentUiLanguage(UiLanguage::English);
    // The temporary store is gone after this statement, so the checks below read what the options
    // object itself holds.
    const AppOptions english(SettingsStore(fresh.path()));
    const AppOptions kept(SettingsStore(stored.path()));
    setCurrentUiLanguage(UiLanguage::Japanese);
    EXPECT_EQ(english.hourWord, "hours");
    EXPECT_EQ(english.minuteWord, "minutes");
    EXPECT_EQ(english.secondWord, "seconds");
    EXPECT_EQ(kept.minuteWord, "分");
    // An empty stored text counts as none.
    EXPECT_EQ(kept.secondWord, "seconds");
    EXPECT_EQ(fresh.read(), "");
    EXPECT_EQ(stored.read(), "[Default]\nRMin=分\nRSec=\n");
}

TEST(AppOptions, StoredValuesAreBoundedTable) {
    struct Case {
        const char* lines;
        bool closeToTray;
        int activeAlpha;
        int inactiveAlpha;
        int compactPosition;
        const char* hourWord;
    };
    // Alpha packs two values by position: the first three characters are the active one, the rest
    // the inactive one. 300100 splits into 300, capped at 255, and 100; 1234 gives 123 and 4; 255
    // leaves nothing for the second, which becomes 0. Only an empty text gives 255 for both. MPos
    // is held between -1 and 4, and either Close or TSR alone turns closeToTray on.
    const Case cases[] = {
        {"Close=0\nTSR=1\n", true, 255, 255, 0, "時間"},
        {"Close=1\nTSR=0\n", true, 255, 255, 0, "時間"},
        {"Close=0\nTSR=0\nAlpha=300100\n", false, 255, 100, 0, "時間"},
        {"Alpha=255\n", false, 255, 0, 0, "時間"},
        {"Alpha=1234\n", false, 123, 4, 0, "時間"},
        {"Alpha=\n", false, 255, 255, 0, "時間"},
        {"Alpha=abcdef\n", false, 0, 0, 0, "時間"},
        {"MPos=9\n", false, 255, 255, 4, "時間"},
        {"MPos=-3\n", false, 255, 255, -1, "時間"},
        {"RHour=\n", false, 255, 255, 0, "時間"},
        {"RHour=じかん\n", false, 255, 255, 0, "じかん"},
        {"RHour=一二三四五六七八九十一二三四五六七八九十一二三四五\n", false, 255, 255, 0,
         "一二三四五六七八九十一二三四五六七八九十一二三"},  // 23 characters
    };
    for (const Case& c : cases) {
        TempProfile profile;
        profile.write(std::string("[Default]\n") + c.lines);
        SettingsStore store(profile.path());
        AppOptions options(store);
        EXPECT_EQ(options.closeToTray, c.closeToTray) << c.lines;
        EXPECT_EQ(options.activeAlpha, c.activeAlpha) << c.lines;
        EXPECT_EQ(options.inactiveAlpha, c.inactiveAlpha) << c.lines;
        EXPECT_EQ(options.compactPosition, c.compactPosition) << c.lines;
        EXPECT_EQ(options.hourWord, c.hourWord) << c.lines;
    }
}

// Both flags default to true, so storing 0 shows that the profile was really read.
TEST(AppOptions, TopAndWavFlags) {
    TempProfile profile;
    profile.write("[Default]\nTop=0\nWav=0\n");
    SettingsStore store(profile.path());
    AppOptions options(store);
    EXPECT_FALSE(options.topmost);
    EXPECT_FALSE(options.soundOn);
}

TEST(AppOptions, NotifyFlagAndLateSecondsBounded) {
    struct Case {
        const char* lines;
        bool notify;
        int late;
    };
    // Late is held between 0 and 86400, and a stored 0 stays 0 instead of turning into the default
    // 300. The last two rows leave Notify out and so expect its default, true.
    const Case cases[] = {
        {"Notify=0\nLate=0\n", false, 0},
        {"Notify=1\nLate=60\n", true, 60},
        {"Late=-5\n", true, 0},
        {"Late=999999\n", true, 86400},
    };
    for (const Case& c : cases) {
        TempProfile profile;
        profile.write(std::string("[Default]\n") + c.lines);
        SettingsStore store(profile.path());
        AppOptions options(store);
        EXPECT_EQ(options.notify, c.notify) << c.lines;
        EXPECT_EQ(options.lateSeconds, c.late) << c.lines;
    }
}
