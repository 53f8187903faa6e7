// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "settings/SettingsStore.h"
#include "support/TempProfile.h"

using namespace tallyclock;

// Exercises SettingsStore's typed reads and writes, its choice of section, its reuse of the parsed
// file and its batches, against a real file in a TempProfile. Reads take a default for a missing
// key, and calls that name no section use the current one. Outside a batch a write is in the file
// once the call returns, so the tests can compare the whole file straight away. Changes made to
// the file from outside are noticed by its size, inode and modification time.
TEST(SettingsStore, TypedReadsTable) {
    TempProfile profile;
    profile.write(
        "[Default]\n"
        "Int=\n"
        "F1=1\nF2=2\nF3=0x1\nF4=+7\nF5=0\nF6=-1\nF7=yes\nF8=\n"
        "C1=0x0000FF\nC2=-5\nC3=#\nC4=\n"
        "T1=  spaced value  \nT2=\n"
        "N1=  -0x10\nN2=abc\n");
    SettingsStore store(profile.path());

    EXPECT_EQ(store.readInt("Int", "200", 100, 600000), 100);  // empty reads 0, then bounded
    EXPECT_EQ(store.readInt("Absent", "200", 100, 600000), 200);
    EXPECT_EQ(store.readInt("Absent", "900000", 100, 600000),
              600000);  // the default is bounded too
    // A sign may stand before a hexadecimal number: -0x10 is -16.
    EXPECT_EQ(store.readInt("N1", "0", -100, 100), -16);
    // The default of 5 is for a missing key only; text that is no number reads as 0.
    EXPECT_EQ(store.readInt("N2", "5", -100, 100), 0);

    // A flag is on when its value reads as a number above zero. So "+7" and "0x1" are on, while
    // "-1", "yes" and an empty value are off, even with a default of "1".
    struct FlagCase {
        const char* key;
        bool expected;
    };
    for (FlagCase c : {FlagCase{"F1", true},
                       {"F2", true},
                       {"F3", true},
                       {"F4", true},
                       {"F5", false},
                       {"F6", false},
                       {"F7", false},
                       {"F8", false}}) {
        EXPECT_EQ(store.readFlag(c.key, "1"), c.expected) << c.key;
    }
    EXPECT_TRUE(store.readFlag("Absent", "1"));

    EXPECT_EQ(store.readColor("C1", 7), 0x0000FF);
    // Negative colours come back as -1, whatever the number: -5 does too.
    EXPECT_EQ(store.readColor("C2", 7), -1);
    EXPECT_EQ(store.readColor("C3", 7), 7);
    EXPECT_EQ(store.readColor("C4", 7), 0);  // present but empty: black
    EXPECT_EQ(store.readColor("Absent", 0xFFFFFF), 0xFFFFFF);

    EXPECT_EQ(store.readText("T1", "d", 64), "spaced value");
    // An empty text gives the default, whereas an empty number or colour reads as 0.
    EXPECT_EQ(store.readText("T2", "d", 64), "d");
    EXPECT_EQ(store.readText("Absent", "d", 64), "d");
    EXPECT_EQ(store.readText("T1", "d", 4), "spa");  // buffer of 4: three characters
}

TEST(SettingsStore, TypedWritesAndRemoval) {
    TempProfile profile;
    SettingsStore store(profile.path());
    store.writeInt("Int", -25);
    // Flags are normalized on writing: 7 is stored as 1.
    store.writeFlag("Top", 7);
    // Colours are stored as six hexadecimal digits, so 255 gives 0x0000FF and 240 gives 0x0000F0;
    // -1 stays a plain -1.
    store.writeColor("C", 255);
    store.writeColor("Red", 240);
    store.writeColor("None", -1);
    store.writeText("Text", "値");
    EXPECT_EQ(profile.read(),
              "[Default]\nInt=-25\nTop=1\nC=0x0000FF\nRed=0x0000F0\nNone=-1\nText=値\n");

    store.removeKey("Top");
    // Top was stored as 1, so reading false with the default "0" proves that the key is gone.
    EXPECT_TRUE(store.readFlag("Top", "0") == false);
    store.writeText("K", "v", "Other");
    store.removeSection("Other");
    store.removeSection("Missing");  // changes nothing
    // The blank line that set the removed section apart stays, like every line we did not write.
    EXPECT_EQ(profile.read(), "[Default]\nInt=-25\nC=0x0000FF\nRed=0x0000F0\nNone=-1\nText=値\n\n");
    EXPECT_EQ(store.readText("K", "gone", 10, "Other"), "gone");
}

TEST(SettingsStore, NoFileReadsDefaultsAndFirstWriteCreatesIt) {
    TempProfile profile;
    SettingsStore store(profile.path());
    EXPECT_EQ(store.currentSection(), "Default");
    EXPECT_EQ(store.readInt("Int", "200", 100, 600000), 200);
    // Reading must not create the file; the write below does.
    EXPECT_FALSE(std::filesystem::exists(profile.path()));
    store.writeInt("Int", 300);
    EXPECT_EQ(profile.read(), "[Default]\nInt=300\n");
}

