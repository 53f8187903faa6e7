// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "platform/ProcessInfo.h"

namespace {

// Frees 4 MiB held in 64 KiB blocks, trims, then fills and reads a new 1 MiB block.
TEST(ProcessInfo, TrimWorkingSetKeepsTheHeapUsable) {
    std::vector<std::vector<char>> blocks(64, std::vector<char>(1 << 16, 'x'));
    blocks.clear();
    tallyclock::trimWorkingSet();
    std::vector<char> again(1 << 20, 'y');
    EXPECT_EQ(again.back(), 'y');
}

}  // namespace
