// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>

#include "settings/ProfileLocation.h"

using namespace tallyclock;

TEST(ProfileLocation, ExtensionIsReplacedOrAdded) {
    EXPECT_EQ(withExtension("/opt/tools/timer.exe", ".ini"), "/opt/tools/timer.ini");
    EXPECT_EQ(withExtension("/usr/bin/tallyclock", ".ini"), "/usr/bin/tallyclock.ini");
    EXPECT_EQ(withExtension("/a.b/tallyclock", ".ini"), "/a.b/tallyclock.ini");
}

TEST(ProfileLocation, BesideTheExecutableWhenItsFolderIsWritable) {
    // The test binary's own folder is the build folder, which is writable.
    auto exe = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(defaultProfilePath(), withExtension(exe.string(), ".ini"));
}