TEST(SettingsStore, SectionKeyRedirectsTheCurrentSection) {
    struct Case {
        const char* file;
        const char* expected;
    };
    // The redirect counts only inside [Default], ignoring case and surrounding blanks. An empty
    // value means no redirect.
    const Case cases[] = {
        {"[Default]\nSection=Work\n", "Work"},
        {"[default]\nSECTION = Work \n", "Work"},
        {"[Default]\nSection=\n", "Default"},
        {"[Other]\nSection=Work\n", "Default"},
        {"", "Default"},
    };
    for (const Case& c : cases) {
        TempProfile profile;
        profile.write(c.file);
        SettingsStore store(profile.path());
        EXPECT_EQ(store.currentSection(), c.expected) << c.file;
    }
    TempProfile profile;
    profile.write("[Default]\nSection=Work\nInt=111\n[Work]\nInt=222\n");
    SettingsStore store(profile.path());
    EXPECT_EQ(store.readInt("Int", "0", 0, 1000), 222);
    // Writes follow the redirect as well: Top lands in [Work], where the next line looks for it by
    // name.
    store.writeInt("Top", 0);
    EXPECT_EQ(store.readText("Top", "", 10, "Work"), "0");
}

TEST(SettingsStore, EveryReadSeesTheFileAsItIsNow) {
    TempProfile profile;
    profile.write("[Default]\nInt=300\n");
    SettingsStore store(profile.path());
    EXPECT_EQ(store.readInt("Int", "200", 100, 600000), 300);
    // The new text is one byte longer, so the size gives the change away even if both writes carry
    // the same modification time.
    profile.write("[Default]\nInt=4000\n");
    EXPECT_EQ(store.readInt("Int", "200", 100, 600000), 4000);
    // With the file gone, the parsed copy must not be used any more, and the default returns.
    std::filesystem::remove(profile.path());
    EXPECT_EQ(store.readInt("Int", "200", 100, 600000), 200);
}

TEST(SettingsStore, UnchangedFileIdentityReusesTheParsedCopy) {
    // Same size, same inode, same modification time: the file counts as unchanged.
    TempProfile profile;
    profile.write("[Default]\nInt=300\n");
    SettingsStore store(profile.path());
    EXPECT_EQ(store.readInt("Int", "200", 100, 600000), 300);
    struct stat before;
    ASSERT_EQ(::stat(profile.path().c_str(), &before), 0);
    {
        // Opening with "r+" overwrites in place and keeps the inode; the text has the same length,
        // so the size stays too.
        FILE* f = std::fopen(profile.path().c_str(), "r+");
        ASSERT_NE(f, nullptr);
        std::fputs("[Default]\nInt=400\n", f);
        std::fclose(f);
    }
    timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, profile.path().c_str(), times, 0), 0);
    // The file now says 400, so 300 can only come from the parsed copy.
    EXPECT_EQ(store.readInt("Int", "200", 100, 600000), 300);
    // A new modification time is a new file.
    times[1].tv_nsec = (times[1].tv_nsec + 1) % 1000000000;
    // The modulo keeps the nanoseconds in the range utimensat accepts: 999999999 wraps to 0.
    ASSERT_EQ(::utimensat(AT_FDCWD, profile.path().c_str(), times, 0), 0);
    EXPECT_EQ(store.readInt("Int", "200", 100, 600000), 400);
}

TEST(SettingsStore, BatchMakesOneReplacementAndReadsItsOwnWrites) {
    TempProfile profile;
    SettingsStore store(profile.path());
    struct stat before {};
    {
        // Writes are held back until the batch is destroyed, yet reads through the store already
        // see them.
        SettingsStore::WriteBatch batch(store);
        store.writeInt("A", 1);
        store.writeInt("B", 2);
        EXPECT_EQ(store.readInt("A", "0", 0, 9), 1);
        EXPECT_FALSE(std::filesystem::exists(profile.path()));
    }
    ASSERT_EQ(::stat(profile.path().c_str(), &before), 0);
    EXPECT_EQ(profile.read(), "[Default]\nA=1\nB=2\n");
    EXPECT_FALSE(std::filesystem::exists(profile.path() + ".new"));
}

TEST(SettingsStore, SymlinkedProfileIsWrittenAtItsTarget) {
    TempProfile profile;
    profile.write("[Default]\nA=1\n");
    std::string link = profile.dir() + "/link.ini";
    std::filesystem::create_symlink(profile.path(), link);
    SettingsStore store(link);
    store.writeInt("A", 2);
    // Replacing the file at the link's own path would have turned the link into a regular file and
    // left the target at A=1.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(profile.read(), "[Default]\nA=2\n");
}
