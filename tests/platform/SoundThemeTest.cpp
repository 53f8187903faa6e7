// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/SoundTheme.h"

namespace fs = std::filesystem;
using tallyclock::findThemeSound;
using tallyclock::SoundThemeDirs;
using tallyclock::themeNameForAlias;

namespace {

// Builds small sound theme trees on disk and checks which file the lookup picks from them. Each
// fixture test gets its own temporary folder, fills it through touch, and passes base folders made
// by dirs to findThemeSound. The result must equal the path that touch returned, or be empty when
// nothing fits. The plain tests after the fixture check the base folder rules, the alias names and
// the theme installed on the machine.
class SoundThemeLookup : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name keep parallel runs apart; the removal below clears what an
        // earlier process with the same id may have left.
        root_ = fs::temp_directory_path() /
                ("tallyclock-theme-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // The stream is a temporary, closed at the end of its statement, so the file is complete
    // before a lookup runs.
    std::string touch(const std::string& relative, const std::string& content = "x") {
        const fs::path path = root_ / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << content;
        return path.string();
    }
    // The order of the bases is the order of the search.
    SoundThemeDirs dirs(std::initializer_list<std::string> bases) {
        SoundThemeDirs d;
        for (const std::string& b : bases) {
            d.baseDirs.push_back((root_ / b).string());
        }
        return d;
    }

    fs::path root_;
};

TEST_F(SoundThemeLookup, UserFolderComesBeforeSystemFolders) {
    touch("sys/sounds/freedesktop/stereo/bell.oga");
    const std::string user = touch("home/sounds/freedesktop/stereo/bell.oga");
    EXPECT_EQ(findThemeSound(dirs({"home", "sys"}), "bell"), user);
}

TEST_F(SoundThemeLookup, ExtensionsInOrderOgaOggWav) {
    // The .wav stays in place throughout: .ogg must win over it, then .oga over both.
    touch("a/sounds/freedesktop/stereo/bell.wav");
    const std::string ogg = touch("a/sounds/freedesktop/stereo/bell.ogg");
    EXPECT_EQ(findThemeSound(dirs({"a"}), "bell"), ogg);
    const std::string oga = touch("a/sounds/freedesktop/stereo/bell.oga");
    EXPECT_EQ(findThemeSound(dirs({"a"}), "bell"), oga);
}

TEST_F(SoundThemeLookup, MissingNameFallsBackToShorterName) {
    // "dialog-error" has no file, so the part after the hyphen is dropped and "dialog" is found.
    // "bell" has no hyphen to cut at and gives an empty result.
    const std::string dialog = touch("a/sounds/freedesktop/stereo/dialog.wav");
    EXPECT_EQ(findThemeSound(dirs({"a"}), "dialog-error"), dialog);
    EXPECT_EQ(findThemeSound(dirs({"a"}), "bell"), "");
}

TEST_F(SoundThemeLookup, ThemeIndexDirectoriesInheritsAndFallbackTheme) {
    touch("a/sounds/custom/index.theme",
          "[Sound Theme]\nName=Custom\nInherits=parent\nDirectories=hifi\n\n[hifi]\n"
          "OutputProfile=stereo\n");
    touch("a/sounds/parent/index.theme", "[Sound Theme]\nDirectories=stereo\n");
    const std::string own = touch("a/sounds/custom/hifi/bell.oga");
    touch("a/sounds/custom/stereo/message.oga");  // not a listed folder
    const std::string inherited = touch("a/sounds/parent/stereo/message.oga");
    const std::string fallback = touch("a/sounds/freedesktop/stereo/complete.oga");
    const std::string unthemed = touch("a/sounds/loose.wav");
    const SoundThemeDirs d = dirs({"a"});
    // Each lookup gets one step further: the theme's listed folder, its parent, the freedesktop
    // theme that custom never names, and last a file lying directly in sounds.
    EXPECT_EQ(findThemeSound(d, "bell", "custom"), own);
    EXPECT_EQ(findThemeSound(d, "message", "custom"), inherited);
    EXPECT_EQ(findThemeSound(d, "complete", "custom"), fallback);
    EXPECT_EQ(findThemeSound(d, "loose", "custom"), unthemed);
}

TEST_F(SoundThemeLookup, ThemesThatInheritEachOtherEnd) {
    touch("a/sounds/one/index.theme", "[Sound Theme]\nInherits=two\nDirectories=stereo\n");
    touch("a/sounds/two/index.theme", "[Sound Theme]\nInherits=one\nDirectories=stereo\n");
    // No theme here has the sound, so the search runs through the whole circle; following Inherits
    // without remembering visited themes would never return.
    EXPECT_EQ(findThemeSound(dirs({"a"}), "bell", "one"), "");
}

TEST(SoundThemeDirsTest, EnvironmentValuesAndDefaults) {
    EXPECT_EQ(SoundThemeDirs::fromValues(nullptr, nullptr, "/home/u").baseDirs,
              (std::vector<std::string>{"/home/u/.local/share", "/usr/local/share", "/usr/share"}));
    // The empty entry between the two colons is dropped, and the home folder goes unused because
    // the first value is given.
    EXPECT_EQ(SoundThemeDirs::fromValues("/d", "/x::/y", "/home/u").baseDirs,
              (std::vector<std::string>{"/d", "/x", "/y"}));
    // Empty values count as unset. Without a home folder there is no user entry at all, so two
    // bases remain.
    EXPECT_EQ(SoundThemeDirs::fromValues("", "", nullptr).baseDirs,
              (std::vector<std::string>{"/usr/local/share", "/usr/share"}));
}

TEST(SoundThemeAliases, SystemAliasesMapToThemeNames) {
    EXPECT_EQ(themeNameForAlias(".Default"), "bell");
    EXPECT_EQ(themeNameForAlias("SystemAsterisk"), "dialog-information");
    EXPECT_EQ(themeNameForAlias("SystemQuestion"), "window-question");
    EXPECT_EQ(themeNameForAlias("SystemExclamation"), "dialog-warning");
    EXPECT_EQ(themeNameForAlias("SystemHand"), "dialog-error");
    EXPECT_EQ(themeNameForAlias("systemhand"), "dialog-error");  // aliases ignore case
    // An unknown alias gives an empty name; falling back to the bell is not done at this level.
    EXPECT_EQ(themeNameForAlias("SystemStart"), "");
    EXPECT_EQ(themeNameForAlias(""), "");
}

TEST(SoundThemeInstalled, FreedesktopThemeHasEveryAliasSound) {
    // Needs the freedesktop sounds installed under /usr/share. The nonexistent user folder keeps a
    // user's own sounds from being found first.
    const SoundThemeDirs d = SoundThemeDirs::fromValues("/nonexistent", "/usr/share", nullptr);
    for (const char* name :
         {"bell", "dialog-information", "window-question", "dialog-warning", "dialog-error"}) {
        EXPECT_EQ(findThemeSound(d, name),
                  std::string("/usr/share/sounds/freedesktop/stereo/") + name + ".oga");
    }
}

}  // namespace
