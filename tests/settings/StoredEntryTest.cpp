// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "settings/SettingsStore.h"
#include "settings/StoredEntry.h"
#include "support/TempProfile.h"

using namespace tallyclock;

namespace {

// Checks typed settings entries against a store opened on a temporary profile: text limited to a
// number of characters, a number held within a range, and a number that may be unset. The helper
// has to write the profile text before it opens the store, and then returns what the entry reads.
// The other tests build the same chain by hand, because they pass a fallback or write through the
// store.
std::string readAfter(const TextEntry& entry, const char* profileText) {
    TempProfile profile;
    profile.write(profileText);
    SettingsStore store(profile.path());
    return entry.read(store);
}

}  // namespace

TEST(StoredEntry, TextKeepsItsRoomInCharactersAndDefaultsWhenEmpty) {
    const TextEntry word{"W", "秒", 3};
    EXPECT_EQ(readAfter(word, "[Default]\nW=時間です\n"), "時間で");
    EXPECT_EQ(readAfter(word, "[Default]\nW=\n"), "秒");
    EXPECT_EQ(readAfter(word, ""), "秒");
    EXPECT_EQ(word.fit("abcdef"), "abc");
    // The character outside the BMP takes four bytes in UTF-8 but counts as one of the 3, so just
    // the c is dropped.
    EXPECT_EQ(word.fit("ab𠮷c"), "ab𠮷");
}

TEST(StoredEntry, NumberFallbackOnlyWhenAbsentAndBoundEitherWay) {
    const IntEntry place{"X", "0", -9999, 9999};
    struct Case {
        const char* profileText;
        int fallback;
        int expected;
    };
    const Case cases[] = {
        {"", 250, 250},
        {"", 12345, 9999},
        {"[Default]\nX=-20\n", 250, -20},
        {"[Default]\nX=-20000\n", 250, -9999},
    };
    for (const Case& c : cases) {
        TempProfile profile;
        profile.write(c.profileText);
        SettingsStore store(profile.path());
        // The entry's own default "0" plays no part here. A missing key gives the caller's
        // fallback, and that is bounded too: 12345 comes back as 9999.
        EXPECT_EQ(place.readOr(store, c.fallback), c.expected) << c.profileText << c.fallback;
    }
}

TEST(StoredEntry, OptionalNumberIsUnsetOnlyWhenEmpty) {
    const OptionalIntEntry speed{"Speed", 15};
    TempProfile profile;
    SettingsStore store(profile.path());
    EXPECT_FALSE(speed.read(store).has_value());
    // A key that is present but empty reads the same as an absent one.
    store.writeText("Speed", std::string_view(""));
    EXPECT_FALSE(speed.read(store).has_value());
    store.writeText("Speed", std::string_view("0x10"));
    EXPECT_EQ(speed.read(store), 16);
    // Text that is no number still counts as set and reads as 0.
    store.writeText("Speed", std::string_view("x"));
    EXPECT_EQ(speed.read(store), 0);
    speed.write(store, -3);
    EXPECT_EQ(store.readText("Speed", "", 16), "-3");
}
