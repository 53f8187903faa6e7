// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "settings/ProfileLocation.h"
#include "settings/SettingsStore.h"
#include "support/TempProfile.h"

using namespace tallyclock;
namespace fs = std::filesystem;

TEST(ProfileLocation, ExtensionIsReplacedOrAdded) {
    EXPECT_EQ(withExtension("/opt/tools/timer.exe", ".ini"), "/opt/tools/timer.ini");
    EXPECT_EQ(withExtension("/usr/bin/tallyclock", ".ini"), "/usr/bin/tallyclock.ini");
    EXPECT_EQ(withExtension("/a.b/tallyclock", ".ini"), "/a.b/tallyclock.ini");
}

// A writable program folder (a build tree) is not reason enough to keep the
// settings there: only an existing file beside the program is used.
TEST(ProfileLocation, BesideTheProgramOnlyWhenThatFileExists) {
    TempProfile temp;
    const fs::path bin = fs::path(temp.dir()) / "bin";
    fs::create_directories(bin);
    const ProfileSearch search{(bin / "tallyclock").string(), temp.dir() + "/config", "/home/u"};

    EXPECT_EQ(profilePathFor(search), temp.dir() + "/config/tallyclock/tallyclock.ini");
    fs::create_directory(bin / "tallyclock.ini");  // a folder of that name is no profile
    EXPECT_EQ(profilePathFor(search), temp.dir() + "/config/tallyclock/tallyclock.ini");
    fs::remove(bin / "tallyclock.ini");
    std::ofstream(bin / "tallyclock.ini") << "[Default]\n";
    EXPECT_EQ(profilePathFor(search), (bin / "tallyclock.ini").string());
}

// The window program started directly reads the command's portable profile,
// not one of its own name.
TEST(ProfileLocation, WindowProgramSharesTheCommandsPortableProfile) {
    TempProfile temp;
    const fs::path bin = fs::path(temp.dir()) / "bin";
    fs::create_directories(bin);
    std::ofstream(bin / "tallyclock.ini") << "[Default]\n";
    for (const char* program : {"tallyclock", "tallyclock-gui"})
        EXPECT_EQ(profilePathFor({(bin / program).string(), "/xdg", "/home/u"}),
                  (bin / "tallyclock.ini").string())
            << program;
    EXPECT_EQ(profilePathFor({(bin / "-gui").string(), "/xdg", "/home/u"}),
              "/xdg/tallyclock/tallyclock.ini");
}

TEST(ProfileLocation, ConfigFolderFromTheEnvironment) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/xdg", "/home/u", "/xdg/tallyclock/tallyclock.ini"},
        {"", "/home/u", "/home/u/.config/tallyclock/tallyclock.ini"},
        // A relative XDG_CONFIG_HOME is invalid and must be ignored.
        {"relative/config", "/home/u", "/home/u/.config/tallyclock/tallyclock.ini"},
        {"", "", "./tallyclock/tallyclock.ini"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(profilePathFor({"/nonexistent/bin/tallyclock", c.xdg, c.home}), c.expected)
            << "XDG_CONFIG_HOME=" << c.xdg << " HOME=" << c.home;
}

// The running program (this test, in its writable build folder) without a
// file beside it: the profile goes to the config folder, made on first write.
TEST(ProfileLocation, DefaultIsCreatedInTheConfigFolderOnFirstWrite) {
    TempProfile temp;
    const std::string config = temp.dir() + "/cfg";
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    const std::string previous = saved ? saved : "";
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    const std::string path = defaultProfilePath();
    if (saved)
        ::setenv("XDG_CONFIG_HOME", previous.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");

    ASSERT_EQ(path, config + "/tallyclock/tallyclock.ini");
    EXPECT_FALSE(fs::exists(config));
    SettingsStore store(path);
    store.writeInt("Int", 300);
    EXPECT_EQ(SettingsStore(path).readInt("Int", "200", 100, 600000), 300);
}
