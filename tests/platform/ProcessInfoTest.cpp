// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ProcessInfo.h"

namespace {

TEST(ProcessInfo, ExecutablePathNamesThisTestProgram) {
    const std::filesystem::path path = tallyclock::executablePath();
    EXPECT_TRUE(path.is_absolute());
    EXPECT_EQ(path.filename(), "platform_process_tests");
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

TEST(ProcessInfo, TrimWorkingSetKeepsTheHeapUsable) {
    std::vector<std::vector<char>> blocks(64, std::vector<char>(1 << 16, 'x'));
    blocks.clear();
    tallyclock::trimWorkingSet();
    std::vector<char> again(1 << 20, 'y');
    EXPECT_EQ(again.back(), 'y');
}

}  // namespace
